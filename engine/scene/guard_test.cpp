// Game code that throws is stopped at the engine boundary: logged once with
// the call, the component type and its object, and the frame goes on.
#include "engine/scene/guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/reactive/reactive.h"

namespace engine {
namespace {

// Throws once from whichever call the case names; counts the frames it saw.
class Thrower : public Component {
 public:
  // The name of the call that is to throw; empty means none does.
  std::string throwIn;
  int frames = 0;
  std::function<void(Thrower&)> atStart;

  void onCreate() override { Maybe("onCreate"); }
  void onEnable() override { Maybe("onEnable"); }
  void onStart() override {
    // Runs ahead of the possible throw, so a case can register routines, delayed calls or
    // subscriptions from inside onStart, with this component as the current caller.
    if (atStart) atStart(*this);
    Maybe("onStart");
  }
  void onFrame() override {
    ++frames;
    Maybe("onFrame");
  }
  void onLateFrame() override { Maybe("onLateFrame"); }
  void onDisable() override { Maybe("onDisable"); }
  void onDestroy() override { Maybe("onDestroy"); }
  void onAppPause(bool) override { Maybe("onAppPause"); }

 private:
  void Maybe(const char* call) {
    if (throwIn != call) return;
    // Cleared before the throw, so a hook that runs every frame throws only the first time and
    // leaves a single log line.
    throwIn.clear();
    throw std::runtime_error(std::string("boom in ") + call);
  }
};

// A bystander that must keep running every frame.
class Counter : public Component {
 public:
  int frames = 0;
  void onFrame() override { ++frames; }
};

// The throw comes after the co_await, so it leaves the routine when the engine resumes it in a
// later frame, not inside StartRoutine.
Routine ThrowAfterAFrame(int* steps) {
  ++*steps;
  co_await NextFrame();
  ++*steps;
  throw std::runtime_error("routine boom");
}

Routine Parent(int* steps) {
  co_await ThrowAfterAFrame(steps);
  ++*steps;  // never reached: the child's throw ends its parents too
}

// Counts matching lines, not matches: a line holding the fragment twice counts once.
int CountLines(std::string_view fragment) {
  int n = 0;
  for (const std::string& line : Log::Lines())
    if (line.find(fragment) != std::string::npos) ++n;
  return n;
}

struct ThrowCase {
  const char* name;
  const char* expectedLine;  // in the one log line of the throw
  // Called while the scene's build is still open, before any lifecycle call of the Thrower.
  std::function<void(Engine&, Thrower&)> arm;
};

TEST(GameCodeGuard, ThrowFromEachKindOfCallIsLoggedOnceAndTheFrameGoesOn) {
  auto lifecycle = [](const char* call) { return [call](Engine&, Thrower& t) { t.throwIn = call; }; };
  const ThrowCase cases[] = {
      {"onCreate", "onCreate of Thrower on \"/Victim\" threw: boom in onCreate", lifecycle("onCreate")},
      {"onEnable", "onEnable of Thrower on \"/Victim\" threw: boom in onEnable", lifecycle("onEnable")},
      {"onStart", "onStart of Thrower on \"/Victim\" threw: boom in onStart", lifecycle("onStart")},
      {"onFrame", "onFrame of Thrower on \"/Victim\" threw: boom in onFrame", lifecycle("onFrame")},
      {"onLateFrame", "onLateFrame of Thrower on \"/Victim\" threw", lifecycle("onLateFrame")},
      {"onAppPause", "onAppPause of Thrower on \"/Victim\" threw",
       [](Engine& e, Thrower& t) {
         t.throwIn = "onAppPause";
         // Only queues the event; the pause reaches the component in a later Tick, once the scene
         // is built.
         e.PushEvent({PlatformEvent::Kind::AppPause, {}, 0, true});
       }},
      {"routine", "routine of Thrower on \"/Victim\" threw: routine boom",
       [](Engine&, Thrower& t) {
         t.atStart = [](Thrower& self) {
           // Static because the routine goes on writing to it after this lambda has returned; an
           // ordinary local would be gone by then. It is set back to 0 before each use.
           static int steps;
           steps = 0;
           self.StartRoutine(Parent(&steps));
         };
       }},
      {"wait condition", "routine wait condition of Thrower on \"/Victim\" threw",
       [](Engine&, Thrower& t) {
         t.atStart = [](Thrower& self) {
           self.StartRoutine(
               []() -> Routine { co_await WaitUntil([]() -> bool { throw std::runtime_error("pred boom"); }); }());
         };
       }},
      {"delayed call", "delayed call of Thrower on \"/Victim\" threw: late boom",
       [](Engine&, Thrower& t) {
         t.atStart = [](Thrower& self) { self.Invoke("Late", 0, [] { throw std::runtime_error("late boom"); }); };
       }},
      {"posted action", "posted action threw: posted boom",
       [](Engine& e, Thrower&) { e.Post([] { throw std::runtime_error("posted boom"); }); }},
  };
  for (const ThrowCase& c : cases) {
    SCOPED_TRACE(c.name);
    Log::ClearLines();
    Engine engine;
    Scene* scene = engine.CreateScene("guard");
    // Holds back the lifecycle calls until EndBuild. Without it AddComponent would run onCreate
    // and onEnable at once, before arm could choose them as the call that throws.
    scene->BeginBuild();
    Thrower* thrower = scene->CreateObject("Victim")->AddComponent<Thrower>();
    Counter* bystander = scene->CreateObject("Bystander")->AddComponent<Counter>();
    c.arm(engine, *thrower);
    scene->EndBuild();
    for (int i = 0; i < 5; ++i) engine.Tick(1.0f / 60);
    EXPECT_EQ(CountLines(c.expectedLine), 1) << ::testing::PrintToString(Log::Lines());
    // The first check looks for the expected line; this one makes sure that no other throw was
    // logged beside it.
    EXPECT_EQ(CountLines("threw"), 1);
    // One frame for each of the five Ticks, including the one in which the Thrower threw.
    EXPECT_EQ(bystander->frames, 5);
    // The engine is still current-clean and its walk intact: a new object runs.
    Counter* late = scene->CreateObject("Late")->AddComponent<Counter>();
    engine.Tick(1.0f / 60);
    // The new object is started and gets its first onFrame within the same Tick.
    EXPECT_EQ(late->frames, 1);
  }
}

TEST(GameCodeGuard, ThrowFromDisableAndDestroyStillTearsTheObjectDown) {
  for (const char* call : {"onDisable", "onDestroy"}) {
    SCOPED_TRACE(call);
    Log::ClearLines();
    Engine engine;
    Scene* scene = engine.CreateScene("guard");
    SceneObject* victim = scene->CreateObject("Victim");
    // A Ref rather than a raw pointer, because the test asks after the teardown whether the
    // component is gone.
    Ref<Thrower> thrower = victim->AddComponent<Thrower>();
    thrower->throwIn = call;
    engine.Tick(1.0f / 60);
    // Destroy only marks the object; the disable and destroy calls, and with them the throw, come
    // at the end of the next Tick.
    Scene::Destroy(victim);
    engine.Tick(1.0f / 60);
    EXPECT_FALSE(thrower);
    EXPECT_EQ(CountLines(std::string(call) + " of Thrower on \"/Victim\" threw"), 1);
  }
}

TEST(GameCodeGuard, SubscriberThrowNamesItsComponentAndOtherSubscribersStillGetTheValue) {
  Log::ClearLines();
  Engine engine;
  Scene* scene = engine.CreateScene("guard");
  EventStream<int> stream;
  int received = 0;
  Subscription bad, good, delayed;
  Thrower* thrower = scene->CreateObject("Listener")->AddComponent<Thrower>();
  // Both subscriptions are made inside onStart, so they are tagged with the Thrower. That is how
  // the log lines can name it, although the values are emitted from the test body, where no
  // component is running.
  thrower->atStart = [&](Thrower&) {
    bad = stream.Subscribe([](int) { throw std::runtime_error("subscriber boom"); });
    delayed = stream.AsObservable().DelayFrame(1).Subscribe([](int) { throw std::runtime_error("later boom"); });
  };
  engine.Tick(1.0f / 60);
  // Made outside game code, so it has no owner. It must receive both values, 2 + 3 = 5, although
  // the other subscriber throws on each of them.
  good = stream.Subscribe([&](int v) { received += v; });
  stream.Emit(2);
  stream.Emit(3);
  engine.Tick(1.0f / 60);
  EXPECT_EQ(received, 5);
  // Two lines for two emits: a subscriber that threw stays subscribed and is called again for the
  // next value.
  EXPECT_EQ(CountLines("subscriber of Thrower on \"/Listener\" threw: subscriber boom"), 2);
  // DelayFrame(1) puts the delivery off to the Tick above, long after onStart returned, and both
  // values still arrive and are logged under the Thrower's name.
  EXPECT_EQ(CountLines("delayed delivery of Thrower on \"/Listener\" threw: later boom"), 2);
}

TEST(GameCodeGuard, ThrowingPostedActionLeavesEveryOtherActionOfItsBatchRunOnce) {
  Log::ClearLines();
  Engine engine;
  int before = 0, after = 0;
  engine.Post([&] { ++before; });
  engine.Post([] { throw std::runtime_error("posted boom"); });
  engine.Post([&] { ++after; });
  // More Ticks than the batch needs, so an action left in the queue and run again after the throw
  // would push a count above 1.
  for (int i = 0; i < 4; ++i) engine.Tick(1.0f / 60);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(CountLines("posted action threw: posted boom"), 1);
}

}  // namespace
}  // namespace engine
