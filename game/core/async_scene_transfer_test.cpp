#include "game/core/async_scene_transfer.h"

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/core/register.h"

namespace quorl {
namespace {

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
  bool SplashLoaded() const {
    for (size_t i = 0; i < e.sceneCount(); ++i)
      if (e.scene(i) == splash) return true;
    return false;
  }
  void Tick(int frames) {
    for (int i = 0; i < frames; ++i) e.Tick(1 / 60.f);
  }
  engine::ComponentRegistry registry;
  engine::Engine e;
  engine::Scene* splash = nullptr;
};

TEST(AsyncSceneTransferTest, TheSceneReplacesThisOneWhenReleased) {
  Rig r;
  auto* transfer = r.splash->CreateObject("SceneTransfer")->AddComponent<AsyncSceneTransfer>();
  transfer->sceneName = "next";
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
  r.Tick(25);
  EXPECT_FALSE(r.NextLoaded());
  r.Tick(10);
  EXPECT_TRUE(r.NextLoaded());
  EXPECT_FALSE(r.SplashLoaded());
}

TEST(AsyncSceneTransferTest, AMissingSceneIsLoggedAndTheSceneStays) {
  Rig r;
  auto* transfer = r.splash->CreateObject("SceneTransfer")->AddComponent<AsyncSceneTransfer>();
  transfer->sceneName = "InGame-Missing";
  engine::Log::ClearLines();
  r.Tick(1);
  transfer->Transfer();
  r.Tick(2);
  EXPECT_TRUE(engine::Log::Contains("no scene \"InGame-Missing\""));
  EXPECT_TRUE(r.SplashLoaded());
}

}  // namespace
}  // namespace quorl
