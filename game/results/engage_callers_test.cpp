// The prompts after special stages and the stage achievements, on fixture
// stage lists through the real loop.
#include "game/results/engage_callers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/services/engage_services.h"
#include "engine/services/url_opener.h"
#include "engine/time/time.h"
#include "game/core/core_test_scene.h"
#include "game/results/next_or_coming_soon.h"
#include "lib/engage/link_dialogs.h"
#include "lib/engage/socials.h"
#include "lib/ui/android_ui_stacker.h"

namespace quorl {
namespace {

using testing::GameTestScene;
using testing::TestTarget;

// Six stages; the aliases of the list under test; the prompts and the
// reporter. `reporterFirst` puts the reporter ahead of the stage controller
// (it then subscribes to the result stream first).
class EngageScene : public GameTestScene {
 public:
  // Stage ids follow the order of `aliases` and start at 1, so the first alias belongs to stage 1.
  // Nothing is built here yet, which lets a test store a flag or change the signed-in state before
  // Build.
  explicit EngageScene(std::vector<StageAlias> aliases, bool reporterFirst = false) {
    for (StageAlias alias : aliases) AddStageRecord().alias = alias;
    auto& services = *engine.Add(std::make_unique<engine::EngageServices>());
    games = std::make_shared<engine::ScriptedGamesService>(engine);
    games->SetSignedIn(true);
    services.games = games;
    reporterFirst_ = reporterFirst;
  }

  // `current` and `furthest` go into the saved progress before any object exists, so the
  // components already find them when they are created. Equal values mean the player is at the
  // front, and a smaller `current` means a replay.
  void Build(int current, int furthest) {
    engine::Prefs::SetInt("currentStage", current);
    engine::Prefs::SetInt("challengeStage", furthest);
    scene = engine.CreateScene("engage");
    scene->BeginBuild();
    scene->CreateObject("AndroidUIStacker")->AddComponent<Orvo::Android::AndroidUIStacker>();
    socials = scene->CreateObject("Socials")->AddComponent<Orvo::Third::Socials>();
    // The name in each entry is what a `report` entry refers to, and the second value is the id
    // the games service receives: "spring" arrives as "ACH_SPRING".
    socials->androidAchievement = {{"spring", "ACH_SPRING", 0, 0}, {"boss", "ACH_BOSS", 0, 0}};
    BuildGame(GameMode::Mode::reload);
    if (reporterFirst_) AddReporter();
    BuildStageController([this](engine::SceneObject& target, size_t i) {
      // Each target points at its own record, which ties the alias given to the constructor to the
      // stage being played.
      target.AddComponent<TestTarget>()->stageData = records[i].get();
    });
    if (!reporterFirst_) AddReporter();
    nextOrComingSoon = scene->CreateObject("NextOrCommingSoon")->AddComponent<NextOrComingSoon>();
    // NextOrComingSoon looks its buttons up by these exact names among its direct children, so
    // they have to be in place before it is created.
    for (const char* b : {"RetryButton", "NextButton", "NextRetryButton", "ComingSoonButton"})
      nextOrComingSoon->sceneObject()->CreateChild(b);
    BuildChallengeBullet();
    rate = AddDialog<Orvo::Encourage::RateUs, RateUsCaller>("RateUs");
    channel = AddDialog<Orvo::Encourage::LinkDialog, YoutubeSubscribeCaller>("LinkDialog");
    BuildInstaller(false);
    scene->EndBuild();
  }
  // Goes through the start and the tap as in play, so the callers get their OnStageStart from the
  // game itself. Build has to come first.
  void StartStage() {
    Tick();
    game->StartGame();
    game->OnTapToStart();
    Tick(2);
  }

  std::shared_ptr<engine::ScriptedGamesService> games;
  Orvo::Third::Socials* socials = nullptr;
  NextOrComingSoon* nextOrComingSoon = nullptr;
  Orvo::Encourage::RateUs* rate = nullptr;
  Orvo::Encourage::LinkDialog* channel = nullptr;

 private:
  // Builds a dialog and its caller on one object, because the caller belongs on the object of the
  // dialog it shows. The panel starts inactive, so nothing is visible until a caller acts.
  template <class Dialog, class Caller>
  Dialog* AddDialog(const char* name) {
    engine::SceneObject* o = scene->CreateObject(name);
    auto* dialog = o->AddComponent<Dialog>();
    engine::SceneObject* panel = o->CreateChild("Dim");
    panel->SetActive(false);
    dialog->dialog = panel;
    // The address ends in the object's name, so a recorded link tells which dialog opened it.
    dialog->androidURL = std::string("https://example.com/") + name;
    o->AddComponent<Caller>();
    return dialog;
  }
  void AddReporter() {
    auto* reporter = scene->CreateObject("AchievementReporter")->AddComponent<AchievementReporter>();
    // Only SPRING and BOSS have entries. CAT, which kList also uses, is left out to cover an alias
    // that reports nothing.
    reporter->report = {{"spring", StageAlias::SPRING}, {"boss", StageAlias::BOSS}};
  }
  bool reporterFirst_ = false;
};

// By id: 2 is YOUTUBE, 4 is RATE, 5 is SPRING and 6 is CAT. The channel prompt is therefore due at
// stage 3 and the rating prompt at stage 5.
const std::vector<StageAlias> kList = {StageAlias::NONE, StageAlias::YOUTUBE, StageAlias::NONE,
                                       StageAlias::RATE, StageAlias::SPRING,  StageAlias::CAT};

TEST(SpecialStagePrompts, ShowOnceAtTheStageAfterTheSpecialOneAtTheFrontOfProgress) {
  const struct {
    const char* name;
    int current, furthest;
    const char* flagged;  // a flag already stored
    bool rateShown, channelShown;
  } cases[] = {
      {"the stage after the rating stage, at the front", 5, 5, nullptr, true, false},
      {"behind the front: a replay", 5, 6, nullptr, false, false},
      {"already flagged", 5, 5, "didRateShown", false, false},
      {"the rating stage itself", 4, 4, nullptr, false, false},
      {"the stage after the channel stage", 3, 3, nullptr, false, true},
      {"the channel flag set", 3, 3, "didYoutubeSubscribeShown", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EngageScene s(kList);
    // The flag is stored before Build, so it is already there when the stage starts.
    if (c.flagged) engine::Prefs::SetInt(c.flagged, 1);
    s.Build(c.current, c.furthest);
    s.StartStage();
    // 0.25 s stays short of the 0.3 s delay, and the further 0.1 s brings the total to 0.35 s,
    // past it.
    s.TickSeconds(0.25f);
    EXPECT_FALSE(s.rate->IsShowing()) << "not before 0.3 s";
    s.TickSeconds(0.1f);
    EXPECT_EQ(s.rate->IsShowing(), c.rateShown);
    EXPECT_EQ(s.channel->IsShowing(), c.channelShown);
    // The fourth letter tells the two flags apart: 'R' in "didRateShown", 'Y' in
    // "didYoutubeSubscribeShown". A flag must read 1 if its dialog has just shown or if the case
    // stored it beforehand, and 0 otherwise.
    EXPECT_EQ(engine::Prefs::GetInt("didRateShown"), c.rateShown || (c.flagged && c.flagged[3] == 'R') ? 1 : 0);
    EXPECT_EQ(engine::Prefs::GetInt("didYoutubeSubscribeShown"),
              c.channelShown || (c.flagged && c.flagged[3] == 'Y') ? 1 : 0);
    EXPECT_EQ(engine::Time::timeScale(), c.rateShown || c.channelShown ? 0.0f : 1.0f) << "time held while shown";
  }
}

TEST(SpecialStagePrompts, AListWithoutTheSpecialStageShowsNothing) {
  // With neither alias in the list both lookups give -1, and that must not match any stage. Stage
  // 2 is at the front with no flag stored, so the absent alias is the only thing holding the
  // prompts back.
  EngageScene s({StageAlias::NONE, StageAlias::NONE, StageAlias::NONE});
  s.Build(2, 2);
  s.StartStage();
  s.TickSeconds(1);
  EXPECT_FALSE(s.rate->IsShowing());
  EXPECT_FALSE(s.channel->IsShowing());
  // HasKey also rules out a flag written as 0, which GetInt could not tell from an absent one.
  EXPECT_FALSE(engine::Prefs::HasKey("didRateShown"));
}

TEST(SpecialStagePrompts, RateRecordsOneLinkAndTheGameRunsAgainAfterThePopOut) {
  EngageScene s(kList);
  s.Build(5, 5);
  s.StartStage();
  s.TickSeconds(0.4f);
  ASSERT_TRUE(s.rate->IsShowing());
  s.rate->Rate();
  // The second call comes before any tick, while the first is still being handled, and must not
  // record another link.
  s.rate->Rate();
  s.TickSeconds(0.3f);
  EXPECT_EQ(engine::UrlOpener::Of(s.engine).opened(), std::vector<std::string>{"https://example.com/RateUs"});
  EXPECT_FALSE(s.rate->IsShowing());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// Clearing a stage with an alias: reported at 100 when its alias has an
// entry, whichever of reporter and stage controller subscribed first;
// nothing for an alias without one.
TEST(AchievementReporter, AFirstClearReportsTheAliasEntryWhateverTheSubscriptionOrder) {
  // With kList, stage 5 is SPRING, which has an entry, stage 6 is CAT, which has none, and stage 1
  // is NONE. An empty `reported` means the service must receive nothing at all.
  const struct {
    const char* name;
    int stage;
    bool reporterFirst;
    std::vector<std::string> reported;
  } cases[] = {
      {"spring, reporter after the controller", 5, false, {"ACH_SPRING"}},
      {"spring, reporter before the controller", 5, true, {"ACH_SPRING"}},
      {"an alias without an entry", 6, false, {}},
      {"no alias", 1, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EngageScene s(kList, c.reporterFirst);
    s.Build(c.stage, c.stage);
    s.StartStage();
    // The stage must start out uncleared, so that the check below proves this run recorded the
    // clear.
    ASSERT_FALSE(s.saver->IsClearStage(c.stage));
    // Called directly, this announces the completed result without a shot. The mode is reload, so
    // the result cannot count as a failed challenge.
    s.nextOrComingSoon->ShowProperUI();
    // The report waits for the end of the frame, so frames have to run before the service is
    // inspected.
    s.Tick(2);
    EXPECT_TRUE(s.saver->IsClearStage(c.stage));
    std::vector<std::string> ids;
    for (const auto& r : s.games->achievementReports) {
      ids.push_back(r.id);
      EXPECT_EQ(r.value, 100);
    }
    EXPECT_EQ(ids, c.reported);
  }
}

TEST(AchievementReporter, SignedOutNothingIsReported) {
  EngageScene s(kList);
  // The constructor signed the service in, so this has to be undone before Build. Stage 5 would
  // otherwise report "ACH_SPRING", as the test above shows.
  s.games->SetSignedIn(false);
  s.games->signInAnswer = false;
  s.Build(5, 5);
  s.StartStage();
  s.nextOrComingSoon->ShowProperUI();
  s.Tick(2);
  EXPECT_TRUE(s.games->achievementReports.empty());
}

}  // namespace
}  // namespace quorl
