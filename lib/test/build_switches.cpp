/*
 * Lets components pick their behaviour by build environment at creation, and implements small test
 * tools. The two base classes ask CurrentBuildEnv() in onCreate, then call a virtual hook or
 * destroy the object; InternalTestActivator turns its hooks into SetActive calls. FunctionExecuter
 * gathers its runnable components once, at creation, and runs them from Execute().
 */
#include "lib/test/build_switches.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "lib/test/build_env.h"

namespace Orvo::Test {

void EditorOnly::onCreate() {
  if (IsEditorEnv(CurrentBuildEnv())) {
    OnCreateEditorEnv();
    return;
  }
  // Takes the whole object, not just this component, and leaves it findable until the end of the
  // frame.
  engine::Scene::Destroy(sceneObject());
}

void InternalTestOnly::onCreate() {
  if (IsInternalTestEnv(CurrentBuildEnv())) {
    OnCreateInternalTestEnv();
  } else {
    OnCreateProductionEnv();
  }
}

void InternalTestActivator::Describe(engine::Fields<InternalTestActivator>& f) {
  f.Base<InternalTestOnly>();
  f("target", &InternalTestActivator::target);
}

void InternalTestActivator::OnCreateInternalTestEnv() { SetTargetsActive(true); }
void InternalTestActivator::OnCreateProductionEnv() { SetTargetsActive(false); }

void InternalTestActivator::SetTargetsActive(bool active) {
  for (auto& t : target)
    if (t) t->SetActive(active);
}

void FunctionExecuter::Describe(engine::Fields<FunctionExecuter>& f) { f("functions", &FunctionExecuter::functions); }

void FunctionExecuter::onCreate() {
  // Only reports: a wrong entry stays in the list, and Execute() passes over it by the same cast.
  // Empty references are not reported.
  for (auto& f : functions)
    if (f && !dynamic_cast<ITestFunctionExecutable*>(f.get()))
      engine::Log::Error(fmt::format("[ FunctionExecuter ] {}: a listed component is no test function; skipped",
                                     sceneObject()->name()));
  engine::SceneObject* own = sceneObject();
  for (size_t i = 0; i < own->componentCount(); ++i)
    if (dynamic_cast<ITestFunctionExecutable*>(own->component(i))) functions.emplace_back(own->component(i));
  // The handler captures this, so its subscription is kept in a member of the component.
  if (auto* button = GetComponent<engine::Button>()) clickSubscription = button->AddListener([this] { Execute(); });
}

void FunctionExecuter::Execute() {
  // By index: a test function may add to the list (it runs next time).
  const size_t count = functions.size();
  // The cast gives null for a null pointer as well, so an empty reference is skipped like a
  // component of another kind.
  for (size_t i = 0; i < count; ++i)
    if (auto* fn = dynamic_cast<ITestFunctionExecutable*>(functions[i].get())) fn->OnTestExecution();
}

void LifeCycleLogger::onAppPause(bool paused) {
  Write(fmt::format("onAppPause pauseStatus {}", paused ? "True" : "False"));
}

void LifeCycleLogger::Write(std::string_view call) {
  engine::Log::Info(fmt::format("[ LifeCycleLogger ] {} {}", sceneObject()->name(), call));
}

void UITestKit::onCreate() { engine::Log::Info(fmt::format("[ I ]{} UITestKit is running", sceneObject()->name())); }

void TestTween::onStart() {
  transform().SetPosition({0, -3, 0});
  // Starts from the position set above: 6 units up in 2.6 s, then back, so a full swing takes 5.2
  // s. The -1 repeats it without end.
  engine::tween::Move(transform(), {0, 3, 0}, 2.6f).SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
}

// EditorOnly and InternalTestOnly are left out because their pure virtual hooks make them
// impossible to instantiate.
void RegisterTestComponents(engine::ComponentRegistry& registry) {
  registry.Register<Test>("Test");
  registry.Register<InternalTestActivator>("InternalTestActivator");
  registry.Register<FunctionExecuter>("FunctionExecuter");
  registry.Register<LifeCycleLogger>("LifeCycleLogger");
  registry.Register<UITestKit>("UITestKit");
  registry.Register<TestTween>("TestTween");
}

}  // namespace Orvo::Test
