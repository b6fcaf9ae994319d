// The rifle rewards in a small shooting scene without the reward dialogs:
// grants still own and equip their rifles, stages without the aliases grant
// nothing, and the calendar never claims a day it cannot grant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "game/rifles/rifle_daily_reward.h"
#include "game/rifles/rifles_test_scene.h"
#include "game/rifles/stage_rifle_reporter.h"
#include "lib/engage/status.h"
#include "lib/ui/notification.h"

namespace quorl {
namespace {

using testing::RifleScene;
using testing::RifleSceneOptions;

// Wraps a RifleScene whose only addition is a StageRifleReporter, so the tests see what the
// reporter does by itself. The aliases go into the stage records in the constructor, before
// Build() is called, and ownership and the equipped rifle are read back through the scene's
// RifleSaver.
struct Bare {
  explicit Bare(std::vector<StageAlias> aliases, bool aimAtTarget = true) : scene(Options(aimAtTarget)) {
    // Stops at the shorter of the two lists: surplus aliases are ignored, and records past the end
    // of the aliases keep the alias they had. An empty list changes no record.
    for (size_t i = 0; i < aliases.size() && i < scene.records.size(); ++i) scene.records[i]->alias = aliases[i];
  }
  static RifleSceneOptions Options(bool aimAtTarget) {
    RifleSceneOptions o;
    o.aimAtTarget = aimAtTarget;
    o.extra = [](engine::Scene& s) { s.CreateObject("StageRifleReporter")->AddComponent<StageRifleReporter>(); };
    return o;
  }
  // Starts the first stage and waits for the horizontal line.
  void Start() {
    scene.Build();
    scene.StartGameAndTap();
    // Waiting for this status means the stage is ready for the aim locks when a test goes on to
    // fire.
    scene.WaitUntil([this] { return scene.scope->GetStatus() == Scope::Status::HorizontalAiming; });
  }
  bool Owns(RifleID id) const { return scene.rifleSaver->IsOwn(id); }
  RifleID Equipped() const { return scene.rifleSaver->SavedCurrentRifle(); }

  RifleScene scene;
};

// All three stages are stored as cleared, so a reporter that looked at the stored clears without
// checking for a matching alias would grant something here.
TEST(StageRifleReporterTest, StagesWithoutTheAliasesGrantNothingWhateverIsStored) {
  Bare b({StageAlias::NONE, StageAlias::NONE, StageAlias::NONE});
  b.scene.Build();
  for (int id = 1; id <= 3; ++id) b.scene.saver->Clear(id);
  engine::Prefs::SetInt("clearStage-1", 1);  // what an alias no stage carries would read
  b.scene.StartGameAndTap();
  b.scene.TickSeconds(1);
  for (RifleID id : {RifleID::vintage1, RifleID::vintage3, RifleID::bow, RifleID::ketchup}) {
    EXPECT_FALSE(b.Owns(id)) << static_cast<int>(id);
  }
  EXPECT_EQ(b.Equipped(), RifleID::defaultRifle);
}

// Covers two kinds of reward in one run: WANTED_3 ends with its rifle owned and equipped, while
// PAINT_SPRAY ends with its rifle equipped but not owned.
TEST(StageRifleReporterTest, WithoutTheCardTheBadgeOrTheCalendarAGrantIsStillOwnedAndEquipped) {
  Bare b({StageAlias::NONE, StageAlias::WANTED_3, StageAlias::PAINT_SPRAY});
  b.scene.Build();
  EXPECT_TRUE(engine::Log::Contains("no NewGunDialog on \"NewGun\""));
  // Stage ids start at 1 and records at 0, so clearing stage 2 clears records[1], the one that
  // carries WANTED_3.
  b.scene.saver->Clear(2);
  b.scene.StartGameAndTap();
  b.scene.Tick();
  EXPECT_TRUE(b.Owns(RifleID::vintage3));
  EXPECT_EQ(b.Equipped(), RifleID::vintage3);

  // Stage 3 is records[2], which carries PAINT_SPRAY. It is cleared only after the first checks,
  // so that its effect shows up at the second stage start and does not mix with vintage3.
  b.scene.saver->Clear(3);
  b.scene.stage->PrepareThis();  // the next stage start
  b.scene.TickSeconds(1.5f);
  EXPECT_EQ(b.Equipped(), RifleID::ketchup) << "the preview is equipped; there is no dialog to offer";
  EXPECT_FALSE(b.Owns(RifleID::ketchup));
  EXPECT_EQ(engine::Time::timeScale(), 1) << "nothing pauses the game";
}

// Each row seeds the stored shot count, fires one real shot and checks the result. With 34 stored,
// the shot is the 35th and vintage2 is granted; with 33 it is the 34th and nothing is.
TEST(StageRifleReporterTest, TheShotRewardsCountHitsAndMisses) {
  struct Case {
    const char* name;
    // The stored count is one less than the shot number in the row's name, since the test's own
    // shot is added to it.
    int before;  // shots fired before the one in the test
    bool hit;
    std::vector<RifleID> owned;
    RifleID equipped;
  };
  const Case cases[] = {
      {"the 35th shot, a hit", 34, true, {RifleID::vintage2}, RifleID::vintage2},
      {"the 35th shot, a miss", 34, false, {RifleID::vintage2}, RifleID::vintage2},
      {"the 100th shot grants both at once, the last equipped",
       99,
       true,
       {RifleID::vintage2, RifleID::money},
       RifleID::money},
      {"the 34th shot grants nothing", 33, false, {}, RifleID::defaultRifle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene for each row keeps the rifles granted by one row out of the next. The second
    // argument aims at the target or away from it, which decides between PlayHit and PlayMiss.
    Bare b({}, c.hit);
    b.Start();
    // Seeded after the stage has started and before LockBoth(), so that the shot that follows is
    // the one counted on top of it.
    engine::Prefs::SetInt("shootBullet", c.before);
    b.scene.LockBoth();
    const Game::Status outcome = c.hit ? Game::Status::PlayHit : Game::Status::PlayMiss;
    ASSERT_TRUE(b.scene.WaitUntil([&] { return b.scene.Status() == outcome; }));
    b.scene.Tick();
    for (RifleID id : c.owned) EXPECT_TRUE(b.Owns(id)) << static_cast<int>(id);
    // Checked apart from the owned list because that list can only prove grants. This line also
    // proves that money is absent in the rows with 33 and 34 shots.
    EXPECT_EQ(b.Owns(RifleID::money), c.before >= 99);
    EXPECT_EQ(b.Equipped(), c.equipped);
  }
}

// Builds its own RifleScene instead of using Bare, because it needs a button with a badge below
// it, in place before the scene is built.
TEST(StageRifleReporterTest, ABadgeKeptFromAnEarlierSessionClearsAtTheNextRifleButtonClick) {
  engine::Button* button = nullptr;
  engine::SceneObject* badge = nullptr;
  RifleSceneOptions o;
  o.extra = [&](engine::Scene& s) {
    engine::SceneObject* corner = s.CreateObject("RifleButton");
    button = corner->AddComponent<engine::Button>();
    engine::SceneObject* icon = corner->CreateChild("RifleIconImage");
    badge = icon->CreateChild("Badge");
    auto* notification = icon->AddComponent<Orvo::UI::Notification>();
    notification->id = "rifle";
    notification->icon = badge;
    s.CreateObject("StageRifleReporter")->AddComponent<StageRifleReporter>();
  };
  RifleScene scene(o);
  // Written before Build(), so the notification finds the value already stored when the scene
  // starts, as it would after a restart.
  engine::Prefs::SetInt(Orvo::UI::Notification::prefNotification + "rifle", 1);  // a grant of the last session
  scene.Build();
  scene.Tick(2);
  ASSERT_TRUE(badge->activeSelf());
  button->Click();
  EXPECT_FALSE(badge->activeSelf());
  // The default of -1 tells a key that was written as 0 from a key that is absent.
  EXPECT_EQ(engine::Prefs::GetInt(Orvo::UI::Notification::prefNotification + "rifle", -1), 0);
}

// ---- the calendar's rifles ----

struct Days : ::testing::Test {
  // A bare world without the rifle scene, and so without a RifleSaver for the calendar to resolve.
  engine::testing::World world;
  RifleDailyReward* calendar = nullptr;

  // A calendar of `days` flags and `rifles`, three days after its start.
  void Build(std::vector<bool> days, std::vector<RifleID> rifles) {
    engine::Scene* scene = world.engine().CreateScene("Days");
    auto* status = scene->CreateObject("Status")->AddComponent<Orvo::Application::Status>();
    // The day is written after this call, so that 3 is the value left in place.
    status->RetentionDay();
    status->retention->day = 3;
    calendar = scene->CreateObject("DailyReward")->AddComponent<RifleDailyReward>();
    calendar->id = "Test";
    calendar->rewardDays = std::move(days);
    calendar->rewardRifles = std::move(rifles);
    // Start day 0 with the current day at 3 makes days 0 to 3 due, which is why the tests pass
    // four flags.
    engine::Prefs::SetInt(calendar->StartDayKey(), 0);
  }
};

// Four days are due and each has a rifle, so the absent RifleSaver is the only thing that holds
// the claim back. The days must stay unclaimed and claimable, or the player would lose their
// rifles.
TEST_F(Days, WithoutARifleSaverNoDayIsClaimed) {
  Build({true, true, true, true}, {RifleID::ketchup, RifleID::cat, RifleID::finger, RifleID::mic});
  engine::Log::ClearLines();
  EXPECT_EQ(calendar->Reward(), 0);
  EXPECT_TRUE(engine::Log::Contains("has no RifleSaver: no day is claimed"));
  for (int day = 0; day <= 3; ++day) EXPECT_FALSE(calendar->DidRewarded(day)) << day;
  EXPECT_TRUE(calendar->IsExistRewardable());
}

// Four days are due but only two rifles are listed. Reward() still returns 4, so days 2 and 3
// count as claimed although they have no rifle to give.
TEST(RifleDailyRewardTest, DaysBeyondTheRifleListAreClaimedAndGrantNothing) {
  RifleScene scene;
  RifleDailyReward* calendar = nullptr;
  scene.Build();
  calendar = scene.scene->CreateObject("DailyReward")->AddComponent<RifleDailyReward>();
  calendar->id = "Short";
  calendar->rewardDays = {true, true, true, true};
  calendar->rewardRifles = {RifleID::ketchup, RifleID::cat};
  auto* status = Orvo::Application::Status::Instance();
  status->RetentionDay();
  status->retention->day = 3;
  engine::Prefs::SetInt(calendar->StartDayKey(), 0);
  EXPECT_EQ(calendar->Reward(), 4);
  EXPECT_TRUE(scene.rifleSaver->IsOwn(RifleID::ketchup));
  EXPECT_TRUE(scene.rifleSaver->IsOwn(RifleID::cat));
  // Goes over the ids from 3 up and accepts only ketchup as owned, so a rifle wrongly granted for
  // day 2 or 3 would show here.
  for (int id = 3; id <= kRifleCount; ++id) {
    const bool granted = id == static_cast<int>(RifleID::ketchup);
    EXPECT_EQ(scene.rifleSaver->IsOwn(static_cast<RifleID>(id)), granted) << id;
  }
  EXPECT_NE(scene.rifleSaver->SavedCurrentRifle(), RifleID::ketchup) << "owned, not equipped";
}

}  // namespace
}  // namespace quorl
