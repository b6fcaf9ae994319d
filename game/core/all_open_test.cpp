// The testers' keys to every stage and rifle, in each build, with the
// shipped design data.
#include "game/core/all_open.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "engine/testing/world.h"
#include "game/core/register.h"
#include "game/core/rifle.h"
#include "game/core/stage.h"
#include "lib/test/build_env.h"

namespace quorl {
namespace {

using Orvo::Test::BuildEnv;

// One scene holds all three openers, so the build environment alone decides which of them act.
constexpr const char* kOpeners = R"({"objects": [
  {"name": "AllStageOpen", "components": [{"type": "AllStageOpen", "stageDesign": "asset:design/stage_design"}]},
  {"name": "InternalAllStageOpen",
   "components": [{"type": "InternalAllStageOpen", "stageDesign": "asset:design/stage_design"}]},
  {"name": "AllGunOpen", "components": [{"type": "AllGunOpen", "rifleDesign": "asset:design/rifle_design"}]}
]})";

// Loads the openers under a given build environment, runs one frame and reads the design counts
// from the same assets the openers use, so the expected numbers follow the data.
struct Rig {
  // Options() runs while world is being initialised and fills registry, so registry must stay
  // declared before world.
  explicit Rig(BuildEnv env) : world(Options()) {
    // Set before the scene loads, so the openers are created under the wanted environment.
    Orvo::Test::testing::OverrideBuildEnv(world.engine(), env);
    world.LoadScene(kOpeners);
    world.Step(1);
    auto& assets = *world.engine().Get<engine::Assets>();
    stages = assets.Record<StageDesign>("asset:design/stage_design")->Count();
    rifles = assets.Record<RifleDesign>("asset:design/rifle_design")->Count();
  }
  engine::testing::WorldOptions Options() {
    RegisterCoreComponents(registry);
    engine::testing::WorldOptions o;
    o.registry = &registry;
    o.assetsDir = QUORL_SOURCE_DIR "/assets";
    return o;
  }
  // Counts the keys that exist, whatever their value, while Cleared counts the flags that read
  // true.
  static int Owned(int from, int to) {
    int n = 0;
    for (int i = from; i <= to; ++i) n += engine::Prefs::HasKey("ownRifle" + std::to_string(i));
    return n;
  }
  static int Cleared(int from, int to) {
    int n = 0;
    for (int i = from; i <= to; ++i) n += engine::Prefs::GetBool("clearStage" + std::to_string(i));
    return n;
  }
  engine::ComponentRegistry registry;
  engine::testing::World world;
  int stages = 0;
  int rifles = 0;
};

TEST(AllOpenTest, ProductionOpensNothingAndDropsTheEditorOpener) {
  Rig r(BuildEnv::production);
  EXPECT_EQ(engine::Scene::FindIncludingInactive("AllStageOpen"), nullptr) << "gone after frame 1";
  // The range goes one past each end, from 0 to count + 1, so a key written just outside the valid
  // ids is caught too.
  EXPECT_EQ(Rig::Owned(0, r.rifles + 1), 0);
  EXPECT_EQ(Rig::Cleared(0, r.stages + 1), 0);
  EXPECT_FALSE(engine::Prefs::HasKey("challengeStage"));
}

TEST(AllOpenTest, AnInternalBuildOwnsEveryRifleAndClearsEveryStage) {
  Rig r(BuildEnv::internal);
  // Pins the shipped count, which is what makes ownRifle23 below the first id past the end.
  ASSERT_EQ(r.rifles, 22);
  EXPECT_EQ(Rig::Owned(1, r.rifles), r.rifles) << "ownRifle1 ... ownRifle22";
  EXPECT_FALSE(engine::Prefs::HasKey("ownRifle0"));
  EXPECT_FALSE(engine::Prefs::HasKey("ownRifle23"));
  EXPECT_EQ(Rig::Cleared(1, r.stages), r.stages);
  EXPECT_FALSE(engine::Prefs::HasKey("clearStage0"));
  EXPECT_FALSE(engine::Prefs::HasKey("clearStage" + std::to_string(r.stages + 1)));
  EXPECT_EQ(engine::Prefs::GetInt("challengeStage"), r.stages);
  EXPECT_EQ(engine::Scene::FindIncludingInactive("AllStageOpen"), nullptr) << "the editor's opener is not internal";
}

TEST(AllOpenTest, TheEditorKeepsItsOpener) {
  Rig r(BuildEnv::editor);
  // The same object is gone in the other two builds, so its presence here shows that the editor
  // does not drop it.
  EXPECT_NE(engine::Scene::FindIncludingInactive("AllStageOpen"), nullptr);
  EXPECT_EQ(Rig::Cleared(1, r.stages), r.stages);
}

}  // namespace
}  // namespace quorl
