/*
 * Fades a logo in and out and then lets the game scene in, and provides a second splash layout
 * that swaps scenes itself. PellamSplash looks up its references in onCreate, builds the timed
 * sequence in onStart and hands over from the sequence's completion callback. SplashScreen
 * arranges its logos on creation and does its swap in a callback posted to the engine.
 * Registration also adds a scene check, so a PellamSplash without its hand-over object is reported
 * by validation.
 */
#include "publisher/splash/pellam_splash.h"

#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "lib/util/util.h"

namespace Pellam {

void PellamSplash::onCreate() {
  image = GetComponent<engine::Image>();
  engine::SceneObject* holder = engine::Scene::FindIncludingInactive(SCENE_TRANSFER_NAME);
  sceneTransfer = holder ? holder->GetComponent<engine::SceneTransfer>() : nullptr;
  if (!sceneTransfer)
    engine::Log::Error(
        "[ PellamSplash ] no scene object \"SceneTransfer\" with a scene transfer: the game scene cannot be "
        "released (add an object \"SceneTransfer\" with an AsyncSceneTransfer to the first scene)");
}

void PellamSplash::onStart() {
  auto sequence = engine::tween::NewSequence();
  if (image) {
    // The alpha is cleared before the first tween so the logo does not flash at its authored
    // opacity.
    Orvo::Util::Util::SetAlpha(*image, 0);
    sequence.Append(engine::tween::FadeTo(*image, 1, FADE_IN_SECONDS))
        .AppendInterval(HOLD_SECONDS)
        .Append(engine::tween::FadeTo(*image, 0, FADE_OUT_SECONDS));
  } else {
    engine::Log::Error("[ PellamSplash ] no Image on " + sceneObject()->name() + "; the splash only waits");
    // Waits 1 + 1 + 1 = 3 seconds, as long as the animated branch, so a missing image does not
    // change when the game scene is released.
    sequence.AppendInterval(FADE_IN_SECONDS + HOLD_SECONDS + FADE_OUT_SECONDS);
  }
  // The splash may go before its end (its scene unloaded): the handle reads empty then.
  sequence.SetTarget(this).SetUnscaled().OnComplete([self = engine::Ref<PellamSplash>(this)] {
    if (self) self->OnAnimComplete();
  });
}

void PellamSplash::OnAnimComplete() {
  if (sceneTransfer) sceneTransfer->Transfer();
}

void SplashScreen::Describe(engine::Fields<SplashScreen>& f) {
  f("_pellamLogoImage", &SplashScreen::_pellamLogoImage);
  f("_crossImage", &SplashScreen::_crossImage);
  f("_companyLogoImage", &SplashScreen::_companyLogoImage);
}

void SplashScreen::onCreate() {
  if (_companyLogoImage) _companyLogoImage->SetEnabled(false);
  if (_crossImage) _crossImage->SetEnabled(false);
  if (_pellamLogoImage)
    if (auto* rect = _pellamLogoImage->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0, 0});
}

void SplashScreen::TransferToGameScene() {
  engine::Engine& e = engine::Engine::Current();
  // The swap is posted because it unloads the scene this component lives in. The callback captures
  // the scene pointer and the engine, not `this`, so it does not depend on the component still
  // existing.
  e.Post([&e, old = scene()] {
    auto* assets = e.Get<engine::Assets>();
    if (!assets) return;
    const std::string path = std::string("scenes/") + GAME_SCENE_NAME + ".scene.json";
    // A failed load returns before the unload, so the current scene stays up.
    if (!engine::LoadSceneFile(e, assets->registry(), path)) return;
    // The pointer is only compared with the scenes still in the engine, so an old scene that has
    // already gone is skipped.
    for (size_t i = 0; i < e.sceneCount(); ++i)
      if (e.scene(i) == old) {
        e.UnloadScene(old);
        break;
      }
  });
}

void RegisterSplashComponents(engine::ComponentRegistry& registry) {
  registry.Register<PellamSplash>("PellamSplash");
  registry.Register<SplashScreen>("SplashScreen");
  registry.AddSceneCheck([](const engine::Scene& scene, std::vector<std::string>& problems) {
    if (scene.AllComponents<PellamSplash>(true).empty()) return;
    engine::SceneObject* holder = scene.FindObjectIncludingInactive(PellamSplash::SCENE_TRANSFER_NAME);
    if (!holder || !holder->GetComponent<engine::SceneTransfer>())
      problems.push_back(
          "expected a scene object \"SceneTransfer\" with an AsyncSceneTransfer beside the PellamSplash, found "
          "none: the splash could never let the game scene in");
  });
}

}  // namespace Pellam
