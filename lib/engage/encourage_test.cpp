// The link dialogs, the share button, the reminders and the games service,
// through a headless world on the engine's stand-ins.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/render/register.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/services/engage_services.h"
#include "engine/services/url_opener.h"
#include "engine/testing/expect_scene.h"
#include "engine/testing/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/register.h"
#include "lib/engage/encourage_register.h"
#include "lib/engage/link_dialogs.h"
#include "lib/engage/links.h"
#include "lib/engage/local_push.h"
#include "lib/engage/share_button.h"
#include "lib/engage/socials.h"
#include "lib/ui/android_ui_stacker.h"
#include "lib/ui/ui_register.h"

namespace Orvo::Encourage {
namespace {

namespace fs = std::filesystem;
using Orvo::Android::AndroidUIStacker;
using Orvo::Third::LocalPush;
using Orvo::Third::Socials;

// Gives a path of its own to each process, purpose and test, and removes whatever was left there.
// It does not create the folder, so a test that plants a file first has to do that itself.
fs::path TempDir(const std::string& what) {
  fs::path dir = fs::temp_directory_path() / ("quorl_engage_" + std::to_string(::getpid()) + "_" + what + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(dir);
  return dir;
}

// Counts lines and not occurrences: a line holding the fragment twice adds 1.
int CountLines(std::string_view fragment) {
  int n = 0;
  for (const auto& l : engine::Log::Lines()) n += l.find(fragment) != std::string::npos;
  return n;
}

// Holds what a headless world needs. The options keep the registry's address and the world is
// built last, so the world is also destroyed first, while the registry still exists.
struct EngageWorld {
  explicit EngageWorld(std::string dataDir = {}, engine::RenderBackend render = engine::RenderBackend::None) {
    // Log lines are shared by all worlds, so those of earlier ones are dropped before anything
    // here can log.
    engine::Log::ClearLines();
    engine::RegisterRenderComponents(registry);
    engine::RegisterUIComponents(registry);
    // Same function name, other namespace: the line above registers the engine's UI components and
    // this one the library's.
    Orvo::UI::RegisterUIComponents(registry);
    RegisterEncourageComponents(registry);
    options.registry = &registry;
    options.dt = 0.05f;
    options.dataDir = std::move(dataDir);
    options.render = render;
    world = std::make_unique<engine::testing::World>(options);
  }
  engine::Scene* Load(const std::string& json) { return engine::testing::LoadSceneExpectingNoErrors(*world, json); }
  engine::ComponentRegistry registry;
  engine::testing::WorldOptions options;
  std::unique_ptr<engine::testing::World> world;
};

// ---- the rate and channel dialogs ----------------------------------------------------

constexpr const char* kDialogScene = R"({"objects": [
  {"name": "Stacker", "components": [{"type": "AndroidUIStacker"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "RateUs", "components": [{"type": "RectTransform"},
        {"type": "RateUs", "dialog": "@/Canvas/RateUs/Dim", "linkButton": "@/Canvas/RateUs/Dim/Rate#Button",
         "laterButton": "@/Canvas/RateUs/Dim/Later#Button"}],
     "children": [{"name": "Dim", "active": false, "components": [{"type": "RectTransform"}], "children": [
        {"name": "Rate", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
        {"name": "Later", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}]}]}]})";

// Loads the dialog scene and steps once before subscribing, so the counts begin after the
// components have started. The subscriptions call back into this struct, and as members of the
// derived part they are destroyed before the world in the base.
struct DialogFixture : EngageWorld {
  DialogFixture() {
    scene = Load(kDialogScene);
    world->Step();
    rate = scene->FindObject("RateUs")->GetComponent<RateUs>();
    shows = rate->onShowAsObservable().Subscribe([this](const auto&...) { ++showCount; });
    hides = rate->onHideAsObservable().Subscribe([this](const auto&...) { ++hideCount; });
  }
  // The buttons sit under "Dim", which starts inactive, so a search of active objects alone would
  // miss them before Show().
  engine::Button* Button(const char* name) {
    return scene->FindObjectIncludingInactive(name)->GetComponent<engine::Button>();
  }
  engine::Scene* scene = nullptr;
  RateUs* rate = nullptr;
  int showCount = 0, hideCount = 0;
  engine::Subscription shows, hides;
};

TEST(RateUs, ShowStacksPopsInAndHoldsTimeUntilThePopOutEnds) {
  DialogFixture f;
  EXPECT_EQ(f.rate->androidURL, Links::storeDetails) << "the placeholder default";
  f.rate->Show();
  EXPECT_TRUE(f.rate->IsShowing());
  EXPECT_EQ(f.showCount, 1);
  EXPECT_TRUE(AndroidUIStacker::Instance()->IsStacked(*f.rate));
  EXPECT_EQ(engine::Time::timeScale(), 0);
  // A full second of steps passes without the hold letting go; only closing the dialog may end it.
  f.world->StepSeconds(1);
  EXPECT_EQ(engine::Time::timeScale(), 0) << "time stays held while shown";

  f.Button("Later")->Click();
  f.Button("Later")->Click();  // a double tap closes once
  EXPECT_TRUE(f.rate->IsShowing()) << "until the pop-out ends";
  // The dialog leaves the back-key stack at the click, while IsShowing() stays true until the
  // pop-out is over.
  EXPECT_FALSE(AndroidUIStacker::Instance()->IsStacked(*f.rate));
  // Six steps of 0.05 s, within which the pop-out has to end.
  f.world->StepSeconds(0.3f);
  EXPECT_FALSE(f.rate->IsShowing());
  // Two clicks, one hide event.
  EXPECT_EQ(f.hideCount, 1);
  EXPECT_FALSE(f.scene->FindObjectIncludingInactive("Dim")->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(engine::UrlOpener::Of(f.world->engine()).opened().empty());
}

TEST(RateUs, RateOpensTheStoreLinkOnceAndCloses) {
  DialogFixture f;
  f.rate->Show();
  f.world->Step();
  f.Button("Rate")->Click();
  f.Button("Rate")->Click();
  // Third request in the same frame, this time without the button. The first click already began
  // the closing, so one opened link is expected in all.
  f.rate->Rate();
  const auto& opened = engine::UrlOpener::Of(f.world->engine()).opened();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], Links::storeDetails);
  f.world->StepSeconds(0.3f);
  EXPECT_FALSE(f.rate->IsShowing());
  EXPECT_EQ(f.hideCount, 1);
  f.rate->Rate();  // closed: nothing
  EXPECT_EQ(opened.size(), 1u);
}

TEST(RateUs, TheBackKeyClosesIt) {
  DialogFixture f;
  f.rate->Show();
  f.world->Step();
  // No button is clicked here: the back key alone has to close the dialog and release the time it
  // held.
  f.world->Back();
  f.world->StepSeconds(0.3f);
  EXPECT_FALSE(f.rate->IsShowing());
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

// ---- the share button ------------------------------------------------------------

constexpr const char* kShareScene = R"({"objects": [
  {"name": "Camera", "components": [{"type": "Camera", "isMainCamera": true, "backgroundColor": "#336699"}]},
  {"name": "Share", "components": [{"type": "ShareButton"}]}]})";

TEST(ShareButton, AClickSavesOnePictureThatDecodesAndFiresTheEvent) {
  const fs::path dir = TempDir("share");
  // Sharing needs a drawn picture, so these tests ask for the software renderer instead of the
  // default of none.
  EngageWorld w(dir.string(), engine::RenderBackend::Software);
  engine::Scene* s = w.Load(kShareScene);
  w.world->Step();
  auto* share = s->FindObject("Share")->GetComponent<ShareButton>();
  int events = 0;
  engine::Subscription sub = share->onClickEventAsObservable().Subscribe([&](const auto&...) { ++events; });
  EXPECT_FALSE(share->Clicked());
  // No step follows before the checks, so the picture must be saved and the event fired inside
  // OnClick() itself.
  share->OnClick();
  EXPECT_TRUE(share->Clicked());
  EXPECT_EQ(events, 1);
  ASSERT_FALSE(share->lastShared().empty());
  EXPECT_EQ(fs::path(share->lastShared()).parent_path(), dir / "shares");
  engine::Sprite picture;
  picture.image = share->lastShared();
  std::string error;
  // Reading the size back from the file shows that it is a real image and not just a file with the
  // right name.
  ASSERT_TRUE(engine::LoadImageSize(picture, false, error)) << error;
  EXPECT_EQ(picture.imageWidth, 540);
  EXPECT_EQ(picture.imageHeight, 960);

  // Switching the object off and on is enough to run its enabling again, without reloading the
  // scene.
  share->sceneObject()->SetActive(false);
  share->sceneObject()->SetActive(true);
  EXPECT_FALSE(share->Clicked()) << "reset when enabled";
  fs::remove_all(dir);
}

TEST(ShareButton, OnlyTheNewestTenPicturesAreKept) {
  const fs::path dir = TempDir("share10");
  EngageWorld w(dir.string(), engine::RenderBackend::Software);
  engine::Scene* s = w.Load(kShareScene);
  w.world->Step();
  auto* share = s->FindObject("Share")->GetComponent<ShareButton>();
  std::vector<std::string> saved;
  // Twelve clicks with no step between them, so the pictures need names that differ even within
  // one frame.
  for (int i = 0; i < 12; ++i) {
    share->OnClick();
    saved.push_back(share->lastShared());
  }
  // Saved() is called on the local share sheet, hence the cast from the service held by the world.
  auto& sheet = static_cast<engine::LocalShareSheet&>(*engine::EngageServices::Of(w.world->engine()).share);
  const std::vector<std::string> kept = sheet.Saved();
  // Of twelve pictures ten remain, so the two oldest, saved[0] and saved[1], must be gone. The
  // newest is expected at the end of the list.
  ASSERT_EQ(kept.size(), 10u);
  EXPECT_FALSE(fs::exists(saved[0]));
  EXPECT_FALSE(fs::exists(saved[1]));
  EXPECT_EQ(kept.back(), saved.back());
  fs::remove_all(dir);
}

TEST(ShareButton, AnUnwritableDataFolderIsLoggedAndTheClickStillCounts) {
  const fs::path dir = TempDir("blocked");
  fs::create_directories(dir);
  std::ofstream(dir / "file") << "x";  // a data folder below a file: nothing can be written
  EngageWorld w((dir / "file" / "data").string(), engine::RenderBackend::Software);
  engine::Scene* s = w.Load(kShareScene);
  w.world->Step();
  auto* share = s->FindObject("Share")->GetComponent<ShareButton>();
  int events = 0;
  engine::Subscription sub = share->onClickEventAsObservable().Subscribe([&](const auto&...) { ++events; });
  share->OnClick();
  EXPECT_TRUE(share->Clicked());
  EXPECT_EQ(events, 1);
  // An empty path is how a failed save shows. The event and Clicked() do not depend on it.
  EXPECT_TRUE(share->lastShared().empty());
  EXPECT_TRUE(engine::Log::Contains("[ Share ] cannot save the picture"));
  fs::remove_all(dir);
}

// ---- reminders ---------------------------------------------------------------------

constexpr int64_t kDay = 86'400;
// 2024-03-30 00:00 UTC; a UTC+1 zone moves to UTC+2 at 2024-03-31 01:00 UTC.
constexpr int64_t kMarch30 = 1'711'756'800;
// 25 hours after kMarch30, so on the second local day of the zone used below.
constexpr int64_t kSpringForwardUtc = 1'711'846'800;

// A world whose clock reads a chosen local time when LocalPush starts. The text in `fields` is
// pasted into the component's JSON after the last field, so it has to begin with a comma.
struct Reminders : EngageWorld {
  explicit Reminders(int64_t localNow, int32_t offset = 0, std::function<int32_t(int64_t)> rule = nullptr,
                     const std::string& fields = "")
      : EngageWorld(TempDir("push").string()) {
    auto fake = std::make_unique<engine::FakeClock>(localNow - offset, offset);
    if (rule) fake->SetOffsetRule(std::move(rule));
    // Taken before ownership moves to the engine, so tests can still advance the clock. It is
    // valid as long as the engine keeps that clock.
    clock = fake.get();
    // Set before the scene is loaded, because LocalPush plans its daily reminders from the current
    // time when it starts.
    world->engine().SetClock(std::move(fake));
    Load(R"({"objects": [{"name": "LocalPush", "components": [{"type": "LocalPush",
        "dailyTitle": "Daily", "dailyContent": "Come and shoot", "returnTitle": "Back?",
        "returnContent": "Targets wait")" +
         fields + "}]}]}");
    world->Step();
    notifications = engine::EngageServices::Of(world->engine()).notifications.get();
  }
  ~Reminders() {
    // The world goes before its data folder is removed; the base would destroy it only after this
    // destructor.
    world.reset();
    fs::remove_all(options.dataDir);
  }
  // Gives the local due times of one title in the order of the pending list, so the tests compare
  // order as well as times.
  std::vector<std::string> DueLocal(const std::string& title) const {
    std::vector<std::string> out;
    for (const auto& p : notifications->pending())
      if (p.title == title) out.push_back(p.dueLocal);
    return out;
  }
  std::string FileText() const {
    std::ifstream in(notifications->path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  engine::FakeClock* clock = nullptr;
  engine::LocalNotifications* notifications = nullptr;
};

TEST(LocalPush, ThreeDailyRemindersAtTwentyWithTheSecondsKeptNoneToday) {
  // The hour and minute become 20:00 while the 45 seconds stay. 20:00 today is still ahead at this
  // time, yet the first reminder is for tomorrow.
  Reminders r(kMarch30 + 14 * 3600 + 23 * 60 + 45);  // 14:23:45
  EXPECT_EQ(r.DueLocal("Daily"),
            (std::vector<std::string>{"2024-03-31 20:00:45", "2024-04-01 20:00:45", "2024-04-02 20:00:45"}));
  const auto& first = r.notifications->pending().front();
  EXPECT_EQ(first.message, "Come and shoot");
  EXPECT_EQ(first.ticker, "Come and shoot");
  EXPECT_FALSE(first.light);
  EXPECT_FALSE(first.sound);
  EXPECT_TRUE(first.vibration);
  EXPECT_EQ(first.smallIcon, "heart");
  EXPECT_EQ(first.smallIconColor, (std::vector<int>{237, 229, 212, 255}));
  EXPECT_EQ(first.largeIcon, "app_icon");
  EXPECT_GE(first.id, 0);
  // The start alone has already brought the file in line with the list, with no pause or quit
  // needed.
  EXPECT_EQ(r.FileText(), r.notifications->Encode());
}

TEST(LocalPush, ADaylightSavingChangeKeepsTheDailyReminderAtTwentyLocal) {
  const auto rule = [](int64_t utc) { return utc < kSpringForwardUtc ? 3600 : 7200; };
  Reminders r(kMarch30 + 12 * 3600, 3600, rule);  // 12:00:00 local, UTC+1
  EXPECT_EQ(r.DueLocal("Daily"),
            (std::vector<std::string>{"2024-03-31 20:00:00", "2024-04-01 20:00:00", "2024-04-02 20:00:00"}));
  const int64_t nowUtc = r.clock->NowUtc();
  // From 12:00 at UTC+1 to 20:00 the next day at UTC+2 is 86,400 + 28,800 - 3,600 = 111,600
  // seconds, or 31 hours. Adding a plain 32 hours would give 21:00 local.
  EXPECT_EQ(r.notifications->pending().front().dueUtc - nowUtc, kDay + 8 * 3600 - 3600)
      << "the clocks went forward: an hour less to wait";
}

TEST(LocalPush, RemindersOutsideTheAllowedHoursAreDropped) {
  const struct {
    const char* name;
    int64_t leaveAt;  // local seconds of the day
    // Kept as text because it is pasted straight into the scene's JSON.
    const char* targetHour;
    size_t daily;
    bool returnKept;
  } cases[] = {
      {"leaving at 20:30: the return at 23:30 is dropped", 20 * 3600 + 1800, "20", 3, false},
      {"leaving at 19:30: the return at 22:30 is allowed", 19 * 3600 + 1800, "20", 3, true},
      {"a target hour of 23 drops every daily reminder", 12 * 3600, "23", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new world and an emptied folder, so reminders planned by one case cannot be
    // counted in the next.
    Reminders r(kMarch30 + c.leaveAt, 0, nullptr, std::string(", \"targetHour\": ") + c.targetHour);
    EXPECT_EQ(r.DueLocal("Daily").size(), c.daily);
    // Going to the background is what plans the return reminder, three hours after the time of
    // leaving.
    r.world->AppPause(true);
    r.world->Step();
    EXPECT_EQ(r.DueLocal("Back?").size(), c.returnKept ? 1u : 0u);
    if (!c.returnKept) {
      EXPECT_TRUE(engine::Log::Contains("Regist push deny. Out of sendable time"));
    }
    r.world->AppPause(false);
    r.world->Step();
  }
}

TEST(LocalPush, AReturnCancelsAndPlansAgainAndTheFileFollowsEveryStep) {
  Reminders r(kMarch30 + 15 * 3600);
  EXPECT_EQ(r.FileText(), r.notifications->Encode());
  r.world->AppPause(true);
  r.world->Step();
  // Left at 15:00, due at 18:00.
  EXPECT_EQ(r.DueLocal("Back?"), std::vector<std::string>{"2024-03-30 18:00:00"});
  EXPECT_EQ(r.FileText(), r.notifications->Encode());
  // Quitting from the background plans nothing more: once per stay.
  r.world->engine().PushEvent({engine::PlatformEvent::Kind::Quit});
  r.world->Step();
  EXPECT_EQ(r.DueLocal("Back?").size(), 1u);

  // The app comes back at 16:00, before the reminder is due, so the reminder is cancelled and not
  // delivered.
  r.clock->Advance(3600);
  r.world->AppPause(false);
  r.world->Step();
  EXPECT_TRUE(r.DueLocal("Back?").empty()) << "the return cancels it";
  // The return plans the daily reminders again; still three, so the old ones were replaced and not
  // added to.
  EXPECT_EQ(r.DueLocal("Daily").size(), 3u);
  EXPECT_EQ(r.FileText(), r.notifications->Encode());
  r.world->AppPause(true);
  r.world->Step();
  // The delay counts from the new time of leaving: 16:00 plus three hours.
  EXPECT_EQ(r.DueLocal("Back?"), std::vector<std::string>{"2024-03-30 19:00:00"}) << "a new stay plans again";
}

// A shrunk delay (the stand-ins' settings) brings the return reminder into
// the session: it arrives once, to the presenter, and leaves the list.
TEST(LocalPush, AShrunkReturnReminderArrivesOnceAtThePresenter) {
  // Records each toast's title, so a second arrival would show as a second entry. Declared before
  // the world, it outlives the services that point at it.
  struct Presenter : engine::ToastPresenter {
    std::vector<std::string> shown;
    void PresentToast(const engine::PendingNotification& n) override { shown.push_back(n.title); }
  } presenter;
  EngageWorld w;
  auto fake = std::make_unique<engine::FakeClock>(kMarch30 + 15 * 3600, 0);
  engine::FakeClock* clock = fake.get();
  w.world->engine().SetClock(std::move(fake));
  engine::EngageSettings settings;
  settings.notificationDelayScale = 1.0 / 3600;  // hours become seconds
  // Installed before the scene is loaded, so that LocalPush plans through the shrunk delay.
  auto& services = engine::EngageServices::InstallLocal(w.world->engine(), settings);
  services.SetToastPresenter(&presenter);
  w.Load(R"({"objects": [{"name": "LocalPush", "components": [{"type": "LocalPush", "returnTitle": "Back?"}]}]})");
  w.world->Step();
  w.world->AppPause(true);
  w.world->Step();
  clock->Advance(2);
  w.world->Step();
  // Two of the three seconds have passed, so nothing may arrive yet.
  EXPECT_TRUE(presenter.shown.empty());
  clock->Advance(2);  // 3 h shrunk to 3 s
  // The clock is now 4 s past the time of leaving. The second step gives a repeated arrival the
  // chance to show up.
  w.world->Step(2);
  EXPECT_EQ(presenter.shown, std::vector<std::string>{"Back?"});
  // Other reminders may remain in the list, so only the return title is looked for.
  for (const auto& p : services.notifications->pending()) EXPECT_NE(p.title, "Back?");
  services.SetToastPresenter(nullptr);
}

TEST(LocalPush, ACorruptFileIsMovedAsideAndTheListStartsEmpty) {
  const fs::path dir = TempDir("corrupt");
  fs::create_directories(dir);
  // JSON cut off in the middle, so it cannot be parsed. The file must be there before the world is
  // built, as the list is read from it.
  std::ofstream(dir / "notifications.json") << "{\"pending\": [{\"id\": \"x\"";
  EngageWorld w(dir.string());
  auto& n = *engine::EngageServices::Of(w.world->engine()).notifications;
  EXPECT_TRUE(n.pending().empty());
  EXPECT_TRUE(engine::Log::Contains("[ Notifications ] " + (dir / "notifications.json").string() + " is unusable"));
  bool asideKept = false;
  for (const auto& e : fs::directory_iterator(dir))
    asideKept |= e.path().filename().string().rfind("notifications.json.corrupt-", 0) == 0;
  EXPECT_TRUE(asideKept);
  // An empty notification is enough to show that the list takes entries again after the bad file.
  n.Schedule({});
  EXPECT_EQ(n.pending().size(), 1u);
  fs::remove_all(dir);
}

// ---- the games service -----------------------------------------------------------------

struct GamesFixture : EngageWorld {
  // Puts a scripted games service in place before the scene is loaded, so the sign-in that Socials
  // does at its start reaches it. `signInAnswer` decides how that sign-in ends.
  explicit GamesFixture(bool signInAnswer = true) {
    auto& services = *world->engine().Add(std::make_unique<engine::EngageServices>());
    // Shared with the engine's services, so the tests can read the reports and change the next
    // answer while Socials uses the same object.
    games = std::make_shared<engine::ScriptedGamesService>(world->engine());
    games->signInAnswer = signInAnswer;
    services.games = games;
    Load(R"({"objects": [{"name": "Socials", "components": [{"type": "Socials",
      "androidAchievement": [{"name": "spring", "id": "ACH_SPRING"},
                             {"name": "shots10", "id": "ACH_10", "value": 10, "groupID": 1},
                             {"name": "shots20", "id": "ACH_20", "value": 20, "groupID": 1},
                             {"name": "shots30", "id": "ACH_30", "value": 30, "groupID": 1}],
      "androidLeaderBoardId": [{"name": "stage", "id": "LB_STAGE"}],
      "iosAchievement": [{"name": "spring", "id": "IOS_SPRING"}]}]},
      {"name": "Button", "components": [{"type": "Button"}, {"type": "AchievementButton"}]}]})");
    // Two steps, since an answer comes a frame after the request: one for the start and one for
    // the sign-in's answer.
    world->Step(2);
    socials = Socials::Instance();
  }
  std::shared_ptr<engine::ScriptedGamesService> games;
  Socials* socials = nullptr;
};

TEST(Socials, StartSignsInAndLogsTheAnswer) {
  for (const bool answer : {true, false}) {
    SCOPED_TRACE(answer);
    GamesFixture f(answer);
    EXPECT_TRUE(f.games->activated);
    // One request whatever the answer: a failed sign-in is not tried again by itself.
    EXPECT_EQ(f.games->authenticateCalls, 1);
    EXPECT_TRUE(engine::Log::Contains("Socials Start"));
    EXPECT_EQ(CountLines(answer ? "[ Social ] Authenticated SUCCESS" : "[ Social ] Authenticated FAIL"), 1);
  }
}

TEST(Socials, SignedOutNothingIsReportedOrQueuedAndTheButtonStartsSignIn) {
  GamesFixture f(false);
  f.socials->ReportAchievement("spring", 100);
  f.socials->ReportLeaderBoard("stage", 12);
  f.world->engine().scene(0)->FindObject("Button")->GetComponent<engine::Button>()->Click();
  // The sign-in at the start is the first call and the click adds the second.
  EXPECT_EQ(f.games->authenticateCalls, 2) << "the button signs in instead";
  EXPECT_TRUE(f.games->shownScreens().empty());
  f.games->signInAnswer = true;
  f.socials->Authenticate();
  // Lets the sign-in's answer arrive. Reports kept from the signed-out time would be sent now, and
  // the empty lists show there were none.
  f.world->Step();
  EXPECT_TRUE(f.games->achievementReports.empty()) << "nothing was queued for later";
  EXPECT_TRUE(f.games->scoreReports.empty());

  f.socials->ShowLeaderBoard("all");
  EXPECT_EQ(f.games->shownScreens(), std::vector<std::string>{"leaderboards"});
}

TEST(Socials, ShowLeaderBoardAllOpensEvenSignedOut) {
  GamesFixture f(false);
  f.socials->ShowLeaderBoard("all");
  f.socials->ShowLeaderBoard("stage");
  EXPECT_EQ(f.games->shownScreens(), std::vector<std::string>{"leaderboards"});
  // "all" opens its screen without asking, while "stage" starts a sign-in and shows nothing. Hence
  // one screen, and two calls with the one made at the start.
  EXPECT_EQ(f.games->authenticateCalls, 2);
}

TEST(Socials, ReportsByNameInTheAndroidTableAndLogsTheAnswers) {
  GamesFixture f;
  f.socials->ReportAchievement("spring", 100);
  // A name missing from the table is logged and sends nothing, so one achievement report is
  // expected from two calls.
  f.socials->ReportAchievement("nothing", 100);
  f.socials->ReportLeaderBoard("stage", 31);
  f.world->Step();
  using Report = engine::ScriptedGamesService::Report;
  // "spring" is in both platform tables, and the id shows which one was used: ACH_SPRING and not
  // IOS_SPRING.
  EXPECT_EQ(f.games->achievementReports, (std::vector<Report>{{"ACH_SPRING", 100}}));
  EXPECT_EQ(f.games->scoreReports, (std::vector<Report>{{"LB_STAGE", 31}}));
  // The success lines come with the answers, which is why a step is taken before they are counted.
  EXPECT_EQ(CountLines("[ Social ] Report achievement SUCCESS"), 1);
  EXPECT_EQ(CountLines("[ Social ] Leaderboard report SUCCESS"), 1);
  EXPECT_TRUE(engine::Log::Contains("no achievement named \"nothing\""));
  f.socials->ShowAchievement();
  EXPECT_EQ(f.games->shownScreens(), std::vector<std::string>{"achievements"});
}

// Descending takes the thresholds at or below the value, so 20 unlocks 10 and 20. The other way
// takes those at or above it, 20 and 30. A threshold equal to the value counts both ways, and 5
// lies below them all.
TEST(Socials, AGroupReportUnlocksEveryThresholdMetBothWays) {
  const struct {
    bool descending;
    int value;
    std::vector<std::string> ids;
  } cases[] = {
      {true, 20, {"ACH_10", "ACH_20"}},
      {false, 20, {"ACH_20", "ACH_30"}},
      {true, 5, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.descending);
    GamesFixture f;
    f.socials->ReportAchievementGroup(1, c.value, c.descending);
    std::vector<std::string> ids;
    for (const auto& r : f.games->achievementReports) {
      ids.push_back(r.id);
      // The value chooses the entries but is not what is sent: each one is reported with 100.
      EXPECT_EQ(r.value, 100);
    }
    EXPECT_EQ(ids, c.ids);
  }
}

TEST(LocalGamesService, KeepsProgressInItsFileAndStartsOverFromACorruptOne) {
  const fs::path dir = TempDir("games");
  {
    // The inner scopes end each world before the next one opens the same folder.
    EngageWorld w(dir.string());
    auto& games = *engine::EngageServices::Of(w.world->engine()).games;
    bool answered = false;
    // The callback writes to a local variable, so the step that delivers the answer has to come
    // before the scope ends.
    games.Authenticate([&](bool ok) { answered = ok; });
    EXPECT_FALSE(answered) << "answers come on the main thread, a frame later";
    w.world->Step();
    EXPECT_TRUE(answered);
    games.ReportProgress("ACH_SPRING", 100, {});
    games.ReportProgress("ACH_SPRING", 40, {});  // never lower
  }
  {
    EngageWorld w(dir.string());
    auto& games = static_cast<engine::LocalGamesService&>(*engine::EngageServices::Of(w.world->engine()).games);
    // No Authenticate() is called in this world, so the signed-in state must have come from the
    // file.
    EXPECT_TRUE(games.IsAuthenticated());
    // Two reports of one id make one entry, and the lower 40 left its 100 alone.
    ASSERT_EQ(games.state().achievements.size(), 1u);
    EXPECT_EQ(games.state().achievements[0].progress, 100);
  }
  // Written after the second world has ended, so nothing saves over the cut-off text before the
  // third world reads it.
  std::ofstream(dir / "games_service.json") << "[1, 2";
  EngageWorld w(dir.string());
  auto& games = *engine::EngageServices::Of(w.world->engine()).games;
  // The stored sign-in is lost with the unusable file, so the player counts as signed out again.
  EXPECT_FALSE(games.IsAuthenticated());
  EXPECT_TRUE(engine::Log::Contains("[ GamesService ] " + (dir / "games_service.json").string() + " is unusable"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace Orvo::Encourage
