// The frame walks visit only components whose type overrides the hook, and
// keep the order of the single walk they replace: the order the components
// started (or were enabled again) in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/fields.h"

namespace engine {
namespace {

// Null outside a running test, which makes Note drop whatever a hook reports then.
std::vector<std::string>* gCalls = nullptr;

void Note(const std::string& tag, const char* what) {
  if (gCalls) gCalls->push_back(tag + ":" + what);
}

class Tagged : public Component {
 public:
  std::string tag;
  void onStart() override { Note(tag, "start"); }
};

class FrameOnly : public Tagged {
 public:
  void onFrame() override { Note(tag, "frame"); }
};

class LateOnly : public Tagged {
 public:
  void onLateFrame() override { Note(tag, "late"); }
};

class Both : public Tagged {
 public:
  void onFrame() override { Note(tag, "frame"); }
  void onLateFrame() override { Note(tag, "late"); }
};

// Inherits its hook from a base that is not Component.
class FrameByInheritance : public FrameOnly {};

// Hooks the engine cannot name from outside still count as overrides.
class PrivateHooks : public Tagged {
 private:
  void onFrame() override { Note(tag, "frame"); }
  void onLateFrame() override { Note(tag, "late"); }
};

// Checked at compile time: overriding onStart alone counts for neither walk, so Tagged stays out
// of both.
static_assert(!FrameHooks::Of<Tagged>().frame && !FrameHooks::Of<Tagged>().lateFrame);
static_assert(FrameHooks::Of<FrameOnly>().frame && !FrameHooks::Of<FrameOnly>().lateFrame);
static_assert(!FrameHooks::Of<LateOnly>().frame && FrameHooks::Of<LateOnly>().lateFrame);
static_assert(FrameHooks::Of<FrameByInheritance>().frame && !FrameHooks::Of<FrameByInheritance>().lateFrame);
static_assert(FrameHooks::Of<PrivateHooks>().frame && FrameHooks::Of<PrivateHooks>().lateFrame);

using Calls = std::vector<std::string>;

class FrameHooksTest : public ::testing::Test {
 protected:
  void SetUp() override { gCalls = &calls; }
  void TearDown() override { gCalls = nullptr; }

  template <class T>
  T* Add(std::string tag) {
    // The tag is set only after AddComponent has returned, so a hook run inside that call would
    // record an empty tag. onStart waits for the next Tick and therefore sees it.
    T* c = object->AddComponent<T>();
    c->tag = std::move(tag);
    return c;
  }
  Calls Step() {
    engine.Tick(1.0f / 60);
    // Hands over the calls of this one frame and leaves the list empty, so the next Step starts
    // from nothing.
    return std::exchange(calls, {});
  }

  // Declared before engine, so it is destroyed after it.
  Calls calls;
  Engine engine;
  Scene* scene = engine.CreateScene("test");
  SceneObject* object = scene->CreateObject("O");
};

TEST_F(FrameHooksTest, EachWalkCallsOnlyTheOverridingComponentsInTheOrderTheyStarted) {
  Add<Both>("both");
  Add<Tagged>("none");
  Add<LateOnly>("late");
  Add<FrameByInheritance>("inherited");
  Add<PrivateHooks>("private");
  EXPECT_EQ(Step(), (Calls{"both:start", "none:start", "late:start", "inherited:start", "private:start", "both:frame",
                           "inherited:frame", "private:frame", "both:late", "late:late", "private:late"}));
  // Both, FrameByInheritance and PrivateHooks make up the frame walk; Both, LateOnly and
  // PrivateHooks make up the late one. Tagged is in neither, though it did get its onStart.
  EXPECT_EQ(engine.stats().frameComponents, 3u);
  EXPECT_EQ(engine.stats().lateFrameComponents, 3u);
}

TEST_F(FrameHooksTest, AComponentEnabledAgainJoinsBothWalksAtTheEnd) {
  Both* first = Add<Both>("first");
  Add<FrameOnly>("frame");
  Add<LateOnly>("late");
  Step();
  first->SetEnabled(false);
  EXPECT_EQ(Step(), (Calls{"frame:frame", "late:late"}));
  first->SetEnabled(true);
  // "first" started before the others but now comes last in each walk, and it gets no second
  // onStart.
  EXPECT_EQ(Step(), (Calls{"frame:frame", "first:frame", "late:late", "first:late"}));
  object->SetActive(false);
  // Deactivating the object takes its components out of the walks, so the counts drop to zero as
  // well as the calls.
  EXPECT_EQ(Step(), Calls{});
  EXPECT_EQ(engine.stats().frameComponents, 0u);
  EXPECT_EQ(engine.stats().lateFrameComponents, 0u);
}

TEST_F(FrameHooksTest, TheRegistryStampsItsTypesAndAComponentMadeElsewhereIsWalkedForBoth) {
  ComponentRegistry registry;
  registry.Register<Tagged>("Tagged");
  registry.Register<LateOnly>("LateOnly");
  object->AddComponentOwned(registry.Find("Tagged")->create());
  object->AddComponentOwned(registry.Find("LateOnly")->create());
  // These two never get a tag, so they record ":start" and ":late". The result is dropped here,
  // but the untagged ":late" shows up again in the next Step.
  Step();
  EXPECT_EQ(engine.stats().frameComponents, 0u);
  EXPECT_EQ(engine.stats().lateFrameComponents, 1u);

  // Built without its type in view: walked for both hooks, and still only
  // its own override is heard.
  auto* plain = static_cast<LateOnly*>(object->AddComponentOwned(std::make_unique<LateOnly>()));
  plain->tag = "plain";
  EXPECT_EQ(Step(), (Calls{"plain:start", ":late", "plain:late"}));
  // The plain LateOnly is counted in the frame walk although it has no onFrame of its own; the
  // late walk goes from 1 to 2.
  EXPECT_EQ(engine.stats().frameComponents, 1u);
  EXPECT_EQ(engine.stats().lateFrameComponents, 2u);
}

}  // namespace
}  // namespace engine
