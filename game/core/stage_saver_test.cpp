// The progress store against the real Prefs.
#include "game/core/stage_saver.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "game/core/core_test_scene.h"

namespace quorl {
namespace {

// A store over 10 stages with a recorder of its change stream.
struct Store {
  Store() {
    engine::InstallPrefs(e);
    for (int i = 1; i <= 10; ++i) {
      auto r = std::make_unique<Stage>();
      r->id = i;
      r->target.name = "T" + std::to_string(i);
      design.stages.push_back(r.get());
      records.push_back(std::move(r));
    }
    engine::Scene* scene = e.CreateScene("t");
    scene->BeginBuild();
    saver = scene->CreateObject("StageController")->AddComponent<StageSaver>();
    saver->stageDesign = &design;
    scene->EndBuild();
    sub = saver->savedCurrentStageChangeStreamAsObservable().Subscribe(
        [this](const Stage* s) { emitted.push_back(s ? s->id : -1); });
  }
  engine::Engine e;
  StageDesign design;
  std::vector<std::unique_ptr<Stage>> records;
  StageSaver* saver = nullptr;
  std::vector<int> emitted;
  engine::Subscription sub;
};

int CountLines(const std::string& fragment) {
  int n = 0;
  for (const auto& l : engine::Log::Lines())
    if (l.find(fragment) != std::string::npos) ++n;
  return n;
}

TEST(StageSaverTest, FreshInstallDefaults) {
  Store s;
  EXPECT_EQ(s.saver->SavedCurrentStageID(), 1);
  EXPECT_EQ(s.saver->SavedChallengeStageID(), 1);
  EXPECT_FALSE(s.saver->IsClearStage(1));
  EXPECT_EQ(s.saver->GetClearBulletNumber(1), 0);
  EXPECT_FALSE(s.saver->IsExistPrevious());
  EXPECT_TRUE(s.saver->IsExistNext());
}

TEST(StageSaverTest, CurrentStageSetter) {
  struct Case {
    int from;
    int value;
    int stored;
    std::vector<int> emitted;
  };
  const Case cases[] = {
      {3, 0, 3, {}},      // below the list
      {3, 11, 3, {}},     // Count + 1
      {3, 3, 3, {}},      // unchanged
      {3, 4, 4, {4}},     // a real change emits the new record once
      {3, 10, 10, {10}},  // the last stage
      {3, -7, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Store s;
    engine::Prefs::SetInt("currentStage", c.from);
    s.saver->SetSavedCurrentStageID(c.value);
    EXPECT_EQ(engine::Prefs::GetInt("currentStage"), c.stored);
    EXPECT_EQ(s.emitted, c.emitted);
  }
}

TEST(StageSaverTest, ChallengeFrontierOnlyMovesForward) {
  struct Case {
    int challenge;
    int cleared;
    int expected;
  };
  const Case cases[] = {
      {8, 5, 8},     // clearing behind the frontier leaves it
      {8, 8, 9},     // clearing the frontier moves it on
      {10, 10, 10},  // the last stage keeps it at the last stage
      {1, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cleared);
    Store s;
    engine::Prefs::SetInt("challengeStage", c.challenge);
    s.saver->Clear(c.cleared);
    EXPECT_EQ(s.saver->SavedChallengeStageID(), c.expected);
    EXPECT_TRUE(s.saver->IsClearStage(c.cleared));
    EXPECT_TRUE(s.saver->IsChallengeStage(c.expected));
  }
  Store s;
  s.saver->SetSavedChallengeStageID(5);
  s.saver->SetSavedChallengeStageID(3);
  s.saver->SetSavedChallengeStageID(11);
  EXPECT_EQ(s.saver->SavedChallengeStageID(), 5);
}

TEST(StageSaverTest, ClearingTwiceLogsTheEventOnce) {
  Store s;
  engine::Log::ClearLines();
  engine::Prefs::SetInt("currentStage", 4);
  s.saver->Clear(4);
  s.saver->Clear(4);
  // A store without a fetch or a forced id names the variant "default".
  EXPECT_EQ(CountLines("[ AppEvents ] clearStage StageId=4 StageName=T4 RemoteId=default Retention=0"), 1);
  EXPECT_TRUE(engine::Prefs::GetBool("clearStage4"));
  s.saver->Clear(0);
  s.saver->Clear(11);
  EXPECT_FALSE(engine::Prefs::HasKey("clearStage0"));
  EXPECT_FALSE(engine::Prefs::HasKey("clearStage11"));
  EXPECT_FALSE(s.saver->IsClearStage(11));
}

TEST(StageSaverTest, BulletCounts) {
  struct Step {
    int stage;
    int bullets;
  };
  struct Case {
    std::vector<Step> saves;
    int stage;
    int expected;
  };
  const std::vector<Case> cases = {
      {{{7, 3}, {7, 5}}, 7, 3},              // only a smaller count replaces
      {{{7, 5}, {7, 3}}, 7, 3}, {{}, 7, 0},  // never saved
      {{{7, 10000}}, 7, 0},                  // not below the comparison default
      {{{11, 2}}, 11, 0},                    // saved without a check, read as invalid
  };
  for (const Case& c : cases) {
    Store s;
    for (const Step& step : c.saves) s.saver->SaveClearBulletNumber(step.stage, step.bullets);
    EXPECT_EQ(s.saver->GetClearBulletNumber(c.stage), c.expected);
  }
}

TEST(StageSaverTest, NeighboursAtTheEnds) {
  Store s;
  engine::Prefs::SetInt("currentStage", 10);
  EXPECT_FALSE(s.saver->IsExistNext());
  EXPECT_TRUE(s.saver->IsExistPrevious());
  engine::Prefs::SetInt("currentStage", 1);
  EXPECT_FALSE(s.saver->IsExistPrevious());
}

TEST(StageSaverTest, AStoredCurrentStageOutsideTheListIsRepairedToOne) {
  for (int stored : {0, 11, 99, -3}) {
    SCOPED_TRACE(stored);
    Store s;
    engine::Prefs::SetInt("currentStage", stored);
    engine::Log::ClearLines();
    EXPECT_TRUE(s.saver->RepairSavedCurrentStage());
    EXPECT_EQ(engine::Prefs::GetInt("currentStage"), 1);
    EXPECT_TRUE(engine::Log::Contains("stored currentStage"));
    EXPECT_TRUE(s.emitted.empty()) << "read as absent: no change event";
    EXPECT_FALSE(s.saver->RepairSavedCurrentStage());
  }
}

// Values no play can store are repaired where they are read, with a log line,
// and keep as much of the player's progress as the stage list allows.
TEST(StageSaverTest, ImpossibleStoredProgressIsRepairedWithALogLine) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    const char* key;
    int stored;
    int read;           // what the getter answers
    bool keptAsRecord;  // the key is still there after the read
    const char* line;
  };
  const Case cases[] = {
      {"challengeStage", kMax, 10, true, "stored challengeStage 2147483647 is outside 1..10; using stage 10"},
      {"challengeStage", 11, 10, true, "stored challengeStage 11 is outside 1..10; using stage 10"},
      {"challengeStage", 0, 1, true, "stored challengeStage 0 is outside 1..10; using stage 1"},
      {"challengeStage", -4, 1, true, "stored challengeStage -4 is outside 1..10; using stage 1"},
      {"clearBulletNum3", -2, 0, false, "stored clearBulletNum3 -2 is negative; the record is dropped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    Store s;
    engine::Prefs::SetInt(c.key, c.stored);
    engine::Log::ClearLines();
    const bool isChallenge = std::string(c.key) == "challengeStage";
    EXPECT_EQ(isChallenge ? s.saver->SavedChallengeStageID() : s.saver->GetClearBulletNumber(3), c.read);
    EXPECT_EQ(CountLines(c.line), 1);
    EXPECT_EQ(engine::Prefs::HasKey(c.key), c.keptAsRecord);
    // Repaired once: a second read is quiet.
    EXPECT_EQ(isChallenge ? s.saver->SavedChallengeStageID() : s.saver->GetClearBulletNumber(3), c.read);
    EXPECT_EQ(CountLines("[ StageSaver ]"), 1);
  }
  // The challenge stage moves forward again from the repaired value, and a
  // dropped bullet record takes the next clear's count.
  Store s;
  engine::Prefs::SetInt("challengeStage", -4);
  s.saver->Clear(1);
  EXPECT_EQ(s.saver->SavedChallengeStageID(), 2);
  engine::Prefs::SetInt("clearBulletNum3", -2);
  s.saver->SaveClearBulletNumber(3, 4);
  EXPECT_EQ(s.saver->GetClearBulletNumber(3), 4);
}

}  // namespace
}  // namespace quorl
