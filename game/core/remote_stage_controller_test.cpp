/*
 * Checks which stage order gets chosen and what that leaves in the prefs, the stage records and
 * the current remote id. The cases share three orders from ThreeOrders. Saved choices are written
 * to the prefs before Build, because the choice is made while the scene is built. The later tests
 * use RemoteLaunch, which adds a fake remote service and a config store to play through one launch
 * at a time.
 */
#include "game/core/remote_stage_controller.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/services/remote_settings_fake.h"
#include "game/core/core_test_scene.h"
#include "game/core/service_bridge.h"
#include "lib/remote/remote_config.h"

namespace quorl {
namespace {

using testing::CoreScene;
using testing::CoreSceneOptions;

// Three orders over stages A..E (groups 0..4): as authored, reversed, and a
// short one missing the last group.
CoreSceneOptions ThreeOrders(std::string version = "_v2") {
  CoreSceneOptions options;
  // The version is captured by value because the hook runs after this function has returned.
  options.remote = [version](std::vector<engine::SceneObject*>& g, RemoteStageController& r) {
    r.remoteVersion = version;
    // The ids 10, 20 and 30 differ from the positions 0, 1 and 2, so a mix-up of id and position
    // would show in the tests.
    r.remoteStageDesigns = {
        {10, {g[0], g[1], g[2], g[3], g[4]}}, {20, {g[4], g[3], g[2], g[1], g[0]}}, {30, {g[0], g[1], g[2], g[3]}}};
  };
  return options;
}

TEST(RemoteStageControllerTest, FirstLaunchWithoutRemoteValuesTakesDesignZero) {
  CoreScene s(ThreeOrders());
  s.Build();
  auto* remote = static_cast<RemoteStageController*>(s.stage);
  EXPECT_EQ(remote->currentRemoteStageDesignID, 10);
  // The prefs hold the position, 0, and not the design id, 10.
  EXPECT_EQ(engine::Prefs::GetInt("savedStageDesignID_v2", -1), 0);
  EXPECT_EQ(engine::Prefs::GetString("savedStageDesignRemoteId_v2"), "defaultStageDesign_v2");
  EXPECT_EQ(remote::RemoteId(), "defaultStageDesign_v2");
}

TEST(RemoteStageControllerTest, AStoredChoiceHoldsUntilTheVersionChanges) {
  CoreScene s(ThreeOrders());
  // Position 1 is the reversed order, whose id is 20.
  engine::Prefs::SetInt("savedStageDesignID_v2", 1);
  engine::Prefs::SetString("savedStageDesignRemoteId_v2", "variantB");
  engine::Prefs::SetInt("savedStageDesignID_v1", 0);  // an older generation's choice is ignored
  s.Build();
  auto* remote = static_cast<RemoteStageController*>(s.stage);
  EXPECT_EQ(remote->currentRemoteStageDesignID, 20);
  EXPECT_EQ(remote::RemoteId(), "variantB");
  // Reversed: the last authored group is stage 1.
  EXPECT_EQ(s.records[4]->id, 1);
  EXPECT_EQ(s.records[0]->id, 5);
  s.Tick();
  // Stage 1 of the reversed order is the group authored last, hence the name Stage5.
  EXPECT_TRUE(s.stage->StageElement(1)->activeSelf());
  EXPECT_EQ(s.stage->StageElement(1)->name(), "Stage5");
}

TEST(RemoteStageControllerTest, BadChoicesFallBackToDesignZero) {
  struct Case {
    const char* name;
    int stored;
  };
  // 7 and -1 fail the range check. 2 is a real position, but its order has four groups for five
  // stages and fails the length check.
  for (const Case c : {Case{"index past the designs", 7}, Case{"negative index", -1},
                       Case{"an order shorter than the stage list", 2}}) {
    SCOPED_TRACE(c.name);
    CoreScene s(ThreeOrders());
    engine::Prefs::SetInt("savedStageDesignID_v2", c.stored);
    // Cleared for each case, so a fallback line from an earlier case cannot satisfy the check.
    engine::Log::ClearLines();
    s.Build();
    auto* remote = static_cast<RemoteStageController*>(s.stage);
    EXPECT_EQ(remote->currentRemoteStageDesignID, 10);
    EXPECT_TRUE(engine::Log::Contains("using design 0"));
    // The bad stored position has been overwritten with the fallback.
    EXPECT_EQ(engine::Prefs::GetInt("savedStageDesignID_v2"), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.records[static_cast<size_t>(i)]->id, i + 1);
  }
}

TEST(RemoteStageControllerTest, RecordsOutsideTheChosenOrderGetIdZero) {
  CoreSceneOptions options = ThreeOrders();
  options.stageCount = 5;
  CoreScene s(options);
  // A sixth record only the stage list knows, with a stale authored id.
  auto stale = std::make_unique<Stage>();
  // 3 is also the id the third authored record receives, so without the clearing two records would
  // claim it.
  stale->id = 3;
  s.design.stages.push_back(stale.get());
  options.remote = nullptr;
  s.Build();
  EXPECT_EQ(stale->id, 0);
  EXPECT_EQ(s.design.Get(3), s.records[2].get()) << "the stale id no longer answers";
}

TEST(RemoteStageControllerTest, SwitchStageSwapsTwoGroups) {
  CoreScene s(ThreeOrders());
  s.Build();
  auto* remote = static_cast<RemoteStageController*>(s.stage);
  remote->switchDesignIndex = 0;
  remote->aName = "Stage1";
  remote->bName = "Stage2";
  remote->SwitchStage();
  // Stage1 and Stage2 were at positions 0 and 1; after the swap Stage2 comes first.
  EXPECT_EQ(remote->remoteStageDesigns[0].StageDesignGo[0]->name(), "Stage2");
}

// One launch with the real store: the previous launch's choice (if any) in
// the prefs, a fetch that completed before the scene, a store whose arrays
// hold "stageDesign" + version with order 10 as the default.
struct SavedChoice {
  // A negative index means that no earlier launch saved anything.
  int index = -1;
  std::string remoteId;
};

struct RemoteLaunch {
  using Saved = SavedChoice;
  CoreScene s;
  RemoteStageController* remote = nullptr;

  // The fetch, the saved choice and the store are all in place before s.Build, since the
  // controller reads them during that build. The saved choice goes under the _v2 keys whatever the
  // version, so a _v3 launch finds none under its own keys.
  RemoteLaunch(const char* fetched, const Saved& saved = {}, const std::string& version = "_v2")
      : s(ThreeOrders(version)) {
    auto& service = engine::FakeRemoteSettings::Install(s.engine);
    // A null document stands for a launch on which no fetch has completed.
    if (fetched) service.CompleteFetch(fetched);
    if (saved.index >= 0) {
      engine::Prefs::SetInt("savedStageDesignID_v2", saved.index);
      engine::Prefs::SetString("savedStageDesignRemoteId_v2", saved.remoteId);
    }
    engine::Scene* services = s.engine.CreateScene("services");
    services->BeginBuild();
    auto* store = services->CreateObject("RemoteConfig")->AddComponent<Orvo::Third::RemoteConfig>();
    store->intConfigs = {{"stageDesign_v2", 0, 10}, {"stageDesign_v3", 0, 10}};
    services->EndBuild();
    s.Build();
    remote = static_cast<RemoteStageController*>(s.stage);
  }
  // Reads back in the form the constructor takes, so one launch's result can be handed to the
  // next.
  Saved saved() const {
    return {engine::Prefs::GetInt("savedStageDesignID_v2", -1),
            engine::Prefs::GetString("savedStageDesignRemoteId_v2")};
  }
};

TEST(RemoteStageControllerTest, TheOrderChosenOnTheFirstLaunchStays) {
  RemoteLaunch::Saved saved;
  {
    // The inner block ends the first launch before the second begins; only the saved choice is
    // carried over.
    RemoteLaunch first(R"({"remoteId": "B", "stageDesign_v2": 20})");
    EXPECT_EQ(first.remote->currentRemoteStageDesignID, 20) << "the fetched order";
    EXPECT_EQ(remote::RemoteId(), "B");
    saved = first.saved();
  }
  // The saved position 1 wins over the newly fetched 10, because the prefs are looked at before
  // the remote values.
  RemoteLaunch second(R"({"remoteId": "A", "stageDesign_v2": 10})", saved);
  EXPECT_EQ(second.remote->currentRemoteStageDesignID, 20) << "a later document changes nothing";
  EXPECT_EQ(remote::RemoteId(), "B") << "the variant it came from stays pinned";
  saved = second.saved();

  // No choice is stored under the _v3 keys, so the fetched value counts again and order 10 is
  // taken.
  RemoteLaunch third(R"({"remoteId": "A", "stageDesign_v3": 10})", saved, "_v3");
  EXPECT_EQ(third.remote->currentRemoteStageDesignID, 10) << "a new remoteVersion chooses again";
  EXPECT_EQ(remote::RemoteId(), "A");
}

TEST(RemoteStageControllerTest, UnfetchedOrUnknownDesignIdsGiveTheDefaultOrOrderZero) {
  struct Case {
    const char* name;
    const char* fetched;
    int design;
    const char* remoteId;
  };
  const Case cases[] = {
      {"no fetch yet: the store's default", nullptr, 10, "defaultStageDesign_v2"},
      {"a fetch without the key: its zero matches no order", R"({"remoteId": "Z"})", 10, "Z"},
      {"an id no order carries", R"({"remoteId": "Q", "stageDesign_v2": 99})", 10, "Q"},
  };
  // All the cases end in order 10, by different routes: the default 10 is found at position 0,
  // while 0 and 99 match no id and fall back to it. The remote id tells a default from a fetched
  // document.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoteLaunch launch(c.fetched);
    EXPECT_EQ(launch.remote->currentRemoteStageDesignID, c.design);
    EXPECT_EQ(remote::RemoteId(), c.remoteId);
  }
}

}  // namespace
}  // namespace quorl
