// The build switches through the real loop, in each of the three builds.
#include "lib/test/build_switches.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "engine/ui/register.h"
#include "lib/test/build_env.h"

namespace Orvo::Test {
namespace {

using engine::testing::World;

// The smallest possible test function. Its counter is static, so it adds up the runs of every
// instance and outlives a Rig; a test has to reset it before counting.
class CountingFunction : public engine::Component, public ITestFunctionExecutable {
 public:
  static inline int runs = 0;
  void OnTestExecution() override { ++runs; }
  static void Describe(engine::Fields<CountingFunction>&) {}
};

struct Rig {
  // The override is set before any scene is loaded, because the components ask for the environment
  // in onCreate and do not ask again.
  explicit Rig(BuildEnv env) : world(Options()) { testing::OverrideBuildEnv(world.engine(), env); }
  engine::testing::WorldOptions Options() {
    engine::RegisterUIComponents(registry);
    RegisterTestComponents(registry);
    registry.Register<CountingFunction>("CountingFunction");
    engine::testing::WorldOptions o;
    o.registry = &registry;
    return o;
  }
  // Must stay declared before world. Members are built in declaration order, and the initialiser
  // of world calls Options(), which fills this registry and hands out its address.
  engine::ComponentRegistry registry;
  World world;
};

// EditorTools has a child to show that removal takes the children too. One target is authored
// active and the other inactive, so whichever way the activator switches, one of them has to
// change.
constexpr const char* kSwitches = R"({"objects": [
  {"name": "EditorTools", "components": [{"type": "Test"}], "children": [{"name": "EditorChild"}]},
  {"name": "Activator", "components": [{"type": "InternalTestActivator",
      "target": ["@/TesterPanel", "@/TesterHint"]}]},
  {"name": "TesterPanel", "active": true},
  {"name": "TesterHint", "active": false}
]})";

TEST(BuildSwitchesTest, EachBuildKeepsOrDropsItsObjects) {
  const struct {
    BuildEnv env;
    bool editorObjects;
    bool testerObjects;
  } cases[] = {
      {BuildEnv::production, false, false},
      {BuildEnv::internal, false, true},  // editor-only objects act as in production
      {BuildEnv::editor, true, true},     // internal-test-only objects act as internal
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(BuildEnvName(c.env)));
    Rig r(c.env);
    ASSERT_NE(r.world.LoadScene(kSwitches), nullptr);
    // True in all three builds: destruction waits for the end of the frame, and no frame has been
    // stepped yet.
    EXPECT_NE(engine::Scene::FindIncludingInactive("EditorTools"), nullptr) << "removed at the end of frame 1";
    r.world.Step(1);
    EXPECT_EQ(engine::Scene::FindIncludingInactive("EditorTools") != nullptr, c.editorObjects);
    EXPECT_EQ(engine::Scene::FindIncludingInactive("EditorChild") != nullptr, c.editorObjects);
    // The lookup has to include inactive objects, since in production both targets are inactive
    // and a null result would be dereferenced.
    EXPECT_EQ(engine::Scene::FindIncludingInactive("TesterPanel")->activeSelf(), c.testerObjects) << "authored active";
    EXPECT_EQ(engine::Scene::FindIncludingInactive("TesterHint")->activeSelf(), c.testerObjects) << "authored inactive";
  }
}

TEST(BuildSwitchesTest, TheCompiledBuildIsTheOneTestsDidNotOverride) {
  engine::Engine plain;
  // Compared with the compiled value and not with a fixed name, so the test holds whichever
  // environment it is built for.
  EXPECT_EQ(CurrentBuildEnv(plain), CompiledBuildEnv());
  Rig r(BuildEnv::internal);
  EXPECT_EQ(CurrentBuildEnv(r.world.engine()), BuildEnv::internal);
}

TEST(FunctionExecuterTest, RunsTheListedAndItsOwnTestFunctionsOnExecuteAndOnItsButton) {
  Rig r(BuildEnv::production);
  CountingFunction::runs = 0;
  engine::Log::ClearLines();
  ASSERT_NE(r.world.LoadScene(R"({"objects": [
    {"name": "Other", "components": [{"type": "CountingFunction"}, {"type": "LifeCycleLogger"}]},
    {"name": "Strip", "components": [{"type": "Button"}, {"type": "CountingFunction"},
      {"type": "FunctionExecuter", "functions": ["@/Other#CountingFunction", "@/Other#LifeCycleLogger"]}]}
  ]})"),
            nullptr);
  // Other's LifeCycleLogger is the listed component that is no test function; the error is already
  // in the log once loading is done.
  EXPECT_TRUE(engine::Log::Contains("[ FunctionExecuter ] Strip: a listed component is no test function; skipped"));
  auto* strip = engine::Scene::Find("Strip");
  strip->GetComponent<FunctionExecuter>()->Execute();
  EXPECT_EQ(CountingFunction::runs, 2) << "the listed one and the one on its own object";
  strip->GetComponent<engine::Button>()->Click();
  // The click adds one more round of two, 2 + 2 = 4, so the button runs Execute() exactly once.
  EXPECT_EQ(CountingFunction::runs, 4);
}

TEST(LifeCycleLoggerTest, WritesALinePerLifecycleCall) {
  Rig r(BuildEnv::production);
  engine::Log::ClearLines();
  ASSERT_NE(r.world.LoadScene(R"({"objects": [{"name": "Watched", "components": [{"type": "LifeCycleLogger"}]},
                                               {"name": "Kit", "components": [{"type": "UITestKit"}]}]})"),
            nullptr);
  // Loading and this frame bring creation, enabling and start; the calls below bring the pause and
  // the disable. The quit line is not checked.
  r.world.Step(1);
  r.world.AppPause(true);
  r.world.Step(1);
  engine::Scene::Find("Watched")->SetActive(false);
  for (const char* line :
       {"[ LifeCycleLogger ] Watched onCreate", "[ LifeCycleLogger ] Watched onEnable",
        "[ LifeCycleLogger ] Watched onStart", "[ LifeCycleLogger ] Watched onAppPause pauseStatus True",
        "[ LifeCycleLogger ] Watched onDisable", "[ I ]Kit UITestKit is running"}) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(engine::Log::Contains(line));
  }
}

}  // namespace
}  // namespace Orvo::Test
