// The ads as a player sees them, drawn: the bot plays the shipped scene on
// the simulated network with the window's ad overlay, from stage 6 on (the
// banner's first stage). Each moment is checked, and saved as a PNG when
// QUORL_SHOTS_DIR names a folder (the pictures in docs/ come from here):
//   ads_banner_play.png        the banner under the play screen, the skip tab at rest
//   ads_banner_result.png      the banner under the result panel
//   ads_skip_promotion.png     the skip tab grown into its promotion
//   ads_rifle_purchase.png     the rifle page's purchase for rewarded ads
//   ads_interstitial.png       an interstitial over a result exit
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/autoplay.h"
#include "app/game_scene_world.h"
#include "app/stage_report.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_object.h"
#include "engine/services/ad_overlay.h"
#include "engine/services/sdk_services.h"
#include "engine/services/simulated_ad_network.h"
#include "engine/ui/text.h"
#include "game/ads/ads.h"
#include "game/ads/ads_skip.h"
#include "game/ads/interstitial_controller.h"
#include "game/ads/interstitial_showers.h"
#include "game/core/stage_controller.h"
#include "game/rifles/rifle_selector.h"
#include "publisher/core/halcyx.h"

namespace quorl::app {
namespace {

class AdsScreens {
 public:
  AdsScreens()
      : g(engine::RenderBackend::Software, engine::SystemLanguage::English,
          [this](engine::Engine& e) {
            engine::SdkServices& services = engine::SdkServices::InstallLocal(e);
            overlay = std::make_unique<engine::AdOverlay>(e);
            network = services.simulatedNetwork.get();
            network->SetPresenter(overlay.get());
            engine::Prefs::SetInt("didTutorial", 1);
            engine::Prefs::SetInt("currentStage", 6);
            engine::Prefs::SetInt("challengeStage", 6);
            for (int id = 1; id < 6; ++id) engine::Prefs::SetBool("clearStage" + std::to_string(id), true);
            Pellam::InstallSdk(e);
          }),
        bot(g.world.engine(), "") {}
  ~AdsScreens() {
    if (network) network->SetPresenter(nullptr);
    overlay.reset();
  }

  bool PlayUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      g.world.Step();
      bot.AfterFrame();
    }
    return done();
  }
  void Shot(const char* name) {
    g.world.Step();  // draws the frame as it stands
    const char* dir = std::getenv("QUORL_SHOTS_DIR");
    if (dir && *dir) {
      EXPECT_TRUE(g.world.SaveScreenshot(std::string(dir) + "/" + name)) << name;
    }
  }
  bool Shown(const char* name) const {
    engine::Vector2 at;
    return testing::GameSceneWorld::ShownCenter(name, at);
  }

  std::unique_ptr<engine::AdOverlay> overlay;  // made before the scene loads, gone before the engine
  engine::SimulatedAdNetwork* network = nullptr;
  testing::GameSceneWorld g;
  Autoplay bot;
};

TEST(AdsScreens, TheBannerTheSkipTabTheRiflePurchaseAndAnInterstitialAsDrawn) {
  AdsScreens s;
  ASSERT_NE(s.g.scene, nullptr);
  auto* skip = s.g.Find<AdsSkip>("AdsSkip");
  auto* stage = s.g.Find<StageController>("StageController");
  auto* controller = s.g.Find<InterstitialController>("InterstitialController");

  // Playing stage 6, the banner at the bottom.
  ASSERT_TRUE(s.PlayUntil([&] { return s.overlay->banner() && s.g.AimingHorizontally(); }, 1200));
  s.PlayUntil([] { return false; }, 30);
  EXPECT_TRUE(skip->IsButtonShown());
  s.Shot("ads_banner_play.png");

  // The result panel above it.
  ASSERT_TRUE(s.PlayUntil([&] { return s.Shown("NextButton"); }, 2400));
  s.g.world.StepSeconds(1.5f);
  ASSERT_NE(s.overlay->banner(), nullptr);
  s.Shot("ads_banner_result.png");

  // Two retries of the furthest stage: the promotion.
  ASSERT_TRUE(s.PlayUntil([&] { return s.g.AimingHorizontally(); }, 1200));
  stage->PrepareThis();
  s.g.world.Step();
  stage->PrepareThis();
  s.g.world.StepSeconds(1.3f);
  ASSERT_TRUE(skip->IsPromoting());
  s.Shot("ads_skip_promotion.png");

  // The rifle page on the rifle sold for ads.
  engine::Vector2 at;
  ASSERT_TRUE(testing::GameSceneWorld::ShownCenter("RifleButton", at));
  s.g.world.Tap(at);
  s.g.world.StepSeconds(1.0f);
  auto* selector = s.g.Find<RifleSelector>("RifleSelector");
  while (selector->SelectedRifle() != RifleID::modern1) selector->SelectNext();
  s.g.world.StepSeconds(1.0f);
  engine::SceneObject* purchase = engine::Scene::FindIncludingInactive("Purchase11");
  ASSERT_TRUE(purchase->activeInHierarchy());
  EXPECT_EQ(purchase->Find("WatchText")->GetComponent<engine::Text>()->text(), "WATCH ADS 3");
  s.Shot("ads_rifle_purchase.png");
  s.g.game()->Resume();
  s.g.world.StepSeconds(1.5f);

  // A result exit with the countdown through, after the ad manager's 30 s.
  ASSERT_TRUE(s.PlayUntil([&] { return engine::Time::realtimeSinceStartup() > 32 && s.Shown("NextButton"); }, 6000));
  while (controller->Shower()->LeftTry() > 1) controller->Shower()->AddTry();
  ASSERT_TRUE(s.PlayUntil([&] { return s.overlay->fullscreen() != nullptr; }, 600));
  s.g.world.StepSeconds(1.0f);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  s.Shot("ads_interstitial.png");
  ASSERT_TRUE(s.PlayUntil([&] { return s.overlay->fullscreen() == nullptr && s.g.AimingHorizontally(); }, 1200))
      << "the bot closes the ad and plays on";
}

}  // namespace
}  // namespace quorl::app
