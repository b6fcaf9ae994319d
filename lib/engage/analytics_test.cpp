// The analytics facades write to the engine's measurement outlet.
#include "lib/engage/analytics.h"

#include <gtest/gtest.h>

#include "engine/services/sdk_services.h"
#include "engine/testing/world.h"

namespace Orvo {
namespace {

// Both facades write to one log in call order, which is why the lines can be checked by index.
TEST(AnalyticsFacades, WriteTheirEventsToEventsJsonl) {
  engine::testing::World world;
  world.scene();
  auto& services = engine::SdkServices::InstallLocal(world.engine());
  Analysis::Analytics* analytics = Analysis::Analytics::Instance();
  ASSERT_NE(analytics, nullptr);
  EXPECT_TRUE(analytics->IsInitialized());
  analytics->LogEvent("exitBulletNum", 3);
  Third::AppEventsManager* appEvents = Third::AppEventsManager::Instance();
  appEvents->LogEvent("Launch", 1);
  appEvents->LogEvent("clearStage", {{"StageId", int64_t{4}}, {"StageName", std::string("CAT")}});
  const auto lines = services.events->Lines();
  // Stops the test on a wrong count, because the checks below read up to lines[2].
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find(R"("service":"analytics","name":"exitBulletNum","parameters":{"value":3})"),
            std::string::npos);
  EXPECT_NE(lines[1].find(R"("service":"social","name":"Launch","parameters":{"value":1})"), std::string::npos);
  EXPECT_NE(lines[2].find(R"("name":"clearStage","parameters":{"StageId":4,"StageName":"CAT"})"), std::string::npos);
  // LogEvent does not look at IsInitialized(), so both social events were written although this is
  // still false.
  EXPECT_FALSE(appEvents->IsInitialized()) << "the social SDK has not started";
}

// Clearing the public logger takes away the one attached at creation. LogEvent then returns at its
// null check and IsInitialized() answers false without asking the service.
TEST(AnalyticsFacades, WithoutALoggerNothingHappensAndItNeverReadsInitialised) {
  engine::testing::World world;
  world.scene();
  auto& services = engine::SdkServices::InstallLocal(world.engine());
  Analysis::Analytics* analytics = Analysis::Analytics::Instance();
  analytics->logger = nullptr;
  analytics->LogEvent("tryStage", 1);
  EXPECT_FALSE(analytics->IsInitialized());
  EXPECT_TRUE(services.events->Lines().empty());
}

// Passing false means hidden. The hold is keyed by the instance, so the same object has to take it
// and release it for the scale to go from 1 to 0 and back.
TEST(AnalyticsFacades, AHiddenGameHoldsGameTimeUntilShown) {
  engine::testing::World world;
  world.scene();
  Third::AppEventsManager* appEvents = Third::AppEventsManager::Instance();
  appEvents->OnHideGame(false);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  appEvents->OnHideGame(true);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

}  // namespace
}  // namespace Orvo
