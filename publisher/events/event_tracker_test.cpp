// Event tracking and ad revenue, as they land in events.jsonl.
#include "publisher/events/event_tracker.h"

#include <gtest/gtest.h>

#include "publisher/core/sdk_test_world.h"
#include "publisher/events/attribution_ad_data_sender.h"

namespace Pellam {
namespace {

using engine::AdEvent;
using engine::AdFormat;
using testing::SdkWorld;

// Counts lines, not occurrences. Fragments should include the closing quote of a name, or "RV_1"
// would also match "RV_10".
size_t CountEvents(SdkWorld& sdk, const std::string& fragment) {
  size_t n = 0;
  for (const auto& line : sdk.services().events->Lines())
    if (line.find(fragment) != std::string::npos) ++n;
  return n;
}

TEST(EventTracker, Stage20IsSentEvenBeforeTheTrackerIsInitialised) {
  SdkWorld sdk;
  // Start() leaves the SDK waiting for mediation, so the tracker is registered but still closed
  // for the first half of the test.
  sdk.Start();
  ASSERT_EQ(EventTracker::_eventTrackers().size(), 1u);
  EXPECT_EQ(SdkWorld::CountLines("The SDK has no analytics tracker in this build"), 1);
  EventTracker::ClearStage(20, "TWENTY");
  EventTracker::TryStage(21, "NEXT");
  EXPECT_EQ(CountEvents(sdk, R"("name":"Stage20","parameters":{})"), 1u);
  EXPECT_EQ(CountEvents(sdk, R"("name":"Clear")"), 0u);
  EXPECT_EQ(CountEvents(sdk, R"("name":"Try")"), 0u);
  // One warning comes from ClearStage() and one from TryStage(); the "Stage20" marker went out
  // before its warning.
  EXPECT_EQ(SdkWorld::CountLines("Event Tracker is NOT initialized!"), 2);

  sdk.CompleteMediation();  // the tracker initialises with the SDK
  EXPECT_EQ(SdkWorld::CountLines("Initialize Event Tracker"), 1);
  EXPECT_TRUE(EventTracker::_eventTrackers()[0]->IsInitialized());
  EventTracker::TryStage(3, "CAT");
  EventTracker::ClearStage(10, "TEN");
  // The order is checked from the end of the log, because earlier lines may belong to the
  // start-up: "Try", then "Stage10", then "Clear".
  const auto lines = sdk.services().events->Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_NE(lines[lines.size() - 3].find(R"("name":"Try","parameters":{"stageName":"CAT","stageNum":3})"),
            std::string::npos);
  EXPECT_NE(lines[lines.size() - 2].find(R"("name":"Stage10")"), std::string::npos);
  EXPECT_NE(lines[lines.size() - 1].find(R"("name":"Clear","parameters":{"stageName":"TEN","stageNum":10})"),
            std::string::npos);
  // Called on the tracker itself, past the registry, to reach the branch for a repeated
  // initialisation.
  EventTracker::_eventTrackers()[0]->Initialize();
  EXPECT_EQ(SdkWorld::CountLines("Event Tracker is already initialized!"), 1);
}

TEST(EventTracker, CustomEventsLogTheirKeysButNotTheirValues) {
  SdkWorld sdk;
  sdk.StartAndInitialize();
  EventTracker::LogCustomEvent("purchase", {{"item", "rayGun"}, {"player", "secret-player-9"}});
  EventTracker::LogEvent("empty", {});
  // The values do reach the event record; only the log must leave them out, as the last check of
  // this test shows.
  EXPECT_EQ(CountEvents(sdk, R"("name":"purchase","parameters":{"item":"rayGun","player":"secret-player-9"})"), 1u);
  EXPECT_EQ(CountEvents(sdk, R"("name":"empty")"), 0u);
  EXPECT_EQ(SdkWorld::CountLines("empty is logged without any parameters"), 1);
  EXPECT_EQ(SdkWorld::CountLines("Event: purchase\nitem : (value not logged)\nplayer : (value not logged)"), 1);
  EXPECT_EQ(SdkWorld::CountLines("secret-player-9"), 0);
}

TEST(AttributionAdDataSender, MarksTheFifthAndTenthReportOfEachFullscreenTypeOnce) {
  SdkWorld sdk;
  sdk.StartAndInitialize();
  // Eleven rounds go one past the last milestone, which shows that reports after the tenth add no
  // further mark.
  for (int i = 0; i < 11; ++i) {
    sdk.network->Deliver(AdEvent::Kind::RevenuePaid, AdFormat::Rewarded, {"", "", "Net", "rv-place", 0.02});
    sdk.network->Deliver(AdEvent::Kind::RevenuePaid, AdFormat::Banner, {"", "", "Net", "bn-place", 0.001});
  }
  // Five interstitial reports are just enough for "IS_5".
  for (int i = 0; i < 5; ++i)
    sdk.network->Deliver(AdEvent::Kind::RevenuePaid, AdFormat::Interstitial, {"", "", "Net", "is-place", 0.01});
  // Deliver() alone changes no count: the reports wait for the dispatcher, which runs in the
  // Step() below.
  EXPECT_EQ(AttributionAdDataSender::RV_COUNT(), 0) << "counted on the main thread, in the next frame";
  sdk.Step();
  EXPECT_EQ(AttributionAdDataSender::RV_COUNT(), 11);
  EXPECT_EQ(AttributionAdDataSender::IS_COUNT(), 5);
  EXPECT_EQ(CountEvents(sdk, R"("name":"RV_5")"), 1u);
  EXPECT_EQ(CountEvents(sdk, R"("name":"RV_10")"), 1u);
  EXPECT_EQ(CountEvents(sdk, R"("name":"RV_11")"), 0u);
  EXPECT_EQ(CountEvents(sdk, R"("name":"IS_5")"), 1u);
  // 11 rewarded, 11 banner and 5 interstitial reports make 27: banners are forwarded too, though
  // they count towards no milestone.
  EXPECT_EQ(CountEvents(sdk, R"("name":"adRevenue")"), 27u);
  EXPECT_EQ(
      CountEvents(
          sdk,
          R"("adPlatform":"ScriptedNetwork","currency":"USD","revenue":0.02,"adUnitId":"","networkName":"Net","placement":"rv-place","adType":"REWARDED")"),
      11u);
}

}  // namespace
}  // namespace Pellam
