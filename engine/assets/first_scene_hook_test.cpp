// Start-up hooks run once, after the first scene file has loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/scene_loader.h"
#include "engine/engine.h"
#include "engine/scene/fields.h"

namespace engine {
namespace {

// Writes its lifecycle callbacks into the same list the hooks write to, so one vector shows the
// order of both.
class Probe : public Component {
 public:
  // Must point at a live vector before a Probe runs, because the callbacks dereference it
  // unchecked. The vector is local to the test, hence the reset to null at the end.
  static inline std::vector<std::string>* calls = nullptr;
  void onCreate() override { calls->push_back("create"); }
  void onEnable() override { calls->push_back("enable"); }
  void onStart() override { calls->push_back("start"); }
};

TEST(AfterFirstSceneLoad, RunsOnceAfterTheSceneIsBuiltAndBeforeItsFirstFrame) {
  std::vector<std::string> calls;
  Probe::calls = &calls;
  ComponentRegistry registry;
  registry.Register<Probe>("Probe");
  Engine e;
  e.AfterFirstSceneLoad([&] { calls.push_back("hook1"); });
  e.AfterFirstSceneLoad([&] {
    calls.push_back("hook2");
    // Registered while hooks are running: the expected list has it straight after hook2, before
    // the second scene's "create".
    e.AfterFirstSceneLoad([&] { calls.push_back("late"); });
  });
  e.CreateScene("code-built");  // not a scene file: no hook yet
  EXPECT_TRUE(calls.empty());

  const char* scene = R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})";
  ASSERT_NE(LoadSceneFromString(e, registry, scene, "a.scene.json"), nullptr);
  LoadSceneFromString(e, registry, scene, "b.scene.json");
  e.Tick(0.016f);
  // The second load adds no hook entries, and both "start" calls wait for the Tick.
  EXPECT_EQ(calls, (std::vector<std::string>{"create", "enable", "hook1", "hook2", "late", "create", "enable", "start",
                                             "start"}));
  EXPECT_TRUE(e.firstSceneLoaded());
  Probe::calls = nullptr;
}

}  // namespace
}  // namespace engine
