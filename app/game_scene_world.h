// The shipped game scene in a headless test world: every stage, the real
// assets, software rendering at the window's default size. Tests drive it as
// a player does: taps on the start surface, on the play field, on the
// result panel's buttons.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/registry.h"
#include "engine/audio/audio.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/engine.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/services/sdk_services.h"
#include "engine/testing/world.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game.h"
#include "game/shooting/aim_line.h"
#include "game/shooting/scope.h"

namespace quorl::app::testing {

inline engine::testing::WorldOptions GameSceneOptions(const engine::ComponentRegistry& registry,
                                                      engine::RenderBackend render) {
  engine::testing::WorldOptions o;
  o.assetsDir = QUORL_SOURCE_DIR "/assets";
  o.registry = &registry;
  o.render = render;
  o.seed = 3;
  return o;
}

class GameSceneWorld {
 public:
  static constexpr const char* kScene = "scenes/InGame-Orvo.scene.json";
  static constexpr engine::Vector2 kPlayField{540, 620};

  // `language`: the system language the app info reports (English unless a
  // test asks, whatever this machine's locale).
  // `beforeLoad` runs on the engine just before the scene loads (services, prefs).
  explicit GameSceneWorld(engine::RenderBackend render = engine::RenderBackend::Software,
                          engine::SystemLanguage language = engine::SystemLanguage::English,
                          const std::function<void(engine::Engine&)>& beforeLoad = {})
      : world(GameSceneOptions(registry_.registry, render)) {
    if (beforeLoad) beforeLoad(world.engine());
    engine::SdkServices::Of(world.engine()).appInfo.systemLanguage = language;
    scene = world.LoadSceneFile(kScene);
  }

  template <class T>
  T* Find(const char* objectName) const {
    engine::SceneObject* o = engine::Scene::FindIncludingInactive(objectName);
    return o ? o->GetComponent<T>() : nullptr;
  }
  static engine::SceneObject* Object(const char* name) { return engine::Scene::FindIncludingInactive(name); }
  Game* game() const { return Find<Game>("Game"); }
  Scope* scope() const { return Find<Scope>("RifleScope"); }
  Game::Status status() const { return game() ? game()->GameStatus().Value() : Game::Status::Start; }
  engine::Renderer* renderer() { return world.engine().Get<engine::Renderer>(); }

  // True once the horizontal line of a fresh aim sways.
  bool AimingHorizontally() const {
    const Scope* s = scope();
    return status() == Game::Status::PlayAiming && s && s->GetStatus() == Scope::Status::HorizontalAiming &&
           s->HorizontalAim() && s->HorizontalAim()->IsSwaying();
  }

  // Taps the start surface until the first aim sways.
  bool StartPlaying() {
    return world.StepUntil(
        [this] {
          if (status() == Game::Status::GameStart && engine::Time::frameCount() % 30 == 29) world.Tap({540, 960});
          return AimingHorizontally();
        },
        1200);
  }

  // Closes the cross promotion a stage end shows over the result panel, as a
  // player does, by its close control; false when none shows.
  bool ClosePromotion() {
    engine::SceneObject* promotion = engine::Scene::Find("CrossPromotion");
    engine::SceneObject* close = promotion ? promotion->FindDeep("Close") : nullptr;
    auto* rect = close && close->activeInHierarchy() ? close->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return false;
    engine::Vector3 c[4];
    rect->GetWorldCorners(c);
    world.Tap({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    world.Step(2);
    return true;
  }

  // Locks both lines of the current aim, a little apart.
  void LockBoth() {
    world.Tap(kPlayField);
    world.Step(20);
    world.Tap(kPlayField);
    world.Step(1);
  }

  // The screen centre of a shown UI element.
  static bool ShownCenter(const char* name, engine::Vector2& out) {
    engine::SceneObject* o = engine::Scene::Find(name);
    auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) return false;
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    out = {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    return true;
  }

  // Taps a shown UI element, then steps a frame; a test failure when it is
  // not shown.
  bool TapShown(const char* name) {
    engine::Vector2 at;
    if (!ShownCenter(name, at)) {
      ADD_FAILURE() << name << " is not shown";
      return false;
    }
    world.Tap(at);
    world.Step();
    return true;
  }

  // How often an effect clip has started (the recording audio back end), or -1.
  int Plays(const char* clip) {
    auto* audio = world.engine().Get<engine::Audio>();
    auto* recorder = audio ? audio->recorder() : nullptr;
    return recorder ? static_cast<int>(recorder->PlaysOf(clip).size()) : -1;
  }

  // After a shot: presses whatever the panel offers (next, retry, coming
  // soon) until a new aim sways.
  bool NextAim() {
    int lastTap = -100;
    int frame = 0;
    return world.StepUntil(
        [&] {
          ++frame;
          if (AimingHorizontally()) return true;
          engine::Vector2 button;
          if (frame - lastTap > 60 && (ShownCenter("NextButton", button) || ShownCenter("ComingSoonButton", button) ||
                                       ShownCenter("NextRetryButton", button) || ShownCenter("RetryButton", button) ||
                                       ShownCenter("RetryPanelButton", button))) {
            world.Tap(button);
            lastTap = frame;
          }
          return false;
        },
        1800);
  }

 private:
  struct Registry {
    Registry() { RegisterEverything(registry); }
    engine::ComponentRegistry registry;
  };
  Registry registry_;

 public:
  engine::testing::World world;
  engine::Scene* scene = nullptr;
};

}  // namespace quorl::app::testing
