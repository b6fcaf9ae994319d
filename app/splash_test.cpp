// The start on the publisher's splash, with the shipped scenes: the logo's
// fade, the game scene held behind it and let in at the fade's end, the SDK
// started once, the launch counted once, and the faults of a broken start.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/registry.h"
#include "engine/assets/assets.h"
#include "engine/assets/async_scene_load.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_warmup.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/services/remote_settings_fake.h"
#include "engine/services/sdk_services.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "game/core/async_scene_transfer.h"
#include "lib/engage/status.h"
#include "publisher/core/halcyx.h"

namespace quorl::app {
namespace {

struct SplashWorld {
  explicit SplashWorld(engine::RenderBackend render = engine::RenderBackend::None) : world(Options(render)) {
    engine::SdkServices::Of(world.engine()).appInfo.systemLanguage = engine::SystemLanguage::English;
    Pellam::InstallSdk(world.engine());
    engine::Log::ClearLines();
  }
  engine::testing::WorldOptions Options(engine::RenderBackend render) {
    RegisterEverything(registry);
    engine::testing::WorldOptions o;
    o.render = render;
    o.registry = &registry;
    o.assetsDir = QUORL_SOURCE_DIR "/assets";
    o.seed = 3;
    return o;
  }
  engine::Scene* LoadSplash() { return world.LoadSceneFile("scenes/Splash.scene.json"); }
  bool GameActive() const {
    for (size_t i = 0; i < world_engine().sceneCount(); ++i)
      if (world_engine().scene(i)->name() == "InGame-Orvo") return true;
    return false;
  }
  const engine::Engine& world_engine() const { return const_cast<engine::testing::World&>(world).engine(); }
  float LogoAlpha() const {
    engine::SceneObject* logo = engine::Scene::Find("Logo");
    return logo ? logo->GetComponent<engine::Image>()->color().a : -1;
  }
  // Steps to `seconds` of unscaled time since the splash came.
  void StepTo(double seconds) {
    while (world.engine().timeState().unscaledTime + 1e-6 < seconds) world.Step(1);
  }
  // Frames with real time for the background load's worker.
  bool StepUntilGameActive(int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && !GameActive(); ++i) {
      world.Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return GameActive();
  }
  // Real time for the worker while the frames stand.
  bool LoadBuilt() const {
    engine::SceneObject* holder = engine::Scene::Find("SceneTransfer");
    auto* transfer = holder ? holder->GetComponent<AsyncSceneTransfer>() : nullptr;
    return transfer && transfer->async.load() &&
           transfer->async.load()->state() == engine::AsyncSceneLoad::State::Built;
  }
  // Real time for the worker before the fade's end: the frames stand while it
  // reads (however slow the machine), then go on while the main thread builds.
  bool Reading() const {
    engine::SceneObject* holder = engine::Scene::Find("SceneTransfer");
    auto* transfer = holder ? holder->GetComponent<AsyncSceneTransfer>() : nullptr;
    return transfer && transfer->async.load() &&
           transfer->async.load()->state() == engine::AsyncSceneLoad::State::Reading;
  }
  bool WaitForLoad() {
    for (int i = 0; i < 12000 && Reading(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      world.engine().Tick(0);  // a frame that takes the worker's result, no time passing
    }
    while (!LoadBuilt() && world.engine().timeState().unscaledTime < 2.5) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      world.Step(1);
    }
    return LoadBuilt();
  }
  static int Count(const std::string& fragment) {
    int n = 0;
    for (const std::string& l : engine::Log::Lines()) n += l.find(fragment) != std::string::npos;
    return n;
  }
  engine::ComponentRegistry registry;
  engine::testing::World world;
};

TEST(SplashTest, TheLogoFadesInHoldsAndFadesOutThenTheGameSceneComes) {
  const struct {
    const char* name;
    bool timeHeld;
  } cases[] = {{"running time", false}, {"time held at 0", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SplashWorld s;
    ASSERT_NE(s.LoadSplash(), nullptr);
    if (c.timeHeld) engine::Time::HoldPause(&s);
    s.world.Step(1);
    ASSERT_TRUE(s.WaitForLoad());
    const struct {
      double at;
      float low, high;
    } alphas[] = {{0.5, 0.3f, 0.95f}, {1.05, 0.97f, 1.0f}, {1.5, 1.0f, 1.0f}, {2.5, 0.05f, 0.7f}, {2.95, 0.0f, 0.1f}};
    for (const auto& a : alphas) {
      s.StepTo(a.at);
      SCOPED_TRACE(a.at);
      EXPECT_GE(s.LogoAlpha(), a.low);
      EXPECT_LE(s.LogoAlpha(), a.high);
      EXPECT_FALSE(s.GameActive());
    }
    // The background load had its real time meanwhile: nothing of the held
    // game scene is found before the release.
    EXPECT_EQ(engine::Scene::FindIncludingInactive("Game"), nullptr);
    EXPECT_EQ(engine::Scene::FindIncludingInactive("StageController"), nullptr);
    const int64_t fadeEnd = engine::Time::frameCount() + 3;
    ASSERT_TRUE(s.StepUntilGameActive());
    EXPECT_LE(engine::Time::frameCount(), fadeEnd) << "let in at the fade's end (the load was done)";
    EXPECT_NE(engine::Scene::Find("Game"), nullptr);
    EXPECT_EQ(engine::Scene::FindIncludingInactive("SceneTransfer"), nullptr) << "the splash scene is gone";
    if (c.timeHeld) engine::Time::ReleasePause(&s);
  }
}

// The first frame of the game scene, drawn as it comes in, with or without
// the render warm-up over the splash: its pixels and the glyphs it had to
// rasterise itself.
struct FirstGameFrame {
  std::vector<uint32_t> pixels;
  size_t glyphsRasterised = 0;
};
FirstGameFrame DrawFirstGameFrame(bool warmUp) {
  SplashWorld s(engine::RenderBackend::Software);
  engine::Renderer& renderer = *s.world.engine().Get<engine::Renderer>();
  engine::RenderWarmup* warmup = warmUp ? &engine::RenderWarmup::Install(s.world.engine(), renderer) : nullptr;
  FirstGameFrame out;
  if (!s.LoadSplash()) return out;
  s.world.Step(1);
  EXPECT_TRUE(s.WaitForLoad());
  s.StepTo(2.9);
  if (warmup) {
    EXPECT_TRUE(warmup->idle()) << "done well before the fade's end";
    EXPECT_GT(warmup->framesWorked(), 2) << "spread over frames";
  }
  const size_t before = renderer.glyphs().glyphCount();
  EXPECT_TRUE(s.StepUntilGameActive());  // the frame it comes in draws it
  out.glyphsRasterised = renderer.glyphs().glyphCount() - before;
  int w = 0, h = 0;
  EXPECT_TRUE(renderer.ReadPixels(out.pixels, w, h));
  return out;
}

TEST(SplashTest, TheGameScenesTextsArePreparedWhileTheLogoShowsAndItsFirstFrameLooksTheSame) {
  const FirstGameFrame cold = DrawFirstGameFrame(false);
  const FirstGameFrame warm = DrawFirstGameFrame(true);
  EXPECT_GT(cold.glyphsRasterised, 50u);
  // What the game's own start changes (a localized label) may still need a glyph or two.
  EXPECT_LE(warm.glyphsRasterised * 20, cold.glyphsRasterised);
  ASSERT_EQ(warm.pixels.size(), cold.pixels.size());
  size_t differing = 0;
  for (size_t i = 0; i < warm.pixels.size(); ++i) differing += warm.pixels[i] != cold.pixels[i];
  EXPECT_EQ(differing, 0u);
}

TEST(SplashTest, TheSdkStartsOnceAndTheLaunchCountsOnceOverBothScenes) {
  SplashWorld s;
  ASSERT_NE(s.LoadSplash(), nullptr);
  s.StepTo(1.0);
  EXPECT_EQ(SplashWorld::Count("[HALCYX][INFO] Initializing the mediation SDK..."), 1) << "started with the splash";
  ASSERT_TRUE(s.StepUntilGameActive());
  s.world.Step(30);
  EXPECT_EQ(SplashWorld::Count("[HALCYX][INFO] Initializing the mediation SDK..."), 1);
  EXPECT_EQ(engine::Prefs::GetInt("launchCounter"), 1);
  auto* status = Orvo::Application::Status::Instance();
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->IsFTUE()) << "a first launch, counted once";
}

TEST(SplashTest, TheSplashTakesOverTheWaitForTheRemoteSettings) {
  const struct {
    const char* name;
    double fetchEndsAt;  // seconds of the splash
    int storedOrder;     // the stage order the game scene took
  } cases[] = {{"fetched at 1 s", 1.0, 1}, {"fetched at 5 s", 5.0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SplashWorld s;
    auto& remote = engine::FakeRemoteSettings::Install(s.world.engine());
    remote.Fetch();
    ASSERT_NE(s.LoadSplash(), nullptr);
    s.world.Step(1);
    ASSERT_TRUE(s.WaitForLoad());
    if (c.fetchEndsAt < 3) {
      s.StepTo(c.fetchEndsAt);
      ASSERT_TRUE(remote.CompleteFetch(R"({"remoteId": "B", "stageDesign_v1": 1})"));
    }
    ASSERT_TRUE(s.StepUntilGameActive());
    EXPECT_LT(s.world.engine().timeState().unscaledTime, 3.1) << "the game does not wait for a late fetch";
    s.world.Step(2);
    EXPECT_EQ(engine::Prefs::GetInt("savedStageDesignID_v1", -1), c.storedOrder);
  }
}

TEST(SplashTest, WithoutASceneTransferTheSplashSaysItCannotReleaseTheGame) {
  SplashWorld s;
  ASSERT_NE(s.world.LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"},
    {"type": "Canvas"}], "children": [{"name": "Logo", "components": [{"type": "RectTransform"},
    {"type": "Image", "sprite": "sprite:pellam_logo"}, {"type": "PellamSplash"}]}]}]})"),
            nullptr);
  EXPECT_TRUE(engine::Log::Contains("[ PellamSplash ] no scene object \"SceneTransfer\""));
  s.world.StepSeconds(3.5f);
  EXPECT_FALSE(s.GameActive());
  EXPECT_FALSE(s.world.engine().quitRequested());
}

TEST(SplashTest, AGameSceneThatCannotLoadLogsAndQuits) {
  SplashWorld s;
  engine::Assets::Of(s.world.engine(), s.registry).AddSource("scenes/InGame-Orvo.scene.json", "{\"objects\": [");
  ASSERT_NE(s.LoadSplash(), nullptr);
  for (int i = 0; i < 3000 && !s.world.engine().quitRequested(); ++i) {
    s.world.Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(s.world.engine().quitRequested());
  EXPECT_TRUE(engine::Log::Contains("[ SceneTransfer ] \"InGame-Orvo\" did not load; quitting"));
  EXPECT_EQ(engine::SceneLoads::Of(s.world.engine()).failures(), 1);
  EXPECT_FALSE(s.GameActive());
}

}  // namespace
}  // namespace quorl::app
