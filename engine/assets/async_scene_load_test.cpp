/*
 * Runs asynchronous scene loads against a real engine, one Tick at a time, and checks what is
 * visible at each state. The fixture serves small JSON scenes and templates from memory, and each
 * test starts a load, ticks until the state it wants, then reads the handle, the engine's scene
 * list and static counters. Those counters, raised by the two test components, show whether
 * anything in a scene has run. A load that is still held stops at Built, so tests of activation
 * must call SetAllowSceneActivation and tick again. The later tests end a load early or make it
 * fail.
 */
#include "engine/assets/async_scene_load.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/assets/test_components.h"
#include "engine/log/log.h"
#include "engine/scene/held_scene.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// Counts what the engine lets it do.
class Counter : public Component {
 public:
  // Static, so the counts cover every Counter in every scene and outlive a test; the fixture sets
  // them back to zero.
  static inline int created = 0;
  static inline int frames = 0;
  void onCreate() override { ++created; }
  void onFrame() override { ++frames; }
  static void Describe(Fields<Counter>&) {}
};

// Prepares while held by building a child from a template, as a pool does.
class Preparer : public Component, public PreparedWhileHeld {
 public:
  static inline int prepared = 0;
  // Starts at -1 so that a Preparer that never ran cannot be mistaken for one that ran while
  // Counter::created was 0.
  static inline int createdWhenPrepared = -1;
  void PrepareWhileHeld() override {
    ++prepared;
    // Read before the template is instantiated, so the value shows what had been created up to
    // this call and not what the call itself adds. A later Preparer overwrites it.
    createdWhenPrepared = Counter::created;
    const Assets* assets = scene()->engine()->Get<Assets>();
    // The new child hangs under this component's own object and brings a Counter with it. If
    // building it ran onCreate at once, Counter::created would rise while the scene is still held.
    InstantiateTemplate(*scene(), assets->registry(), "t/two", sceneObject());
  }
  static void Describe(Fields<Preparer>&) {}
};

// A scene of `roots` roots with two children each, the last child holding
// a reference back to the first root.
std::string WideScene(int roots) {
  std::string objects;
  for (int i = 0; i < roots; ++i) {
    if (i) objects += ",";
    // Every root carries one Counter, so the number of roots is also the number of onCreate calls
    // to expect. Each root adds three objects: 40 roots make 120.
    objects += R"({"name": "R)" + std::to_string(i) + R"(", "components": [{"type": "Counter"}], "children": [
      {"name": "A"}, {"name": "B", "components": [{"type": "Probe", "other": "@/R0"}]}]})";
  }
  return R"({"name": "wide", "objects": [)" + objects + "]}";
}

class AsyncSceneLoadTest : public ::testing::Test {
 protected:
  AsyncSceneLoadTest() {
    // The component types are registered before any scene is loaded, since the JSON names them by
    // these strings.
    asset_test::RegisterTestComponents(registry);
    registry.Register<Counter>("Counter");
    registry.Register<Preparer>("Preparer");
    assets = &Assets::Install(engine, "", registry);
    assets->AddSource("scenes/wide.scene.json", WideScene(40));
    assets->AddSource("scenes/tpl.scene.json", R"({"objects": [{"template": "t/one", "name": "FromTemplate"}]})");
    // The chain is scene, t/one, t/two: the only Counter sits two templates deep, so one creation
    // proves that both were resolved.
    assets->AddSource("templates/t/one.json", R"({"name": "One", "children": [{"template": "t/two"}]})");
    assets->AddSource("templates/t/two.json", R"({"name": "Two", "components": [{"type": "Counter"}]})");
    first = engine.CreateScene("first");
    Counter::created = 0;
    Counter::frames = 0;
    Preparer::prepared = 0;
    Preparer::createdWhenPrepared = -1;
  }

  // The worker reads on its own thread: frames with a little real time.
  bool TickUntil(const std::function<bool()>& pred, int maxFrames = 3000) {
    // The predicate is asked before each tick, so a condition that already holds costs no frame,
    // and once more after the loop to cover the last tick. It must therefore bear repeated calls.
    // With 3000 frames of at least 1 ms each, giving up takes three seconds or more.
    for (int i = 0; i < maxFrames && !pred(); ++i) {
      engine.Tick(1 / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }
  bool Loaded(const char* name) const {
    // Looks only at the scenes the engine lists, which is how the tests tell a held scene from an
    // active one.
    for (size_t i = 0; i < engine.sceneCount(); ++i)
      if (engine.scene(i)->name() == name) return true;
    return false;
  }

  // Declared before the engine, so it is destroyed after it: members go in reverse order, and the
  // engine's assets were installed with this registry.
  ComponentRegistry registry;
  Engine engine;
  Assets* assets = nullptr;
  Scene* first = nullptr;
};

TEST_F(AsyncSceneLoadTest, AHeldSceneIsBuiltButNeitherRunsNorIsFoundUntilReleased) {
  AsyncSceneLoad::Options options;
  options.replacing = first;
  auto load = AsyncSceneLoad::Start(engine, registry, "scenes/wide.scene.json", options);
  // Activation has not been allowed yet, so the load comes to rest at Built and the checks below
  // cannot race with it.
  ASSERT_TRUE(TickUntil([&] { return load->state() == AsyncSceneLoad::State::Built; }));
  // No sleeping here: the worker's part is over, and the ticks only give a held scene the chance
  // to run by mistake.
  for (int i = 0; i < 30; ++i) engine.Tick(1 / 60.f);
  EXPECT_EQ(Counter::created, 0);
  EXPECT_EQ(Counter::frames, 0);
  EXPECT_EQ(Scene::FindIncludingInactive("R0"), nullptr);
  EXPECT_FALSE(Loaded("wide"));
  EXPECT_TRUE(Loaded("first"));

  load->SetAllowSceneActivation(true);
  // A single tick has to do the whole activation: the state changes, all 40 Counters are created
  // and the replaced scene leaves the list.
  engine.Tick(1 / 60.f);
  EXPECT_EQ(load->state(), AsyncSceneLoad::State::Active);
  EXPECT_EQ(Counter::created, 40);
  EXPECT_NE(Scene::Find("R39"), nullptr);
  EXPECT_FALSE(Loaded("first")) << "the replaced scene goes";
  auto* probe = load->scene()->FindObject("R5")->Find("B")->GetComponent<asset_test::Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->other.get(), Scene::Find("R0")) << "references resolve across slices";
  engine.Tick(1 / 60.f);
  // Two ticks have passed since the release, yet the total is 40 and not 80: each Counter gets its
  // first onFrame in the tick after the one that created it.
  EXPECT_EQ(Counter::frames, 40);
}

TEST_F(AsyncSceneLoadTest, ReleasedEarlyItActivatesAsSoonAsItIsBuilt) {
  auto load = AsyncSceneLoad::Start(engine, registry, "scenes/tpl.scene.json");
  // Allowed before the first tick, so the load passes through Built without anyone waiting for
  // that state.
  load->SetAllowSceneActivation(true);
  ASSERT_TRUE(TickUntil([&] { return load->isDone(); }));
  EXPECT_EQ(load->state(), AsyncSceneLoad::State::Active);
  EXPECT_NE(Scene::Find("Two"), nullptr) << "templates of templates come with it";
  EXPECT_EQ(Counter::created, 1);
  EXPECT_TRUE(Loaded("first")) << "nothing named to replace";
}

TEST_F(AsyncSceneLoadTest, TheTreeIsBuiltInSlicesInTheSameOrderAsAWholeLoad) {
  AsyncSceneLoad::Options options;
  options.sliceSeconds = 0;  // one object a frame
  auto load = AsyncSceneLoad::Start(engine, registry, "scenes/wide.scene.json", options);
  // Waits out the worker first, so that the loop below counts building frames only.
  ASSERT_TRUE(TickUntil([&] { return load->state() != AsyncSceneLoad::State::Reading; }));
  int frames = 0;
  // The cap of 1000 ends the loop if building never finishes; the assertion on Active further down
  // then reports it.
  while (load->state() == AsyncSceneLoad::State::Building && frames < 1000) {
    engine.Tick(1 / 60.f);
    ++frames;
  }
  // The scene has 120 objects; a bound of 100 leaves some slack and still rules out building
  // several objects a frame throughout.
  EXPECT_GE(frames, 100) << "40 roots with 2 children each, one a frame";
  load->SetAllowSceneActivation(true);
  engine.Tick(1 / 60.f);
  ASSERT_EQ(load->state(), AsyncSceneLoad::State::Active);

  // Loads the same file in one go next to the sliced one. Both scenes now hold objects of the same
  // names, so the comparison goes through each scene's own roots and not through Scene::Find.
  Scene* whole = LoadSceneFile(engine, registry, "scenes/wide.scene.json");
  ASSERT_NE(whole, nullptr);
  ASSERT_EQ(whole->rootCount(), load->scene()->rootCount());
  for (size_t i = 0; i < whole->rootCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(whole->root(i)->name(), load->scene()->root(i)->name());
    ASSERT_EQ(whole->root(i)->childCount(), load->scene()->root(i)->childCount());
    EXPECT_EQ(whole->root(i)->child(1)->name(), load->scene()->root(i)->child(1)->name());
  }
}

TEST_F(AsyncSceneLoadTest, ComponentsPrepareOnceWhileHeldAndWhatTheyBuildWaitsForTheScene) {
  assets->AddSource("scenes/prep.scene.json", R"({"objects": [
      {"name": "On", "components": [{"type": "Preparer"}, {"type": "Counter"}]},
      {"name": "Off", "active": false, "components": [{"type": "Preparer"}]}]})");
  AsyncSceneLoad::Options options;
  options.sliceSeconds = 0;  // one step a frame
  auto load = AsyncSceneLoad::Start(engine, registry, "scenes/prep.scene.json", options);
  // Built is reached only after the preparing, so the counts below are final without another tick.
  ASSERT_TRUE(TickUntil([&] { return load->state() == AsyncSceneLoad::State::Built; }));
  EXPECT_EQ(Preparer::prepared, 2) << "inactive objects prepare too";
  EXPECT_EQ(Preparer::createdWhenPrepared, 0) << "before anything of the scene runs";
  EXPECT_EQ(Counter::created, 0) << "what was prepared waits too";
  EXPECT_EQ(assets->cachedDocumentCount(), 0u) << "released after the preparing";
  for (int i = 0; i < 5; ++i) engine.Tick(1 / 60.f);
  EXPECT_EQ(Preparer::prepared, 2) << "once";

  load->SetAllowSceneActivation(true);
  engine.Tick(1 / 60.f);
  ASSERT_EQ(load->state(), AsyncSceneLoad::State::Active);
  // On has its own Counter and the one in its prepared child, which makes 2. The child prepared
  // under Off exists as well, but its Counter is not created because Off is inactive.
  EXPECT_EQ(Counter::created, 2) << "the scene's own and the prepared child under the active object";
  EXPECT_NE(load->scene()->FindPath("/On/Two"), nullptr);
  EXPECT_NE(load->scene()->FindObjectIncludingInactive("Off")->Find("Two"), nullptr);

  ASSERT_NE(LoadSceneFile(engine, registry, "scenes/prep.scene.json"), nullptr);
  EXPECT_EQ(Preparer::prepared, 2) << "a scene loaded at once does not prepare";
}

TEST_F(AsyncSceneLoadTest, ASlowReadKeepsTheFramesGoingAndActivatesWhenDone) {
  AsyncSceneLoad::Options options;
  // Holds the worker back for a quarter of a second, long enough for many frames to pass in
  // Reading.
  options.workerDelaySeconds = 0.25;
  auto load = AsyncSceneLoad::Start(engine, registry, "scenes/tpl.scene.json", options);
  load->SetAllowSceneActivation(true);
  int readingFrames = 0;
  while (load->state() == AsyncSceneLoad::State::Reading && readingFrames < 5000) {
    engine.Tick(1 / 60.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++readingFrames;
  }
  // If Tick waited for the worker, the loop would end after a frame or so. More than 20 frames in
  // 250 ms only asks for an average below about 12 ms a frame.
  EXPECT_GT(readingFrames, 20) << "the main thread never waits for the worker";
  ASSERT_TRUE(TickUntil([&] { return load->isDone(); }));
  EXPECT_EQ(load->state(), AsyncSceneLoad::State::Active);
}

TEST_F(AsyncSceneLoadTest, QuittingOrCancellingMidLoadStopsTheWorkerAndBuildsNothing) {
  struct Case {
    const char* name;
    std::function<void(AsyncSceneLoad&)> stop;
  };
  const Case cases[] = {
      {"app quit", [&](AsyncSceneLoad&) { engine.PushEvent({PlatformEvent::Kind::Quit}); }},
      {"cancel", [](AsyncSceneLoad& l) { l.Cancel(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases share one fixture and engine, so the count is reset here and not just in the
    // constructor.
    Counter::created = 0;
    AsyncSceneLoad::Options options;
    // Five seconds is far longer than the few ticks of a case, so the stop arrives while the
    // worker is still busy.
    options.workerDelaySeconds = 5;
    auto load = AsyncSceneLoad::Start(engine, registry, "scenes/tpl.scene.json", options);
    // Activation is allowed in advance, so that only the stop can keep the scene from appearing.
    load->SetAllowSceneActivation(true);
    engine.Tick(1 / 60.f);
    c.stop(*load);
    engine.Tick(1 / 60.f);
    EXPECT_EQ(load->state(), AsyncSceneLoad::State::Cancelled);
    engine.Tick(1 / 60.f);
    EXPECT_EQ(Counter::created, 0);
    EXPECT_FALSE(Loaded("tpl"));
  }
}

TEST_F(AsyncSceneLoadTest, AnEngineThatGoesMidLoadJoinsItsWorker) {
  // An engine of its own, so that it can be destroyed in the middle of a load while the fixture's
  // registry lives on.
  auto local = std::make_unique<Engine>();
  Assets::Install(*local, "", registry).AddSource("scenes/x.scene.json", R"({"objects": []})");
  AsyncSceneLoad::Options options;
  options.workerDelaySeconds = 5;
  auto load = AsyncSceneLoad::Start(*local, registry, "scenes/x.scene.json", options);
  local.reset();
  // Read after the engine is gone: the handle has to stay usable beyond the engine that ran the
  // load.
  EXPECT_EQ(load->state(), AsyncSceneLoad::State::Cancelled);
}

TEST_F(AsyncSceneLoadTest, AMissingOrBrokenSceneFailsWithItsErrorsLogged) {
  assets->AddSource("scenes/broken.scene.json", "{\"objects\": [");
  const struct {
    const char* path;
    const char* logged;
  } cases[] = {{"scenes/none.scene.json", "scenes/none.scene.json: expected a JSON document, found no such file"},
               {"scenes/broken.scene.json", "scenes/broken.scene.json"}};
  int failures = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Each case must find its own messages, not those left by the one before.
    Log::ClearLines();
    auto load = AsyncSceneLoad::Start(engine, registry, c.path);
    bool told = false;
    // Records the state as the callback sees it, so the load must already be Failed when it
    // reports that it is done.
    load->OnDone([&](AsyncSceneLoad& l) { told = l.state() == AsyncSceneLoad::State::Failed; });
    // Activation was never allowed here: a failed load is done without waiting for its release.
    ASSERT_TRUE(TickUntil([&] { return load->isDone(); }));
    EXPECT_TRUE(told);
    EXPECT_TRUE(Log::Contains(c.logged));
    EXPECT_TRUE(Log::Contains(std::string("the scene ") + c.path + " could not be loaded"));
    // The count belongs to the engine and adds up over the cases, 1 after the first and 2 after
    // the second.
    EXPECT_EQ(SceneLoads::Of(engine).failures(), ++failures);
  }
}

}  // namespace
}  // namespace engine
