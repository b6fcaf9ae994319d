// Scene objects and behaviour that exist only in some builds, and small
// developer tools built on them (lib/test/build_env.h says how a build knows
// which it is).
//
//   EditorOnly            editor: OnCreateEditorEnv(); production and
//                         internal builds: the object removes itself, with
//                         its children, at the end of its first frame.
//   InternalTestOnly      internal and editor builds: OnCreateInternalTestEnv();
//                         production: OnCreateProductionEnv().
//   InternalTestActivator activates every `target` in test builds and
//                         deactivates them in production, so a tester-only
//                         panel authored active still never shows in the
//                         shipped game.
//   FunctionExecuter      Execute() runs every listener: the authored
//                         `functions` (components that implement
//                         ITestFunctionExecutable) and the executables on
//                         its own object, in component order. A Button on
//                         the same object runs Execute() on click.
//   LifeCycleLogger       an info line per lifecycle call.
//   UITestKit, TestTween  a line at creation; a position swinging up and down.
//
// Both hooks run at onCreate, so an object inactive at load takes its side at
// its first activation.
#pragma once

#include <string_view>
#include <vector>

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace Orvo::Test {

class EditorOnly : public engine::Component {
 public:
  void onCreate() override;
  virtual void OnCreateEditorEnv() = 0;
  static void Describe(engine::Fields<EditorOnly>&) {}
};

class InternalTestOnly : public engine::Component {
 public:
  void onCreate() override;
  virtual void OnCreateInternalTestEnv() = 0;
  virtual void OnCreateProductionEnv() = 0;
  static void Describe(engine::Fields<InternalTestOnly>&) {}
};

// Marks an object as the editor's own: it exists nowhere else.
class Test : public EditorOnly {
 public:
  void OnCreateEditorEnv() override {}
  static void Describe(engine::Fields<Test>& f) { f.Base<EditorOnly>(); }
};

class InternalTestActivator : public InternalTestOnly {
 public:
  std::vector<engine::Ref<engine::SceneObject>> target;  // authored

  void OnCreateInternalTestEnv() override;
  void OnCreateProductionEnv() override;
  static void Describe(engine::Fields<InternalTestActivator>& f);

 private:
  void SetTargetsActive(bool active);
};

// A test function a FunctionExecuter can run.
class ITestFunctionExecutable {
 public:
  virtual ~ITestFunctionExecutable() = default;
  virtual void OnTestExecution() = 0;
};

class FunctionExecuter : public engine::Component {
 public:
  // Authored: components implementing ITestFunctionExecutable. A reference
  // to anything else is logged at onCreate and skipped.
  std::vector<engine::Ref<engine::Component>> functions;

  void onCreate() override;
  void Execute();
  static void Describe(engine::Fields<FunctionExecuter>& f);

 private:
  engine::Subscription clickSubscription;
};

class LifeCycleLogger : public engine::Component {
 public:
  void onCreate() override { Write("onCreate"); }
  void onEnable() override { Write("onEnable"); }
  void onStart() override { Write("onStart"); }
  void onDisable() override { Write("onDisable"); }
  void onAppQuit() override { Write("onAppQuit"); }
  void onAppPause(bool paused) override;
  static void Describe(engine::Fields<LifeCycleLogger>&) {}

 private:
  void Write(std::string_view call);
};

class UITestKit : public engine::Component {
 public:
  void onCreate() override;
  static void Describe(engine::Fields<UITestKit>&) {}
};

class TestTween : public engine::Component {
 public:
  void onStart() override;
  static void Describe(engine::Fields<TestTween>&) {}
};

void RegisterTestComponents(engine::ComponentRegistry& registry);

}  // namespace Orvo::Test
