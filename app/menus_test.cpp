// The pause panel, its pages and the back key in the shipped game scene,
// driven as a player does: taps on the corner buttons, the dim, the arrows
// and the switches, and the back key.
#include <gtest/gtest.h>

#include <string>

#include "app/game_scene_world.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/stage_saver.h"
#include "game/menus/page_buttons.h"
#include "game/menus/pause_slider.h"
#include "game/menus/stage_selector.h"
#include "game/rifles/rifle_controller.h"
#include "game/rifles/rifle_saver.h"
#include "game/rifles/rifle_selector.h"
#include "lib/engage/status.h"
#include "lib/sound/sound_player.h"
#include "lib/ui/android_quit.h"
#include "lib/ui/android_ui_stacker.h"

namespace quorl::app {
namespace {

using testing::GameSceneWorld;

struct Menus : GameSceneWorld {
  Menus() : GameSceneWorld(engine::RenderBackend::None) {}

  bool Tap(const char* name) {
    engine::Vector2 at;
    if (!ShownCenter(name, at)) {
      ADD_FAILURE() << name << " is not shown";
      return false;
    }
    world.Tap(at);
    world.Step();
    return true;
  }
  void Back() {
    world.Back();
    world.Step();
  }
  static engine::SceneObject* Object(const char* name) { return engine::Scene::FindIncludingInactive(name); }
  static bool Shown(const char* name) {
    engine::SceneObject* o = Object(name);
    return o && o->activeInHierarchy();
  }
  template <class T>
  static T* Of(const char* name) {
    engine::SceneObject* o = Object(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  static float Alpha(const char* name) {
    auto* image = Of<engine::Image>(name);
    return image ? image->color().a : -1;
  }
  PauseSlider* slider() const { return Of<PauseSlider>("Slider"); }
  Game::PauseStatus pause() const { return game()->GamePauseStatus().Value(); }
  static Orvo::Android::AndroidUIStacker* stacker() { return Orvo::Android::AndroidUIStacker::Instance(); }
  float SliderX() const { return Of<engine::RectTransform>("Slider")->anchoredPosition().x; }
  // Opens the panel from the settings corner and lets it slide in.
  void OpenSettings() {
    ASSERT_TRUE(StartPlaying());
    ASSERT_TRUE(Tap("SettingButton"));
    world.StepSeconds(0.8f);
  }
  void OpenRifles() {
    ASSERT_TRUE(StartPlaying());
    ASSERT_TRUE(Tap("RifleButton"));
    world.StepSeconds(0.8f);
  }
  // The right edge of the screen, outside the panel: the dim.
  void TapDim() {
    world.Tap({1040, 960});
    world.Step();
  }
};

TEST(PauseMenu, TheSettingsButtonDuringAimingPausesOnTheSettingsPageAndTheRifleButtonThenOnlySwitches) {
  Menus m;
  m.OpenSettings();
  EXPECT_EQ(m.pause(), Game::PauseStatus::GamePause);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(m.slider()->IsShowing());
  EXPECT_FLOAT_EQ(m.SliderX(), m.slider()->to);
  EXPECT_TRUE(Menus::Shown("SettingPanel"));
  EXPECT_FALSE(Menus::Shown("RiflePanel"));
  EXPECT_FLOAT_EQ(Menus::Alpha("SettingIconImage"), 1);
  EXPECT_FLOAT_EQ(Menus::Alpha("RifleIconImage"), 0.2f);
  EXPECT_EQ(Menus::stacker()->Count(), 1);

  ASSERT_TRUE(m.Tap("RifleButton"));
  EXPECT_TRUE(Menus::Shown("RiflePanel"));
  EXPECT_FALSE(Menus::Shown("SettingPanel"));
  EXPECT_FLOAT_EQ(Menus::Alpha("RifleIconImage"), 1);
  EXPECT_FLOAT_EQ(Menus::Alpha("SettingIconImage"), 0.2f);
  EXPECT_EQ(m.pause(), Game::PauseStatus::GamePause);
  EXPECT_EQ(Menus::stacker()->Count(), 1) << "switching pages does not pause or stack again";
}

TEST(PauseMenu, ADimTapAndTheBackKeyResumeAlike) {
  for (bool byBackKey : {false, true}) {
    SCOPED_TRACE(byBackKey ? "back key" : "dim tap");
    Menus m;
    m.OpenSettings();
    EXPECT_NEAR(Menus::Alpha("PauseBG"), PauseBGButton::kShownAlpha, 1e-3)
        << "the dim fades in on the first pause, though it is enabled inside the pause dispatch";
    if (byBackKey) {
      m.Back();
    } else {
      m.TapDim();
    }
    EXPECT_EQ(m.pause(), Game::PauseStatus::GameResume);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(m.slider()->IsShowing());
    EXPECT_FALSE(Menus::stacker()->IsUIStacked());
    EXPECT_FLOAT_EQ(Menus::Alpha("SettingIconImage"), 1);
    EXPECT_FLOAT_EQ(Menus::Alpha("RifleIconImage"), 1);
    m.world.StepSeconds(0.5f);
    EXPECT_TRUE(Menus::Shown("PauseUI")) << "still sliding out";
    m.world.StepSeconds(0.3f);
    EXPECT_FALSE(Menus::Shown("PauseUI"));
    EXPECT_LT(m.SliderX(), -900.0f);
    EXPECT_TRUE(m.AimingHorizontally());
    m.Back();
    EXPECT_TRUE(Menus::Of<Orvo::UI::AndroidQuit>("QuitDialog")->IsShowing()) << "nothing stacked: offer to quit";
  }
}

TEST(PauseMenu, CornerButtonsOnlyClickWhileAStageIsBeingFinished) {
  Menus m;
  ASSERT_TRUE(m.StartPlaying());
  m.LockBoth();
  for (Game::Status status : {Game::Status::PlayHit, Game::Status::PlayEnd, Game::Status::StageEnd}) {
    SCOPED_TRACE(static_cast<int>(status));
    ASSERT_TRUE(m.world.StepUntil([&] { return m.status() == status; }, 1200));
    Menus::Of<SettingButton>("SettingButton")->OnClick();
    Menus::Of<RifleButton>("RifleButton")->OnClick();
    EXPECT_NE(m.pause(), Game::PauseStatus::GamePause);
  }
}

TEST(PauseMenu, ReopenedDuringTheSlideOutItSlidesBackAndStaysOpen) {
  Menus m;
  m.OpenSettings();
  m.TapDim();
  m.world.StepSeconds(0.3f);
  ASSERT_TRUE(m.Tap("SettingButton"));
  m.world.StepSeconds(1.0f);
  EXPECT_TRUE(Menus::Shown("PauseUI")) << "the slide-out's end does not hide the reopened panel";
  EXPECT_FLOAT_EQ(m.SliderX(), m.slider()->to);
  EXPECT_EQ(Menus::stacker()->Count(), 1);
}

TEST(SettingSwitches, TogglingTwiceReturnsTheStoredSwitchAndTheLabel) {
  struct Case {
    const char* button;
    const char* key;
    const char* word;
  };
  for (const Case c : {Case{"SoundToggle", "orvo_effect", "Sound"}, Case{"HapticToggle", "orvo_haptic", "Haptic"}}) {
    SCOPED_TRACE(c.button);
    Menus m;
    m.OpenSettings();
    auto* label = Menus::Object(c.button)->Find("ToggleText")->GetComponent<engine::Text>();
    const std::string on = std::string("<color=#4F3F25FF>") + c.word + "</color> <color=#ED1B3EFF>ON</color>";
    EXPECT_EQ(label->text(), on);
    ASSERT_TRUE(m.Tap(c.button));
    EXPECT_EQ(engine::Prefs::GetInt(c.key, 0), 1);
    EXPECT_EQ(label->text(), std::string("<color=#4F3F25FF>") + c.word + "</color> <color=#0A0A0A4C>OFF</color>");
    ASSERT_TRUE(m.Tap(c.button));
    EXPECT_EQ(engine::Prefs::GetInt(c.key, 1), 0);
    EXPECT_EQ(label->text(), on);
  }
}

}  // namespace
}  // namespace quorl::app
