// The lifecycle contract, pinned with a component that records every call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace engine {
namespace {

// Null outside a running test, so hooks that run after TearDown, while the fixture's engine goes
// away, are not recorded.
std::vector<std::string>* gCalls = nullptr;

class Recorder : public Component {
 public:
  explicit Recorder(std::string t = {}) : tag(std::move(t)) {}
  std::string tag;
  std::function<void(Recorder&)> onEnableDo;
  std::function<void(Recorder&)> onFrameDo;
  // What isActiveAndEnabled() said inside onEnable, kept because the test can only look
  // afterwards.
  bool activeInOnEnable = false;

  void OnInject(Injector&) override { Log("inject"); }
  void onCreate() override { Log("create"); }
  void onEnable() override {
    activeInOnEnable = isActiveAndEnabled();
    // Recorded before the callback runs, so whatever the callback sets off appears after this
    // component's own "enable".
    Log("enable");
    if (onEnableDo) onEnableDo(*this);
  }
  void onStart() override { Log("start"); }
  void onFrame() override {
    Log("frame");
    if (auto f = onFrameDo) f(*this);  // a copy: the callback may clear itself
  }
  void onDisable() override { Log("disable"); }
  void onDestroy() override { Log("destroy"); }

 private:
  void Log(const char* what) {
    if (gCalls) gCalls->push_back(tag + ":" + what);
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gCalls = &calls; }
  void TearDown() override { gCalls = nullptr; }

  // The tag goes in through the constructor, so it is already there for the inject, create and
  // enable calls made inside AddComponent.
  Recorder* Add(SceneObject* o, std::string tag) { return o->AddComponent<Recorder>(std::move(tag)); }
  // Returns the calls since the last Take and empties the list; tests also use it just to discard
  // the set-up calls.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60);
  }

  std::vector<std::string> calls;
  Engine engine;
  Scene* scene = engine.CreateScene("test");
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, LoadRunsEveryCreateBeforeAnyEnableAndStartBeforeFirstFrame) {
  scene->BeginBuild();
  SceneObject* a = scene->CreateObject("A");
  SceneObject* b = a->CreateChild("B");
  SceneObject* hidden = scene->CreateObject("Hidden");
  hidden->SetActive(false);
  Add(a, "a");
  Add(b, "b");
  Add(hidden, "h");
  Recorder* off = Add(b, "off");
  off->SetEnabled(false);
  // The held-back calls run here in whole passes: inject for all four, then create, then enable.
  // "h" sits on an inactive object and gets neither create nor enable; "off" is only disabled
  // itself, so it is created but not enabled.
  scene->EndBuild();
  // Injection reaches inactive objects and disabled components too.
  EXPECT_EQ(Take(), (Calls{"a:inject", "b:inject", "off:inject", "h:inject", "a:create", "b:create", "off:create",
                           "a:enable", "b:enable"}));
  Step();
  // onStart is not part of EndBuild: it waits for the next Tick, where all starts come before the
  // first onFrame.
  EXPECT_EQ(Take(), (Calls{"a:start", "b:start", "a:frame", "b:frame"}));
}

TEST_F(LifecycleTest, FirstActivationCreatesSubtreeBeforeEnablingParentFirstAndSynchronously) {
  scene->BeginBuild();
  SceneObject* root = scene->CreateObject("Root");
  root->SetActive(false);
  SceneObject* child = root->CreateChild("Child");
  Recorder* r = Add(root, "root");
  Add(child, "child");
  scene->EndBuild();
  Take();
  root->SetActive(true);
  // No Step in between: the calls have already been made when SetActive returns.
  EXPECT_EQ(Take(), (Calls{"root:create", "child:create", "root:enable", "child:enable"}));
  EXPECT_TRUE(r->activeInOnEnable);
  // A second activation does not create again.
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"root:disable", "child:disable", "root:enable", "child:enable"}));
}

Routine Forever(int* ticks) {
  while (true) {
    ++*ticks;
    co_await NextFrame();
  }
}

TEST_F(LifecycleTest, DeactivationEndsRoutinesButNotDelayedCalls) {
  SceneObject* o = scene->CreateObject("O");
  Recorder* r = Add(o, "o");
  int ticks = 0;
  bool invoked = false;
  r->StartRoutine(Forever(&ticks));
  r->Invoke("Later", 0.1f, [&] { invoked = true; });
  Step(2);
  // StartRoutine runs the body at once up to its first co_await, which gives 1; the two Steps
  // resume it once each, which makes 3.
  EXPECT_EQ(ticks, 3);
  o->SetActive(false);
  // The delay of 0.1 s is about 6 frames of 1/60 s. Two have passed, so the call falls due during
  // these ten, while the object is inactive.
  Step(10);
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(invoked);
  EXPECT_FALSE(r->IsInvoking("Later"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  SceneObject* o = scene->CreateObject("O");
  Recorder* r = Add(o, "o");
  Ref<Recorder> ref = r;
  Step();
  Take();
  // The object is destroyed from inside its own onFrame, so it has to stay alive at least until
  // that call returns.
  r->onFrameDo = [](Recorder& self) { Scene::Destroy(self.sceneObject()); };
  Step();
  EXPECT_EQ(Take(), (Calls{"o:frame", "o:disable", "o:destroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(scene->FindObjectIncludingInactive("O"), nullptr);
}

TEST_F(LifecycleTest, AddComponentRunsCreateAndEnableAtOnce) {
  SceneObject* o = scene->CreateObject("O");
  Add(o, "late");
  // With no build open, AddComponent makes these three calls before it returns; onStart still
  // waits for a Tick.
  EXPECT_EQ(Take(), (Calls{"late:inject", "late:create", "late:enable"}));
  SceneObject* off = scene->CreateObject("Off");
  off->SetActive(false);
  Add(off, "waiting");
  // On an inactive object only injection happens now; create and enable wait for its first
  // activation.
  EXPECT_EQ(Take(), (Calls{"waiting:inject"}));
}

TEST_F(LifecycleTest, CallbacksMayDeactivateOrDestroySiblingsDuringAWalk) {
  struct Case {
    const char* name;
    bool destroy;
  };
  for (Case c : {Case{"deactivate", false}, Case{"destroy", true}}) {
    SCOPED_TRACE(c.name);
    // Each case gets an engine of its own, but the calls still land in the fixture's list through
    // gCalls.
    Engine e;
    Scene* s = e.CreateScene("walk");
    SceneObject* first = s->CreateObject("First");
    SceneObject* second = s->CreateObject("Second");
    Recorder* a = Add(first, "a");
    Add(second, "b");
    e.Tick(1.0f / 60);
    Take();
    // Captures a Ref, not a raw pointer, since the target may be destroyed while this callback is
    // still stored.
    a->onFrameDo = [target = Ref<SceneObject>(second), destroy = c.destroy](Recorder& self) {
      if (destroy) {
        Scene::Destroy(target.get());
      } else {
        target->SetActive(false);
      }
      // Acts in one frame only, so the second Tick below shows the plain walk without the sibling.
      self.onFrameDo = nullptr;
    };
    e.Tick(1.0f / 60);
    if (c.destroy) {
      // Destroy waits for the end of the frame, so the sibling still runs once.
      EXPECT_EQ(Take(), (Calls{"a:frame", "b:frame", "b:disable", "b:destroy"}));
    } else {
      // SetActive(false) takes effect at once, so "b" gets its disable in the middle of the walk
      // and is passed over in that same frame.
      EXPECT_EQ(Take(), (Calls{"a:frame", "b:disable"}));
    }
    e.Tick(1.0f / 60);
    EXPECT_EQ(Take(), (Calls{"a:frame"}));
  }
}

TEST_F(LifecycleTest, ComponentEnabledDuringOnEnableOfAnotherStartsNextFrame) {
  SceneObject* o = scene->CreateObject("O");
  Recorder* first = Add(o, "first");
  Recorder* second = Add(o, "second");
  // Switched off before the first Step, so it has been enabled once but never started; its onStart
  // is still due.
  second->SetEnabled(false);
  Step();
  Take();
  first->onFrameDo = [second](Recorder& self) {
    second->SetEnabled(true);
    self.onFrameDo = nullptr;
  };
  Step();
  // Enabling takes effect at once, but the component gets neither onStart nor onFrame in the frame
  // that is already running.
  EXPECT_EQ(Take(), (Calls{"first:frame", "second:enable"}));
  Step();
  // The pending start runs ahead of the frame walk, and "second" comes after "first" there because
  // it started later.
  EXPECT_EQ(Take(), (Calls{"second:start", "first:frame", "second:frame"}));
}

// The walks keep their component lists between calls, one per nesting level:
// a walk started from inside another's callback must not disturb it.
TEST_F(LifecycleTest, AnActivationInsideAnotherActivationFinishesBothWalks) {
  SceneObject* outer = scene->CreateObject("Outer");
  SceneObject* inner = scene->CreateObject("Inner");
  SceneObject* gone = scene->CreateObject("Gone");
  Recorder* a = Add(outer, "a");
  Add(outer->CreateChild("Child"), "a2");
  Add(inner, "b");
  Add(gone, "c");
  outer->SetActive(false);
  inner->SetActive(false);
  Take();
  // While the walk over Outer stands between "a" and "a2", this starts an activation of Inner and
  // a deactivation of Gone. Both finish inside a's onEnable, and "a2" must still get its turn
  // afterwards.
  a->onEnableDo = [inner, gone](Recorder&) {
    inner->SetActive(true);
    gone->SetActive(false);
  };
  outer->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"a:enable", "b:enable", "c:disable", "a2:enable"}));
  // Repeats the nesting so that lists kept from the earlier walks are used again. Gone is switched
  // back on each round, or there would be no "c:disable" to expect.
  for (int round = 0; round < 2; ++round) {
    outer->SetActive(false);
    inner->SetActive(false);
    gone->SetActive(true);
    Take();
    outer->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"a:enable", "b:enable", "c:disable", "a2:enable"}));
  }
}

// A system installed from inside another system's call (services installed
// on first use do this) grows the engine's list mid-walk; it joins at the
// next step and the walk reads no freed memory.
TEST(EngineSystems, ASystemInstalledDuringAWalkJoinsAtTheNextStep) {
  struct Counter : System {
    int events = 0;
    void OnPlatformEvent(const PlatformEvent&) override { ++events; }
  };
  struct Installer : System {
    Engine* engine = nullptr;
    void OnPlatformEvent(const PlatformEvent&) override {
      // A null engine makes the installer inert; the test clears it before the second tap so that
      // no more Counters are added.
      if (!engine) return;
      // Several at once, so that the list is likely to outgrow its storage while the engine is
      // walking it.
      for (int i = 0; i < 8; ++i) engine->Add(std::make_unique<Counter>());
    }
  };
  Engine e;
  auto* installer = e.Add(std::make_unique<Installer>());
  installer->engine = &e;
  PlatformEvent tap;
  tap.kind = PlatformEvent::Kind::Tap;
  e.PushEvent(tap);
  e.Tick(1.0f / 60);
  auto* first = e.Get<Counter>();
  ASSERT_NE(first, nullptr);
  // The Counter was installed while this tap was being handed out, so it must not hear of it.
  EXPECT_EQ(first->events, 0);
  installer->engine = nullptr;
  e.PushEvent(tap);
  e.Tick(1.0f / 60);
  // Exactly 1: the second tap arrives once, and the first is not delivered late.
  EXPECT_EQ(first->events, 1);
}

TEST(SceneFind, FindsActiveOrAnyObjectByNameAndPath) {
  Engine e;
  Scene* s = e.CreateScene("find");
  SceneObject* root = s->CreateObject("Root");
  SceneObject* hidden = root->CreateChild("Hidden");
  hidden->SetActive(false);
  SceneObject* leaf = hidden->CreateChild("Leaf");
  // Leaf was never switched off itself; it counts as inactive because its parent Hidden is.
  EXPECT_EQ(Scene::Find("Leaf"), nullptr);
  EXPECT_EQ(Scene::FindIncludingInactive("Leaf"), leaf);
  // Looking up by full path also finds objects that are inactive.
  EXPECT_EQ(s->FindPath("/Root/Hidden/Leaf"), leaf);
  // Starting from Root, FindDeep reaches the grandchild, while Find with the same bare name
  // returns null.
  EXPECT_EQ(root->FindDeep("Leaf"), leaf);
  EXPECT_EQ(root->Find("Leaf"), nullptr);
  EXPECT_EQ(leaf->path(), "/Root/Hidden/Leaf");
}

}  // namespace
}  // namespace engine
