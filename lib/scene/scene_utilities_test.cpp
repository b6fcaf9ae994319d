// The scene utility components through a headless world.
#include "lib/scene/scene_utilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/register.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/services/scripted_ad_network.h"
#include "engine/services/sdk_services.h"
#include "engine/testing/expect_scene.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "lib/scene/deactivator.h"
#include "lib/scene/invoker.h"
#include "lib/scene/scene_register.h"

namespace Orvo::Util {
namespace {

// A headless world with the render and scene components registered. The options hold a pointer to
// the registry, so the world is declared last: members are destroyed in reverse order, and the
// registry and options outlast it.
struct UtilityWorld {
  explicit UtilityWorld(float dt = 0.1f) {
    // Log lines outlive a single world, so without this a line from an earlier test could satisfy
    // Contains or add to a count.
    engine::Log::ClearLines();
    engine::RegisterRenderComponents(registry);
    RegisterSceneComponents(registry);
    options.registry = &registry;
    options.dt = dt;
    world = std::make_unique<engine::testing::World>(options);
  }
  engine::Scene* Load(const std::string& json) { return engine::testing::LoadSceneExpectingNoErrors(*world, json); }
  engine::ComponentRegistry registry;
  engine::testing::WorldOptions options;
  std::unique_ptr<engine::testing::World> world;
};

// ---- Deactivator ----------------------------------------------------------------

TEST(Deactivator, AHintShowsOnItsFirstThreeEnablingsAndThenDeactivatesItself) {
  UtilityWorld w;
  engine::Scene* s = w.Load(R"({"objects": [
    {"name": "Hint", "components": [{"type": "Deactivator", "viewCount": 3}]}]})");
  engine::SceneObject* hint = s->FindObjectIncludingInactive("Hint");
  // Each row gives the state after that enabling. The fourth raises the count to 4, past viewCount
  // 3, and hides the object; the fifth hides it again without counting.
  const struct {
    int enabling;
    bool visible;
    int stored;
  } cases[] = {{1, true, 1}, {2, true, 2}, {3, true, 3}, {4, false, 4}, {5, false, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.enabling);
    // Loading the scene was the first enabling, so only the later rows toggle the object.
    if (c.enabling > 1) {
      // Off before on, because onEnable needs a real change of state. In the fifth row the object
      // has already switched itself off.
      hint->SetActive(false);
      hint->SetActive(true);
    }
    EXPECT_EQ(hint->activeSelf(), c.visible);
    EXPECT_EQ(engine::Prefs::GetInt("deactivator_key_Hint"), c.stored);
  }
  // A later session: it deactivates at creation.
  engine::Scene* again = w.Load(R"({"objects": [
    {"name": "Hint", "components": [{"type": "Deactivator", "viewCount": 3}]}]})");
  // Prefs still holds 4 from the first load, and onCreate finds 3 < 4.
  EXPECT_FALSE(again->FindObjectIncludingInactive("Hint")->activeSelf());
}

// The Hint under A is active and counts during the load. The one under B is authored inactive, so
// its first enabling is the explicit SetActive.
TEST(Deactivator, ObjectsOfOneNameShareOneCounter) {
  UtilityWorld w;
  engine::Scene* s = w.Load(R"({"objects": [
    {"name": "A", "children": [{"name": "Hint", "components": [{"type": "Deactivator", "viewCount": 1}]}]},
    {"name": "B", "children": [{"name": "Hint", "active": false,
                                "components": [{"type": "Deactivator", "viewCount": 1}]}]}]})");
  // Only the Hint under A has counted so far.
  EXPECT_EQ(engine::Prefs::GetInt("deactivator_key_Hint"), 1);
  engine::SceneObject* second = s->FindObjectIncludingInactive("B")->Find("Hint");
  second->SetActive(true);  // the shared count reaches 2: past 1
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(engine::Prefs::GetInt("deactivator_key_Hint"), 2);
}

// ---- Invoker --------------------------------------------------------------------

TEST(Invoker, RunsAfterOneRealSecondWhileTheTimeScaleIsZero) {
  UtilityWorld w;
  // The invoker is created in the newest scene, so the world's scene is obtained before the first
  // call is scheduled.
  w.world->scene();
  int calls = 0;
  // Only the address of this variable matters: it names the holder, and the release must pass the
  // same one.
  const int owner = 0;
  engine::Time::HoldPause(&owner);
  Invoker::InvokeIgnoreTimeScale([&] { ++calls; }, 1.0f);
  // The two steps end at 0.9 and 1.1 seconds, on either side of the due time, so neither check
  // depends on rounding at exactly 1.
  w.world->StepSeconds(0.9f);
  EXPECT_EQ(calls, 0);
  w.world->StepSeconds(0.2f);
  EXPECT_EQ(calls, 1);
  // The world steps by 0.1 seconds, and the measured real delta keeps that size while the game's
  // time is held.
  EXPECT_NEAR(Invoker::RealDeltaTime(), 0.1f, 1e-4);
  w.world->StepSeconds(2);
  EXPECT_EQ(calls, 1) << "once";
  engine::Time::ReleasePause(&owner);
}

// The game clock reads 0 while time has been held since launch: the delay
// still counts from now, not from the start.
TEST(Invoker, ADelayCountsFromNowWhileTheGameClockStillReadsZero) {
  UtilityWorld w;
  w.world->scene();
  const int owner = 0;
  engine::Time::HoldPause(&owner);
  w.world->StepSeconds(5);
  ASSERT_EQ(engine::Time::time(), 0.0f);
  int calls = 0;
  // Due one second from here. A due time built on the game clock would be 0 + 1, which the 5 real
  // seconds have already passed, and the call would run on the next step.
  Invoker::InvokeIgnoreTimeScale([&] { ++calls; }, 1.0f);
  w.world->Step();
  EXPECT_EQ(calls, 0) << "not at once";
  // Together with the single step before it this makes about 1.1 seconds, just past the delay.
  w.world->StepSeconds(1.0f);
  EXPECT_EQ(calls, 1);
  engine::Time::ReleasePause(&owner);
}

TEST(Invoker, ANegativeOrNotANumberDelayIsLoggedAndRunsNextFrame) {
  for (const float delay : {-3.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(delay);
    // A new world for each delay also clears the log, so the warning found below belongs to this
    // value.
    UtilityWorld w;
    w.world->scene();
    int calls = 0;
    Invoker::InvokeIgnoreTimeScale([&] { ++calls; }, delay);
    // The warning is written while scheduling, so it is there before any frame has run.
    EXPECT_TRUE(engine::Log::Contains("[ Invoker ] : delay"));
    w.world->Step();
    EXPECT_EQ(calls, 1);
  }
}

TEST(Invoker, ACallAddedByARunningCallWaitsForTheNextFrame) {
  UtilityWorld w;
  w.world->scene();
  std::vector<int64_t> frames;
  Invoker::InvokeIgnoreTimeScale(
      [&] {
        frames.push_back(engine::Time::frameCount());
        // Runs while the invoker is walking its active list. The new item goes to the pending
        // list, which is emptied only at the start of the next onFrame, so even a delay of 0 waits
        // one frame.
        Invoker::InvokeIgnoreTimeScale([&] { frames.push_back(engine::Time::frameCount()); }, 0);
      },
      0);
  Invoker::InvokeIgnoreTimeScale({}, 0);  // empty: skipped
  // The first step runs the outer call and the second the inner one; the third would show a call
  // that ran twice.
  w.world->Step(3);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0] + 1);
  // Zero also shows that the empty call was removed from the list and not just passed over.
  EXPECT_EQ(Invoker::Instance()->PendingCount(), 0u);
}

// A scene that scheduled a call and was unloaded: the call is dropped; and
// an invoker destroyed with its scene is made anew on next use.
TEST(Invoker, CallsOfAnUnloadedSceneAreDroppedAndADestroyedInvokerIsMadeAnew) {
  UtilityWorld w;
  engine::Scene* first = w.world->scene();
  // Creates the invoker while `first` is the newest scene. Otherwise it would be created in
  // `level` and be destroyed with it, and the test would not reach the check for a lost scheduler.
  ASSERT_NE(Invoker::Instance(), nullptr);
  engine::Scene* level =
      w.Load(R"({"objects": [{"name": "Exposer", "components": [{"type": "SceneObjectExposer"}]}]})");
  auto* scheduler = level->FindObject("Exposer")->GetComponent<SceneObjectExposer>();
  int calls = 0;
  // Going through CallGameCode makes the component the current caller, which Add stores with the
  // item as its scheduler.
  engine::CallGameCode(scheduler, "test", [&] { Invoker::InvokeIgnoreTimeScale([&] { ++calls; }, 0.2f); });
  // Unloaded with 0.2 seconds still to wait. The following 0.5 seconds pass the due time with the
  // invoker alive, so a count of 0 means the item was dropped on account of its scheduler.
  w.world->engine().UnloadScene(level);
  w.world->StepSeconds(0.5f);
  EXPECT_EQ(calls, 0);

  // This time the scene that holds the invoker itself goes.
  w.world->engine().UnloadScene(first);
  w.world->Step();
  w.Load(R"({"objects": []})");  // the next scene
  // Instance() has to create a new invoker in the scene just loaded; the count reaches 1 only if
  // that one receives its frames.
  Invoker::InvokeIgnoreTimeScale([&] { ++calls; }, 0.1f);
  w.world->StepSeconds(0.3f);
  EXPECT_EQ(calls, 1);
}

// ---- PlatformSwitcher -------------------------------------------------------------

TEST(PlatformSwitcher, ActivatesThePlatformsListOnlyWhenEveryListedObjectIsAuthoredInactive) {
  // In the last row the ios object is shown because it was authored active, not because it was
  // switched on. The proof that nothing was activated is the android object, which stays hidden.
  const struct {
    const char* name;
    bool iPhone;
    bool iosObjectActive;
    bool androidShown, iosShown, editorShown;
    const char* error;
  } cases[] = {
      {"desktop plays the android list", false, false, true, false, false, nullptr},
      {"an iPhone build the ios list", true, false, false, true, false, nullptr},
      {"an active ios object stops everything", false, true, false, true, false,
       "[ ORVO E ][ PlatformSwitcher ] : ios object must be deactivate on awake"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UtilityWorld w;
    // Set before the load, because the component picks its list in onCreate.
    if (c.iPhone)
      engine::SdkServices::InstallScripted(w.world->engine(), std::make_shared<engine::ScriptedAdNetwork>())
          .appInfo.platform = engine::RuntimePlatform::IPhone;
    engine::Scene* s = w.Load(std::string(R"({"objects": [
      {"name": "A", "active": false}, {"name": "I", "active": )") +
                              (c.iosObjectActive ? "true" : "false") + R"(}, {"name": "E", "active": false},
      {"name": "Switcher", "components": [{"type": "PlatformSwitcher", "android": ["@/A"], "ios": ["@/I"],
                                           "editor": ["@/E"]}]}]})");
    EXPECT_EQ(s->FindObjectIncludingInactive("A")->activeSelf(), c.androidShown);
    EXPECT_EQ(s->FindObjectIncludingInactive("I")->activeSelf(), c.iosShown);
    EXPECT_EQ(s->FindObjectIncludingInactive("E")->activeSelf(), c.editorShown);
    if (c.error) {
      EXPECT_TRUE(engine::Log::Contains(c.error));
    }
  }
}

// ---- PositionTracker, SortingOrderSetter, StatusForward, DontDestroy -------------------

TEST(PositionTracker, FollowsTheTargetsXAndYWithTheRelationAtTheTargetsZ) {
  UtilityWorld w;
  engine::Scene* s = w.Load(R"({"objects": [
    {"name": "Target", "transform": {"position": [2, 3, 7]}},
    {"name": "Label", "transform": {"position": [0, 0, -4]},
     "components": [{"type": "PositionTracker", "target": "@/Target", "relation": [1, -0.5]}]}]})");
  w.world->Step();
  // Moved after a first frame has already placed the label, so the result shows that it keeps
  // following.
  s->FindObject("Target")->transform().SetPosition({-1, 4, 9});
  w.world->Step();
  const engine::Vector3 p = s->FindObject("Label")->transform().position();
  // With relation (1, -0.5) the new target gives x = -1 + 1 = 0 and y = 4 - 0.5 = 3.5.
  EXPECT_FLOAT_EQ(p.x, 0);
  EXPECT_FLOAT_EQ(p.y, 3.5f);
  EXPECT_FLOAT_EQ(p.z, 9) << "the target's z, not its own";
}

TEST(PositionTracker, WithoutATargetLogsOnceAndMovesNothing) {
  UtilityWorld w;
  engine::Scene* s = w.Load(R"({"objects": [
    {"name": "Label", "transform": {"position": [5, 6, 0]}, "components": [{"type": "PositionTracker"}]}]})");
  // Several frames, so that a warning repeated on each one would show in the count.
  w.world->Step(3);
  EXPECT_FLOAT_EQ(s->FindObject("Label")->transform().position().x, 5);
  int lines = 0;
  // The comparison adds 1 for a line that carries the tag and 0 for the others.
  for (const auto& l : engine::Log::Lines()) lines += l.find("[ PositionTracker ]") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST(SortingOrderSetter, SetsItsRenderersOrderAtStartAndLogsWithoutOne) {
  UtilityWorld w;
  engine::Scene* s = w.Load(R"({"objects": [
    {"name": "Drawn", "components": [{"type": "SpriteRenderer", "sortingOrder": 2},
                                     {"type": "SortingOrderSetter", "sortingOrder": 40}]},
    {"name": "Bare", "components": [{"type": "SortingOrderSetter", "sortingOrder": 40}]}]})");
  // The order is set in onStart, so a frame is run before looking.
  w.world->Step();
  // The renderer is authored with 2, so 40 can only have come from the setter.
  EXPECT_EQ(s->FindObject("Drawn")->GetComponent<engine::SpriteRenderer>()->sortingOrder(), 40);
  EXPECT_TRUE(engine::Log::Contains("[ SortingOrderSetter ] : \"/Bare\" has no renderer"));
}

TEST(StatusForward, ForwardsEveryEnableAndDisable) {
  UtilityWorld w;
  engine::Scene* s = w.Load(R"({"objects": [{"name": "O", "components": [{"type": "StatusForward"}]}]})");
  engine::SceneObject* o = s->FindObject("O");
  int enables = 0, disables = 0;
  auto* forward = o->GetComponent<StatusForward>();
  // Subscribed after the load, so the enabling during the load is not counted and two toggles give
  // exactly 2 of each.
  engine::Subscription a = forward->onStatusEnableAsObservable().Subscribe([&](const auto&...) { ++enables; });
  engine::Subscription b = forward->onStatusDisableAsObservable().Subscribe([&](const auto&...) { ++disables; });
  for (int i = 0; i < 2; ++i) {
    o->SetActive(false);
    o->SetActive(true);
  }
  EXPECT_EQ(enables, 2);
  EXPECT_EQ(disables, 2);
}

TEST(DontDestroy, TheObjectOutlivesItsScene) {
  UtilityWorld w;
  engine::Scene* s = w.Load(R"({"objects": [{"name": "Kept", "components": [{"type": "DontDestroy"}]}]})");
  // A Ref turns false once its object is destroyed, so it can be tested after the unload where a
  // plain pointer could not.
  engine::Ref<engine::SceneObject> kept(s->FindObject("Kept"));
  // The move is posted to the start of the next frame. Without this step the object would still be
  // in its scene and go down with it.
  w.world->Step();
  w.world->engine().UnloadScene(s);
  w.world->Step();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->scene(), w.world->engine().persistentScene());
}

}  // namespace
}  // namespace Orvo::Util
