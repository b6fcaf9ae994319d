// The play screen's magazine text and distance read-out, in the shooting
// scene with the rifles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/challenge/bullet_display.h"
#include "game/challenge/rollable_distance_text.h"
#include "game/rifles/rifles_test_scene.h"
#include "lib/tween/tweeners.h"
#include "lib/ui/positive_int_text_aggregator.h"

namespace quorl {
namespace {

using testing::RifleScene;
using testing::RifleSceneOptions;

// "BulletText" (a text with the display) and an inactive "AdsReload".
struct Magazine {
  BulletDisplay* display = nullptr;
  engine::Text* text = nullptr;
  engine::SceneObject* adsReload = nullptr;

  // The pointers are valid only after the scene has run this; without a button adsReload stays
  // null.
  void Add(engine::Scene& s, bool withButton) {
    engine::SceneObject* o = s.CreateObject("BulletText");
    text = o->AddComponent<engine::Text>();
    display = o->AddComponent<BulletDisplay>();
    display->reloadAdsTrigger = 3;
    if (!withButton) return;
    adsReload = s.CreateObject("AdsReload");
    adsReload->SetActive(false);
  }
};

// The callback keeps a reference to the magazine, so the magazine must outlive the scene. The
// tests declare it first for that reason.
RifleSceneOptions MagazineScene(Magazine& m, GameMode::Mode mode, bool withButton = true) {
  RifleSceneOptions options;
  options.mode = mode;
  options.extra = [&m, withButton](engine::Scene& s) { m.Add(s, withButton); };
  return options;
}

// An empty magazine that the cold start does not fill.
void EmptyMagazine() {
  // Both values are read from the preferences, so the tests write them before Build.
  engine::Prefs::SetInt("BulletNum", 0);
  engine::Prefs::SetBool("prefColdStartReload", true);
}

TEST(BulletDisplayTest, InTheReloadModeTheButtonShowsAtTheTriggerAndBelow) {
  Magazine m;
  RifleScene s(MagazineScene(m, GameMode::Mode::reload));
  EmptyMagazine();
  s.Build();
  s.Tick();
  // The capacity must be above the trigger of 3, or the loop would never reach a count that hides
  // the button.
  ASSERT_EQ(s.cartridge->Capacity(), 4);
  for (int count = 0; count <= 4; ++count) {
    SCOPED_TRACE(count);
    // Count 0 is checked before any reload, which also covers the first refresh without a change
    // of the count.
    if (count > 0) s.cartridge->ReloadBullet(1);
    EXPECT_EQ(m.text->text(), std::to_string(count));
    EXPECT_EQ(m.adsReload->activeSelf(), count <= 3);
  }
}

TEST(BulletDisplayTest, OutsideTheReloadModeTheButtonStaysHiddenAndNothingIsFollowed) {
  for (const GameMode::Mode mode : {GameMode::Mode::nonereload, GameMode::Mode::bulletChallenge}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Magazine m;
    RifleScene s(MagazineScene(m, mode));
    EmptyMagazine();
    s.Build();
    // The button starts inactive, so it is switched on first; otherwise the check below would pass
    // even if the display did nothing.
    m.adsReload->SetActive(true);
    s.Tick();
    EXPECT_FALSE(m.adsReload->activeSelf());
    s.cartridge->ReloadBullet(1);
    EXPECT_EQ(m.text->text(), "") << "no count is shown";
    EXPECT_FALSE(m.adsReload->activeSelf());
  }
}

// A count of 2 is below the trigger, so the refresh would show the button if there were one; it
// has to write the text all the same.
TEST(BulletDisplayTest, WithoutAReloadButtonOnlyTheCountShows) {
  Magazine m;
  RifleScene s(MagazineScene(m, GameMode::Mode::reload, false));
  EmptyMagazine();
  s.Build();
  s.Tick();
  s.cartridge->ReloadBullet(2);
  EXPECT_EQ(m.text->text(), "2");
}

// Each new shake starts while the last is still running. If one took the displaced position as its
// home, the text would end up away from 300. The last wait of 0.3 s outlasts the 0.2 s shake.
TEST(BulletDisplayTest, TheEmptyMagazineShakeReturnsTheTextToItsPlace) {
  Magazine m;
  RifleScene s(MagazineScene(m, GameMode::Mode::reload));
  s.Build();
  s.Tick();
  engine::Transform& t = m.display->transform();
  t.SetLocalPosition({40, 300, 0});
  m.display->PlayHasNoBulletAnim();
  s.Tick(3);
  EXPECT_NE(t.localPosition().y, 300.0f) << "it shakes";
  m.display->PlayHasNoBulletAnim();  // again, mid-shake
  s.Tick(2);
  m.display->PlayHasNoBulletAnim();
  s.TickSeconds(0.3f);
  EXPECT_FLOAT_EQ(t.localPosition().x, 40.0f);
  EXPECT_FLOAT_EQ(t.localPosition().y, 300.0f);
}

// ---- the distance read-out ----

class PlayStartCounter : public GameBehaviour {
 public:
  // Readout::Add sets both pointers before a play can start; OnPlayStart uses them without a
  // check.
  int* count = nullptr;
  float* at = nullptr;
  void OnPlayStart() override {
    ++*count;
    *at = engine::Time::time();
  }
};

// "Distance": three digit texts, the aggregator, a counter on game time and
// the read-out.
struct Readout {
  RollableDistanceText* roll = nullptr;
  Orvo::Tween::TextCounter* counter = nullptr;
  Orvo::UI::PositiveIntTextAggregator* digits = nullptr;
  int playStarts = 0;
  float lastPlayStart = 0;

  void Add(engine::Scene& s) {
    engine::SceneObject* o = s.CreateObject("Distance");
    digits = o->AddComponent<Orvo::UI::PositiveIntTextAggregator>();
    // The highest digit comes first: 125 puts "1" into D0. Three texts are enough for the
    // distances used here, 300 at most.
    for (const char* name : {"D0", "D1", "D2"})
      digits->aggregation.emplace_back(o->CreateChild(name)->AddComponent<engine::Text>());
    counter = o->AddComponent<Orvo::Tween::TextCounter>();
    counter->ignoreTimeScale = false;
    roll = o->AddComponent<RollableDistanceText>();
    auto* starts = o->AddComponent<PlayStartCounter>();
    starts->count = &playStarts;
    starts->at = &lastPlayStart;
  }
};

// The readout is held by reference and must outlive the scene, as the magazine above.
RifleSceneOptions ReadoutScene(Readout& r) {
  RifleSceneOptions options;
  options.extra = [&r](engine::Scene& s) { r.Add(s); };
  return options;
}

// Every stage is `metres` away with a flight figure of `timeDistance`.
void SetDistances(RifleScene& s, int metres, float timeDistance) {
  for (auto& record : s.records) {
    record->target.SetMDistance(metres);
    record->target.SetTimeDistance(timeDistance);
  }
}

TEST(RollableDistanceTextTest, EquippingGivesTheRollTheRifleSpeed) {
  Readout r;
  RifleScene s(ReadoutScene(r));
  s.Build();
  s.Tick();
  struct Case {
    int rifle;  // speed 40 + 10 x id in this scene
    float timeDistance;
    float seconds;
  };
  // The expected seconds fit timeDistance / (0.026 x percent), with a floor of 0.15. For rifle 1
  // at 50 % that is 1.3 / 1.3 = 1 s, for rifle 22 at 260 % it is 2.6 / 6.76 = 0.385 s.
  const Case cases[] = {
      {16, 0.2f, 0.15f},       // 200 %: the computed 0.038 s is below the minimum
      {1, 1.3f, 1.0f},         // 50 %
      {6, 1.3f, 0.5f},         // 100 %
      {16, 1.3f, 0.25f},       // 200 %
      {22, 2.6f, 0.3846154f},  // 260 %
      {6, 0.0f, 0.15f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rifle);
    s.controller->EquipRifle(static_cast<RifleID>(c.rifle));
    EXPECT_FLOAT_EQ(r.roll->BulletSpeedPercent(), static_cast<float>(s.Record(c.rifle).speed));
    EXPECT_NEAR(r.roll->RollDuration(c.timeDistance), c.seconds, 1e-5f);
  }
}

// Zero, negative, infinite and NaN speeds must all give the 0.5 s that a 100 % rifle has for 1.3,
// not an endless or negative roll.
TEST(RollableDistanceTextTest, ABrokenSpeedCountsAsOneHundred) {
  Readout r;
  RifleScene s(ReadoutScene(r));
  s.Build();
  s.Tick();
  for (const float speed : {0.0f, -20.0f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(speed);
    r.roll->SetBulletSpeed(speed);
    EXPECT_NEAR(r.roll->RollDuration(1.3f), 0.5f, 1e-5f);
  }
}

// Frames from the sniper's shot until the read-out shows 0.
int FramesToZero(RifleScene& s, const Readout& r) {
  bool started = false;
  // The subscription is made before the lock, so the shot's start cannot be missed.
  auto sub = s.sniper->shootAnimStartAsObservable().Subscribe([&] { started = true; });
  s.LockBoth();
  EXPECT_TRUE(s.WaitUntil([&] { return started; }, 120));
  int frames = 0;
  // The limit ends the wait when the roll never reaches 0; the 300 frames returned then count as 5
  // s and fail the caller's check.
  while (r.digits->Text() != 0 && frames < 300) {
    s.Tick();
    ++frames;
  }
  return frames;
}

TEST(RollableDistanceTextTest, TheDistanceRollsDownOverTheFlightAndComesBackAfterThePlayStarts) {
  struct Case {
    int rifle;
    float seconds;
  };
  // The first case lands on the minimum duration, the second on a computed one.
  for (const Case c : {Case{16, 0.15f}, Case{6, 0.5f}}) {
    SCOPED_TRACE(c.rifle);
    Readout r;
    RifleScene s(ReadoutScene(r));
    SetDistances(s, 125, c.rifle == 16 ? 0.2f : 1.3f);
    // The rifle is chosen through the preferences, so this has to come before the scene starts.
    engine::Prefs::SetInt("currentRifle", c.rifle);
    s.StartAiming();
    EXPECT_EQ(r.digits->Text(), 125);
    EXPECT_EQ(r.digits->aggregation[0]->text(), "1");
    const int frames = FramesToZero(s, r);
    // The tolerance is two and a half frames, because the duration is counted in whole frames from
    // the shot's signal.
    EXPECT_NEAR(frames / 60.0f, c.seconds, 2.5f / 60.0f);
    // The shot misses (the lines sway beside the target): the next play
    // starts, and 1 s later the distance is back.
    ASSERT_TRUE(s.WaitUntil([&] { return r.playStarts == 2; }, 300));
    auto sinceStart = [&] { return engine::Time::time() - r.lastPlayStart; };
    // The checks at 0.9 s and 1.02 s bracket the return of the distance: still 0 before the full
    // second, back at 125 just after it.
    ASSERT_TRUE(s.WaitUntil([&] { return sinceStart() >= 0.9f; }, 120));
    EXPECT_EQ(r.digits->Text(), 0);
    ASSERT_TRUE(s.WaitUntil([&] { return sinceStart() >= 1.02f; }, 120));
    EXPECT_EQ(r.digits->Text(), 125);
  }
}

TEST(RollableDistanceTextTest, AResumeIntoAnotherStageStopsARoll) {
  Readout r;
  RifleScene s(ReadoutScene(r));
  SetDistances(s, 300, 2.6f);
  // This overrides the second stage after SetDistances has given all of them 300, so the two
  // stages can be told apart by their distance.
  s.records[1]->target.SetMDistance(80);
  s.StartAiming();
  bool started = false;
  auto sub = s.sniper->shootAnimStartAsObservable().Subscribe([&] { started = true; });
  s.LockBoth();
  ASSERT_TRUE(s.WaitUntil([&] { return started; }, 120));
  s.TickSeconds(0.2f);
  // Makes sure that a roll is really under way; without one the check after the resume would prove
  // nothing.
  ASSERT_TRUE(r.counter->IsPlaying());
  s.game->Pause();
  s.selection->selected = 2;
  s.game->Resume();
  // No frame runs after Resume, so the roll must have been stopped by the resume itself.
  EXPECT_FALSE(r.counter->IsPlaying());
  s.TickSeconds(0.5f);
  EXPECT_EQ(r.digits->Text(), 80) << "the new stage's distance, not a roll";
}

}  // namespace
}  // namespace quorl
