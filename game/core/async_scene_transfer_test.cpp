/*
 * Runs the two loaders in a bare engine whose next scene is a source in memory. Because the load
 * is read on a real thread, the tests tick until a condition holds where the worker must finish,
 * and count frames exactly where only game time matters.
 */
#include "game/core/async_scene_transfer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/core/register.h"

namespace quorl {
namespace {

// The assets are given the registry, so it is declared before the engine and outlives it.
struct Rig {
  Rig() {
    RegisterCoreComponents(registry);
    engine::Assets& assets = engine::Assets::Install(e, "", registry);
    assets.AddSource("scenes/next.scene.json", R"({"name": "next", "objects": [{"name": "Welcome"}]})");
    splash = e.CreateScene("splash");
  }
  bool NextLoaded() const {
    for (size_t i = 0; i < e.sceneCount(); ++i)
      if (e.scene(i)->name() == "next") return true;
    return false;
  }
  // Compares addresses only and never reads through splash, which dangles once the scene has been
  // unloaded.
  bool SplashLoaded() const {
    for (size_t i = 0; i < e.sceneCount(); ++i)
      if (e.scene(i) == splash) return true;
    return false;
  }
  void Tick(int frames) {
    for (int i = 0; i < frames; ++i) e.Tick(1 / 60.f);
  }
  // The worker reads on its own thread: frames with a little real time.
  bool TickUntil(const std::function<bool()>& pred, int maxFrames = 2000) {
    // Gives up after 2000 frames, which with the sleeps is at least two seconds of real time for
    // the worker.
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      e.Tick(1 / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }
  bool Built(const AsyncSceneTransfer& t) const {
    return t.async.load() && t.async.load()->state() == engine::AsyncSceneLoad::State::Built;
  }
  engine::ComponentRegistry registry;
  engine::Engine e;
  engine::Scene* splash = nullptr;
};

TEST(AsyncSceneTransferTest, TheSceneReplacesThisOneWhenReleased) {
  Rig r;
  auto* transfer = r.splash->CreateObject("SceneTransfer")->AddComponent<AsyncSceneTransfer>();
  transfer->sceneName = "next";
  ASSERT_TRUE(r.TickUntil([&] { return r.Built(*transfer); }));
  // The scene is already built, so only the hold can keep it out during these frames.
  r.Tick(10);
  EXPECT_FALSE(r.NextLoaded()) << "held until Transfer()";
  transfer->Transfer();
  r.Tick(1);
  EXPECT_TRUE(r.NextLoaded());
  EXPECT_FALSE(r.SplashLoaded());
  ASSERT_NE(engine::Scene::Find("Welcome"), nullptr);
}

TEST(AsyncSceneTransferTest, LazyStarterWaitsItsLaziness) {
  Rig r;
  auto* lazy = r.splash->CreateObject("Lazy")->AddComponent<LazySceneStarter>();
  lazy->sceneName = "next";
  lazy->laziness = 0.5f;
  // 25 frames at 1/60 s are about 0.42 s, just short of the 0.5 s wait.
  r.Tick(25);
  EXPECT_FALSE(r.NextLoaded());
  EXPECT_TRUE(r.TickUntil([&] { return r.NextLoaded(); }));
  EXPECT_GE(r.e.timeState().time, 0.5);
  EXPECT_FALSE(r.SplashLoaded());
}

TEST(AsyncSceneTransferTest, AMissingSceneIsLoggedAndTheSceneStays) {
  Rig r;
  auto* transfer = r.splash->CreateObject("SceneTransfer")->AddComponent<AsyncSceneTransfer>();
  transfer->sceneName = "InGame-Missing";
  engine::Log::ClearLines();
  r.Tick(1);
  // No load was started, so there is nothing to release and the call must leave the splash in
  // place.
  transfer->Transfer();
  r.Tick(2);
  EXPECT_TRUE(engine::Log::Contains("no scene \"InGame-Missing\""));
  EXPECT_TRUE(r.SplashLoaded());
}

}  // namespace
}  // namespace quorl
