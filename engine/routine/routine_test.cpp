/*
 * Exercises coroutine routines, named delayed calls and the pause clock through the engine's own
 * frame loop. A fixture builds one engine, scene, object and component; each test starts routines
 * on that component, ticks frames of 0.1 s by default, then checks a log or counter the routine
 * wrote through a reference. Because routines hold references to test data, that data has to
 * outlive them or the routine must be stopped first.
 */
#include "engine/routine/routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace engine {
namespace {

class Host : public Component {};

class RoutineTest : public ::testing::Test {
 protected:
  void Step(int n = 1, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
  Engine engine;
  // Members initialise in declaration order, and each of these uses the one above it, so engine,
  // scene, obj and host must keep this order.
  Scene* scene = engine.CreateScene("r");
  SceneObject* obj = scene->CreateObject("O");
  Host* host = obj->AddComponent<Host>();
  std::vector<std::string> log;
};

Routine Child(std::vector<std::string>& log) {
  log.push_back("child-start");
  co_await NextFrame();
  log.push_back("child-end");
}

Routine Parent(std::vector<std::string>& log) {
  log.push_back("parent-start");
  // The parent resumes in the same frame in which the child finishes, so a single Step yields both
  // child-end and parent-end.
  co_await Child(log);
  log.push_back("parent-end");
}

TEST_F(RoutineTest, FirstStepRunsAtOnceAndNestedChildRunsToCompletionFirst) {
  host->StartRoutine(Parent(log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start"}));
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
}

Routine ZeroWaits(int& count, float wait) {
  while (true) {
    ++count;
    co_await WaitForSeconds(wait);
  }
}

TEST_F(RoutineTest, WaitOfZeroOrLessYieldsExactlyOneFrame) {
  for (float wait : {0.0f, -1.0f}) {
    int count = 0;
    auto h = host->StartRoutine(ZeroWaits(count, wait));
    // The body up to the first wait runs inside StartRoutine, giving 1 before any tick; three
    // frames then add one each, giving 4.
    EXPECT_EQ(count, 1);
    Step(3);
    EXPECT_EQ(count, 4);
    // The routine refers to count, which dies with this loop pass, so it has to be stopped here.
    host->StopRoutine(h);
    Step();
    EXPECT_EQ(count, 4);
  }
}

Routine Waits(std::vector<std::string>& log, bool realtime) {
  if (realtime) {
    co_await WaitForSecondsRealtime(0.25f);
  } else {
    co_await WaitForSeconds(0.25f);
  }
  log.push_back("done");
}

TEST_F(RoutineTest, ScaledWaitStandsStillWhilePausedRealtimeWaitDoesNot) {
  std::vector<std::string> scaled, real;
  Time::HoldPause(this);
  host->StartRoutine(Waits(scaled, false));
  host->StartRoutine(Waits(real, true));
  // Five frames are 0.5 s of real time, past the 0.25 s wait, while game time gains nothing. After
  // the release, three frames give 0.3 s of game time.
  Step(5);
  EXPECT_TRUE(scaled.empty());
  EXPECT_EQ(real.size(), 1u);
  Time::ReleasePause(this);
  Step(3);
  EXPECT_EQ(scaled.size(), 1u);
}

Routine UntilFlag(bool& flag, std::vector<std::string>& log) {
  co_await WaitUntil([&] { return flag; });
  log.push_back("flag");
  co_await EndOfFrame();
  log.push_back("eof");
}

TEST_F(RoutineTest, WaitUntilThenEndOfFrame) {
  bool flag = false;
  host->StartRoutine(UntilFlag(flag, log));
  Step(2);
  EXPECT_TRUE(log.empty());
  flag = true;
  Step();
  // Both entries come from one Step: the end-of-frame wait resumes within the frame that saw the
  // flag.
  EXPECT_EQ(log, (std::vector<std::string>{"flag", "eof"}));
}

Routine SelfDeactivating(SceneObject* o, int& after) {
  o->SetActive(false);
  co_await NextFrame();
  ++after;
}

TEST_F(RoutineTest, RoutineEndsWhenItsObjectIsDeactivatedEvenFromInside) {
  int after = 0;
  auto h = host->StartRoutine(SelfDeactivating(obj, after));
  // The object went inactive during the first step, inside StartRoutine, so the returned handle is
  // already dead. Reactivating the object does not revive the routine.
  EXPECT_FALSE(host->IsRoutineRunning(h));
  obj->SetActive(true);
  Step(3);
  EXPECT_EQ(after, 0);
  // An inactive object cannot start routines.
  obj->SetActive(false);
  EXPECT_FALSE(host->StartRoutine(Waits(log, false)));
}

TEST_F(RoutineTest, InvokeByNameCanBeQueriedAndCancelled) {
  int fired = 0;
  host->Invoke("PlayShootAnim", 0.5f, [&] { ++fired; });
  host->Invoke("Other", 0.2f, [&] { fired += 10; });
  EXPECT_TRUE(host->IsInvoking("PlayShootAnim"));
  host->CancelInvoke("Other");
  Step(4);
  // At 0.4 s the 0.5 s call is still pending. "Other" was due at 0.2 s, so a failed cancel would
  // show here as 10.
  EXPECT_EQ(fired, 0);
  Step(2);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(host->IsInvoking());
}

TEST(TimeScaleTest, ZeroUntilEveryOwnerReleasedAndDoubleReleaseIsHarmless) {
  Engine e;
  int a = 0, b = 0;
  Time::HoldPause(&a);
  Time::HoldPause(&a);
  Time::HoldPause(&b);
  e.Tick(0.1f);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  // One release undoes both holds by a, so holds count per owner; b alone keeps the scale at zero.
  Time::ReleasePause(&a);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Time::ReleasePause(&b);
  Time::ReleasePause(&b);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  e.Tick(0.5f);  // capped
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::kMaxDeltaTime);
  // Real time adds the uncapped frames, 0.1 + 0.5, including the paused one.
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.6f);
}

}  // namespace
}  // namespace engine
