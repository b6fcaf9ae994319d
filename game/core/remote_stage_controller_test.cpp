#include "game/core/remote_stage_controller.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "game/core/core_test_scene.h"
#include "game/core/service_bridge.h"

namespace quorl {
namespace {

using testing::CoreScene;
using testing::CoreSceneOptions;

// Three orders over stages A..E (groups 0..4): as authored, reversed, and a
// short one missing the last group.
CoreSceneOptions ThreeOrders() {
  CoreSceneOptions options;
  options.remote = [](std::vector<engine::SceneObject*>& g, RemoteStageController& r) {
    r.remoteVersion = "_v2";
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
  EXPECT_EQ(engine::Prefs::GetInt("savedStageDesignID_v2", -1), 0);
  EXPECT_EQ(engine::Prefs::GetString("savedStageDesignRemoteId_v2"), "defaultStageDesign_v2");
  EXPECT_EQ(remote::RemoteId(), "defaultStageDesign_v2");
}

TEST(RemoteStageControllerTest, AStoredChoiceHoldsUntilTheVersionChanges) {
  CoreScene s(ThreeOrders());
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
  EXPECT_TRUE(s.stage->StageElement(1)->activeSelf());
  EXPECT_EQ(s.stage->StageElement(1)->name(), "Stage5");
}

TEST(RemoteStageControllerTest, BadChoicesFallBackToDesignZero) {
  struct Case {
    const char* name;
    int stored;
  };
  for (const Case c : {Case{"index past the designs", 7}, Case{"negative index", -1},
                       Case{"an order shorter than the stage list", 2}}) {
    SCOPED_TRACE(c.name);
    CoreScene s(ThreeOrders());
    engine::Prefs::SetInt("savedStageDesignID_v2", c.stored);
    engine::Log::ClearLines();
    s.Build();
    auto* remote = static_cast<RemoteStageController*>(s.stage);
    EXPECT_EQ(remote->currentRemoteStageDesignID, 10);
    EXPECT_TRUE(engine::Log::Contains("using design 0"));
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
  EXPECT_EQ(remote->remoteStageDesigns[0].StageDesignGo[0]->name(), "Stage2");
}

}  // namespace
}  // namespace quorl
