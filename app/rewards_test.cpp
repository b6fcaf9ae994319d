// The rifle rewards in the shipped game scene, driven as a player meets
// them: the new-rifle card over a stage and over the pause panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/game_scene_world.h"
#include "engine/audio/audio.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "game/menus/page_buttons.h"
#include "game/menus/pause_slider.h"
#include "game/rifles/new_gun_dialog.h"
#include "game/rifles/rifle_saver.h"

namespace quorl::app {
namespace {

using testing::GameSceneWorld;

struct Rewards : GameSceneWorld {
  explicit Rewards(engine::RenderBackend render = engine::RenderBackend::None) : GameSceneWorld(render) {}

  // Saves the frame as docs material when QUORL_SCREENSHOT_DIR names a folder.
  void Screenshot(const char* name) {
    if (const char* dir = std::getenv("QUORL_SCREENSHOT_DIR")) {
      EXPECT_TRUE(world.SaveScreenshot(std::string(dir) + "/" + name));
    }
  }

  static engine::SceneObject* Object(const char* name) { return engine::Scene::FindIncludingInactive(name); }
  template <class T>
  static T* Of(const char* name) {
    engine::SceneObject* o = Object(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  int Plays(const char* clip) {
    auto* audio = world.engine().Get<engine::Audio>();
    auto* recorder = audio ? audio->recorder() : nullptr;
    return recorder ? static_cast<int>(recorder->PlaysOf(clip).size()) : -1;
  }
  NewGunDialog* card() const { return Of<NewGunDialog>("NewGun"); }
  static bool CardShown() { return Object("NewGun")->Find("Dialog")->activeInHierarchy(); }
  RifleSaver* saver() const { return Of<RifleSaver>("RifleController"); }
};

TEST(NewGunCard, ShowsTheRifleHoldsGameTimeAndClosesByItselfAfterAboutTwoSeconds) {
  Rewards r;
  ASSERT_TRUE(r.StartPlaying());
  ASSERT_NE(r.card(), nullptr);
  r.card()->SetNewGun(RifleID::vintage2);
  r.card()->SetNewGun(static_cast<RifleID>(99));  // ignored: the card keeps vintage2
  EXPECT_EQ(r.card()->CurrentGun(), RifleID::vintage2);
  const int gacha = r.Plays("gacha");
  r.card()->Show();
  r.card()->Show();  // a second show while it shows does nothing
  r.world.Step();
  EXPECT_EQ(r.Plays("gacha"), gacha + 1);
  EXPECT_TRUE(r.card()->IsShowing());
  EXPECT_TRUE(Rewards::CardShown());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  auto* picture = r.Object("NewGun")->FindDeep("GunImage")->GetComponent<engine::Image>();
  EXPECT_EQ(picture->sprite(), r.saver()->RecordOf(RifleID::vintage2)->sprite);
  const float gameTime = engine::Time::time();

  r.world.StepSeconds(1.85f);
  EXPECT_TRUE(r.card()->IsShowing()) << "still up, squashing away";
  EXPECT_FLOAT_EQ(engine::Time::time(), gameTime) << "game time stands while the card shows";
  r.world.StepSeconds(0.25f);
  EXPECT_FALSE(r.card()->IsShowing());
  EXPECT_FALSE(Rewards::CardShown());
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST(NewGunCard, OverTheOpenPausePanelItLeavesTheGamePausedUntilThePanelCloses) {
  Rewards r;
  ASSERT_TRUE(r.StartPlaying());
  Rewards::Of<RifleButton>("RifleButton")->OnClick();
  r.world.StepSeconds(0.8f);
  ASSERT_EQ(engine::Time::timeScale(), 0);
  r.card()->SetNewGun(RifleID::rayGun);
  r.card()->Show();
  r.world.StepSeconds(2.2f);
  EXPECT_FALSE(r.card()->IsShowing());
  EXPECT_EQ(engine::Time::timeScale(), 0) << "the panel's own hold stands";
  EXPECT_TRUE(Rewards::Of<PauseSlider>("Slider")->IsShowing());
  r.world.Back();
  r.world.StepSeconds(1.0f);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST(NewGunCard, IsDrawnOverThePlayingStage) {
  Rewards r(engine::RenderBackend::Software);
  ASSERT_TRUE(r.StartPlaying());
  const engine::Color before = r.world.Pixel(540, 1040);  // reference pixels, from the bottom left
  r.card()->SetNewGun(RifleID::vintage2);
  r.card()->Show();
  r.world.StepSeconds(0.6f);
  const engine::Color card = r.world.Pixel(170, 1040);  // the card's cream margin, left of the picture
  EXPECT_NEAR(card.r, 1.0f, 0.02f);
  EXPECT_NEAR(card.g, 0xF6 / 255.0f, 0.02f);
  EXPECT_NEAR(card.b, 0xE0 / 255.0f, 0.02f);
  EXPECT_NE(r.world.Pixel(540, 1040), before);
  r.Screenshot("new_gun_card.png");
}

}  // namespace
}  // namespace quorl::app
