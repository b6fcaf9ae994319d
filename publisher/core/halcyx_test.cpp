// The SDK's start-up, settings, logger and privacy, driven through the real
// engine loop with the scripted ad network.
#include "publisher/core/halcyx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/prefs/prefs.h"
#include "publisher/ads/ads_manager.h"
#include "publisher/core/access_data.h"
#include "publisher/core/halcyx_logger.h"
#include "publisher/core/halcyx_settings.h"
#include "publisher/core/keys.h"
#include "publisher/core/privacy.h"
#include "publisher/core/sdk_test_world.h"

namespace Pellam {
namespace {

using testing::SdkWorld;
using testing::SdkWorldOptions;
using testing::SettingsJson;

// Follows one full start-up with the default test settings and checks it from three sides: the
// status, the log and the recorded service events.
TEST(HalcyxStartUp, RunsEveryStepInOrderAndFiresOnHalcyxInitializedOnce) {
  SdkWorld sdk;
  int fired = 0;
  Halcyx::AddOnHalcyxInitialized([&] { ++fired; });
  sdk.Start();
  EXPECT_EQ(Halcyx::initializationStatus(), InitializationStatus::Initializing);
  EXPECT_EQ(sdk.network->CountCalls("Initialize " + Keys::HALCYX_MEDIATION_KEY), 1u);
  // At this point mediation has been asked to start but has not reported back, and privacy runs in
  // its listener.
  EXPECT_EQ(sdk.network->CountCalls("SetDoNotSell"), 0u) << "privacy waits for the mediation SDK";

  sdk.CompleteMediation();
  EXPECT_TRUE(Halcyx::isInitialized());
  EXPECT_EQ(fired, 1);

  // The log shows the order: mediation, (privacy on the worker), social,
  // attribution, ad manager, Initialized.
  const char* order[] = {"Initializing the mediation SDK", "[HALCYX][DEBUG] Privacy string: 1YYN",
                         "Initializing the social SDK",    "Initializing the attribution SDK",
                         "Preparing Ads Manager",          "Initializing AdsManager..",
                         "Halcyx SDK v3.1.2 initialized"};
  // Each line must come after the one before it, so starting at -1 lets the first line sit at
  // index 0.
  int last = -1;
  for (const char* line : order) {
    SCOPED_TRACE(line);
    const int at = SdkWorld::LineIndex(line);
    EXPECT_GT(at, last);
    last = at;
  }
  // The events: privacy's limited data use, then social, then attribution.
  const auto events = sdk.services().events->Lines();
  // ASSERT, not EXPECT: the checks below index up to events[3] and must not run on a shorter list.
  ASSERT_GE(events.size(), 4u);
  EXPECT_NE(events[0].find(R"("name":"dataProcessingOptions","parameters":{"options":"LDU")"), std::string::npos);
  EXPECT_NE(events[1].find(R"("service":"social","name":"initialize")"), std::string::npos);
  EXPECT_NE(events[2].find(R"("service":"attribution","name":"initialize")"), std::string::npos);
  EXPECT_NE(events[3].find(R"("name":"registerAdNetwork")"), std::string::npos);
  EXPECT_NE(engine::Scene::FindIncludingInactive("PellamAttribution"), nullptr);

  // Revenue hooks are in place: a paid interstitial reaches attribution.
  sdk.network->Deliver(engine::AdEvent::Kind::RevenuePaid, engine::AdFormat::Interstitial, {"", "", "Net", "p", 0.5});
  // The SDK handles service events on the main thread, so the loop has to step before the revenue
  // event can be checked.
  sdk.Step();
  EXPECT_NE(sdk.services().events->Lines().back().find(R"("name":"adRevenue")"), std::string::npos);

  // A second report of the mediation SDK changes nothing.
  sdk.CompleteMediation();
  // Gives any step queued by the second report time to run; `fired` would then become 2 or the
  // warning would appear.
  sdk.Step(3);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(SdkWorld::CountLines("Halcyx is already initialized or initializing!"), 0);
}

// Covers the two refusals. In the first case the launch has started the SDK and the single manual
// call is turned away by Initialize(). In the second the first call starts it and the second meets
// the status guard in InitializeImpl. Both end with one warning and one mediation start.
TEST(HalcyxStartUp, InitializeIsRefusedWhileLaunchStartsItOrWhileItRuns) {
  struct Case {
    const char* name;
    bool initializeOnLaunch;
    int manualCalls;
    const char* warning;
  };
  const Case cases[] = {
      {"launch starts it", true, 1, "initializeOnLaunch is true. Please do not call Initialize() manually."},
      {"called twice", false, 2, "Halcyx is already initialized or initializing!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SdkWorldOptions o;
    o.documents = {{"design/HalcyxSettings.json", SettingsJson("", std::string("\"initializeOnLaunch\": ") +
                                                                       (c.initializeOnLaunch ? "true" : "false"))}};
    SdkWorld sdk(o);
    sdk.Start();
    for (int i = 0; i < c.manualCalls; ++i) Halcyx::Initialize();
    EXPECT_EQ(SdkWorld::CountLines(std::string("[HALCYX][WARN] ") + c.warning), 1);
    EXPECT_EQ(sdk.network->CountCalls("Initialize "), 1u) << "mediation starts once";
  }
}

// Checks either side of the 1.5 second delay: nothing after 1.2 seconds, started by 1.7. The
// margins leave room for the length of a frame.
TEST(HalcyxStartUp, WaitsTheInitializationDelayInGameTime) {
  SdkWorldOptions o;
  o.documents = {{"design/HalcyxSettings.json", SettingsJson("", R"("initializationDelay": 1.5)")}};
  SdkWorld sdk(o);
  sdk.Start();
  sdk.StepSeconds(1.2f);
  EXPECT_EQ(sdk.network->CountCalls("Initialize "), 0u);
  sdk.StepSeconds(0.5f);
  EXPECT_EQ(sdk.network->CountCalls("Initialize "), 1u);
}

// Writes one line of each kind at each level and counts what arrives. The expected table is a
// staircase: each level adds one more kind to those of the level below.
TEST(HalcyxLogger, WritesOnlyTheLevelsTheSettingsReach) {
  struct Case {
    LogLevel level;
    std::vector<bool> written;  // error, warn, info, debug
  };
  const Case cases[] = {
      {LogLevel::None, {false, false, false, false}},  {LogLevel::Error, {true, false, false, false}},
      {LogLevel::Warning, {true, true, false, false}}, {LogLevel::Info, {true, true, true, false}},
      {LogLevel::Debug, {true, true, true, true}},
  };
  SdkWorld sdk;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.level));
    // Changes the live settings object, which works without a restart because the logger asks for
    // the level on each call.
    HalcyxSettings::Instance()->SetLogLevel(c.level);
    EXPECT_EQ(HalcyxSettings::Instance()->GetLogLevel(), c.level);
    // Each case writes the same four texts, so lines left from the one before would spoil the
    // counts.
    engine::Log::ClearLines();
    HalcyxLogger::Error("e-line");
    HalcyxLogger::Warn("w-line");
    HalcyxLogger::Info("i-line");
    HalcyxLogger::Debug("d-line");
    EXPECT_EQ(SdkWorld::CountLines("[HALCYX][ERROR] e-line"), c.written[0] ? 1 : 0);
    EXPECT_EQ(SdkWorld::CountLines("[HALCYX][WARN] w-line"), c.written[1] ? 1 : 0);
    EXPECT_EQ(SdkWorld::CountLines("[HALCYX][INFO] i-line"), c.written[2] ? 1 : 0);
    EXPECT_EQ(SdkWorld::CountLines("[HALCYX][DEBUG] d-line"), c.written[3] ? 1 : 0);
  }
}

// Compares the two outcomes of the privacy step: the start-up passes status 0, which gives no
// consent here, and the second half passes 4, which gives it. The third character of the string
// moves together with the do-not-sell flag: Y with true, N with false.
TEST(HalcyxPrivacy, DesktopSignalsDoNotSellWith1YYNAndConsentGives1YNN) {
  SdkWorld sdk;
  sdk.StartAndInitialize();
  EXPECT_EQ(Privacy::CCPA_STRING(), "1YYN");
  EXPECT_FALSE(Privacy::HAS_ATT_CONSENT());
  EXPECT_EQ(AdsManager::US_PRIVACY_STRING(), "1YYN");
  // Compares the whole list, so the order counts as well: the listener is cleared and set first,
  // and the three privacy flags follow once mediation reports back.
  EXPECT_EQ(sdk.network->CallsStartingWith("Set"),
            (std::vector<std::string>{"SetInitializedListener null", "SetInitializedListener",
                                      "SetHasUserConsent false", "SetDoNotSell true", "SetIsAgeRestrictedUser false"}));

  // Without this the second list would still hold the calls of the start-up.
  sdk.network->ClearCalls();
  Privacy::PrepareSettings(4);
  EXPECT_EQ(Privacy::CCPA_STRING(), "1YNN");
  EXPECT_TRUE(Privacy::HAS_ATT_CONSENT());
  EXPECT_EQ(sdk.network->CallsStartingWith("Set"),
            (std::vector<std::string>{"SetHasUserConsent true", "SetDoNotSell false", "SetIsAgeRestrictedUser false"}));
  // With consent the limited data use option from the start-up is replaced by an empty one.
  EXPECT_NE(sdk.services().events->Lines().back().find(R"("options":"")"), std::string::npos);
}

// The values are written after a first read has returned the defaults, so a cached answer would
// make the second pair of checks fail.
TEST(HalcyxPrivacy, ReadsTheConsentStorageAfresh) {
  SdkWorld sdk;
  // The cast is unchecked and relies on the test world using the in-memory store.
  auto* consent = static_cast<engine::MemoryConsentStore*>(sdk.services().consent.get());
  EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), 0);
  EXPECT_EQ(Privacy::TCString(), "");
  consent->SetInt("IABTCF_gdprApplies", 1);
  consent->SetString("IABTCF_TCString", "CPxyz");
  EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), 1);
  EXPECT_EQ(Privacy::TCString(), "CPxyz");
}

// Runs the lookup over documents with no, one or several records. `searchedAll` is false just for
// two records in the usual file: that search is not empty, so it does not widen. The same record
// under another file name is still found, and then the SDK has its settings.
TEST(HalcyxSettingsLookup, NoneOrSeveralLeaveTheSdkStoppedWithOneErrorLine) {
  const std::string one = SettingsJson();
  const std::string two = R"({"type": "HalcyxSettings", "records": [{}, {}]})";
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> documents;
    bool starts;
    bool searchedAll;
  };
  const Case cases[] = {
      {"missing", {}, false, true},
      {"two records", {{"design/HalcyxSettings.json", two}}, false, false},
      {"two files elsewhere", {{"design/a.json", one}, {"design/b.json", one}}, false, true},
      {"one elsewhere", {{"design/sdk.json", one}}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SdkWorldOptions o;
    o.documents = c.documents;
    SdkWorld sdk(o);
    sdk.Start();
    HalcyxLogger::Warn("a warning");  // no settings: the logger falls back to Error
    HalcyxLogger::Error("an error");
    const bool found = HalcyxSettings::Instance() != nullptr;
    EXPECT_EQ(found, c.starts);
    EXPECT_EQ(SdkWorld::CountLines("NOT found, search all"), c.searchedAll ? 1 : 0);
    // By now the launch, the logger and the direct call have all asked for the settings, so a
    // count of 1 also shows that the failed lookup is remembered.
    EXPECT_EQ(
        SdkWorld::CountLines("Found 0 or multiple HalcyxSettingss in Resources folder. There should only be one."),
        c.starts ? 0 : 1);
    EXPECT_EQ(SdkWorld::CountLines("[HALCYX][ERROR] an error"), 1);
    // The remaining checks describe an SDK that has no settings.
    if (c.starts) continue;
    EXPECT_EQ(SdkWorld::CountLines("a warning"), 0);
    // Tries what could still start it: a manual call, a completion report from the network and 200
    // steps of the loop.
    Halcyx::Initialize();
    sdk.network->CompleteInitialization();
    sdk.Step(200);
    EXPECT_EQ(Halcyx::initializationStatus(), InitializationStatus::NotInitialized);
    EXPECT_EQ(sdk.network->CountCalls("Initialize "), 0u);
    EXPECT_EQ(sdk.network->CountCalls("LoadAd"), 0u);
    EXPECT_FALSE(AdsManager::ShowInterstitial());
  }
}

// Runs a session with a known player id and known keys, then searches the log and the event file
// for them. The id itself is kept in the prefs and given to mediation; it is only those two files
// that must not contain it.
TEST(HalcyxUserId, IsStoredAndPassedOnButNeverLoggedOrWrittenInTheClear) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "quorl-halcyx-secrets";
  // Clears what an interrupted run may have left, since old text in these files would confuse the
  // searches below.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string logFile = (dir / "quorl.log").string();
  engine::Log::SetFile(logFile);
  {
    SdkWorldOptions o;
    o.dataDir = dir.string();
    o.documents = {
        {"design/HalcyxSettings.json",
         SettingsJson(R"("AOS_AudioAdApiKey": "audio-secret-key-123", "showAudioAdAfterInterstitial": false)")}};
    SdkWorld sdk(o);
    sdk.StartAndInitialize();
    // The empty id comes first: it must give the one warning and leave the stored id to the call
    // after it.
    Halcyx::SetUserId("");
    Halcyx::SetUserId("player-4242");
    EXPECT_EQ(engine::Prefs::GetString("HalcyxUserId"), "player-4242");
    EXPECT_EQ(sdk.network->CountCalls("SetUserId player-4242"), 1u);
    EXPECT_EQ(SdkWorld::CountLines("[HALCYX][WARN] User ID is null or empty!"), 1);
    // The id has 11 characters, so two are shown and nine stars follow.
    EXPECT_EQ(SdkWorld::CountLines("User ID is set to pl*********"), 1);
    sdk.StepSeconds(10);  // every ad type and the audio ad are created
    AdsManager::DisableAdType(AdType::All);
    EXPECT_FALSE(AdsManager::IsInterstitialReady());
    AdsManager::ShowAudioAd();
    sdk.Step();
  }
  engine::Log::SetFile("");
  // Reads a whole file into a string. A file that cannot be opened gives an empty one, which the
  // two positive checks below would catch.
  auto read = [](const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  const std::string log = read(logFile);
  const std::string events = read(dir / "events.jsonl");
  // Shows that both files were really written; on empty text the searches for secrets would pass
  // without proving anything.
  EXPECT_NE(log.find("User ID is set to"), std::string::npos);
  EXPECT_NE(events.find("attribution"), std::string::npos);
  // Searches for the full text of each value, so the masked id in the log does not count as a
  // match.
  for (const std::string& secret :
       {std::string("player-4242"), Keys::HALCYX_MEDIATION_KEY, Keys::HALCYX_ATTRIBUTION_API_KEY,
        Keys::HALCYX_ATTRIBUTION_SECRET_KEY, std::string("audio-secret-key-123")}) {
    SCOPED_TRACE(secret);
    EXPECT_EQ(log.find(secret), std::string::npos);
    EXPECT_EQ(events.find(secret), std::string::npos);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace Pellam

namespace Pellam {
namespace {

// Passes the platform in through AppInfo, so one build covers all three. Android and iPhone each
// get their own set-up, while Desktop logs the failure and ends up with platform 1 and the test
// id.
TEST(AccessData, BackupSetUpsPerPlatformAndTheTestSetUpOtherwise) {
  testing::SdkWorld sdk;
  struct Case {
    engine::RuntimePlatform platform;
    int expectedPlatform;
    const char* logged;
    const char* interstitial;
  };
  const Case cases[] = {
      {engine::RuntimePlatform::Android, 1, "BackupSetup for MW - Android", "00000000000000a1"},
      {engine::RuntimePlatform::IPhone, 2, "BackupSetup for MW - IPhonePlayer", "00000000000000b2"},
      {engine::RuntimePlatform::Desktop, 1, "BackupSetup failed", "InterstitialAdUnitID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    // The Desktop text and the two others are counted per case, so each case starts with an empty
    // log.
    engine::Log::ClearLines();
    engine::AppInfo app;
    app.platform = c.platform;
    const AccessData d = AccessData::BackupSetup(app);
    EXPECT_EQ(d.Platform, c.expectedPlatform);
    EXPECT_EQ(d.InterstitialInterval, 30);
    // Accepts the expected id in either field, as the set-ups do not all hold it in the same one.
    EXPECT_TRUE(d.InterstitialAdUnitId == c.interstitial || d.BannerAdUnitId == c.interstitial);
    EXPECT_EQ(testing::SdkWorld::CountLines(c.logged), 1);
  }
  // Asks for the test set-up directly. For the key and the store id just the lengths are checked,
  // so their text may change as long as the length stays.
  const AccessData test = AccessData::TestSetup(engine::AppInfo{});
  EXPECT_EQ(test.BundleId, "com.orvo.quorl");
  EXPECT_EQ(test.AudioAdKey.size(), 36u);
  EXPECT_EQ(test.StoreId.size(), 10u);
  EXPECT_TRUE(test.BillboardAdSandboxMode);
}

}  // namespace
}  // namespace Pellam
