// The supply box: off until this launch's fetch is read, then one drop per
// stage at the drawn try, the fall, the sway and the landing.
#include "game/challenge/supply_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/log/log.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/services/remote_settings_fake.h"
#include "engine/testing/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"
#include "game/core/register.h"
#include "lib/remote/remote_register.h"

namespace quorl {
namespace {

// The store declares the three keys unless `declareRange` is off.
std::string BoxScene(bool declareRange = true) {
  // With declareRange off this text is empty, so intConfigs becomes an empty array and only the
  // bool switch stays declared. The JSON is valid either way, as the spliced text is the array's
  // whole content.
  const std::string ints = declareRange ? R"({"key": "supplyBoxShowRandomMin", "defaultValue": 3},
                                              {"key": "supplyBoxShowRandomMax", "defaultValue": 6})"
                                        : "";
  // The SupplyBox rect stretches over the canvas and Box is anchored to its bottom centre, so the
  // box's anchoredPosition.y counts upward from the bottom edge of a canvas with a reference
  // height of 1920.
  return R"({"objects": [
    {"name": "RemoteConfig", "components": [{"type": "RemoteConfig",
      "boolConfigs": [{"key": "switchSupplyBox", "defaultValue": false}], "intConfigs": [)" +
         ints + R"(]}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920]},
        {"type": "Canvas"}],
     "children": [
      {"name": "SupplyBox", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "SupplyBox", "rotationCurve": [[0, 0, 0, 0], [0.3, -3, 0, 0], [0.7, 2, 0, 0], [1, 1, 0, 0]]}],
       "children": [
        {"name": "Box", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [240, 240]},
            {"type": "Image"}, {"type": "Button"}],
         "children": [
          {"name": "ImageShadow", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
          {"name": "ImageParachute", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]}]})";
}

// Each test launches a world, feeds it a fetch and drives the box through its stage and play hooks
// by hand. Members are destroyed in reverse order, so the registry, which the world is given by
// pointer, must stay declared before the world.
class SupplyBoxTest : public ::testing::Test {
 protected:
  engine::ComponentRegistry registry;
  std::unique_ptr<engine::testing::World> world;
  // Launch sets this and box anew; neither may be used after the world they came from is replaced.
  engine::FakeRemoteSettings* remote = nullptr;
  SupplyBox* box = nullptr;

  SupplyBoxTest() {
    // The scene names its components by type, so the registrations have to be done before Launch
    // loads it.
    engine::RegisterUIComponents(registry);
    Orvo::Third::RegisterRemoteComponents(registry);
    RegisterCoreComponents(registry);
  }
  // Loads the scene; a fetch (when given) completes `fetchAfter` seconds in.
  void Launch(const char* fetched, bool declareRange = true, float fetchAfter = 0.0f) {
    // Ends the old world before the new one is built. The assignment below would otherwise
    // construct the new one while the old still lives.
    world.reset();
    engine::testing::WorldOptions o;
    o.registry = &registry;
    world = std::make_unique<engine::testing::World>(o);
    // Installed before the scene loads, so the fake is in place when the components start.
    remote = &engine::FakeRemoteSettings::Install(world->engine());
    // Leaves only this launch's lines for Contains to find, which matters to a test that launches
    // several times.
    engine::Log::ClearLines();
    std::vector<std::string> errors;
    world->LoadScene(BoxScene(declareRange), &errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    box = engine::Scene::FindIncludingInactive("SupplyBox")->GetComponent<SupplyBox>();
    world->Step();
    world->StepSeconds(fetchAfter);
    if (fetched) remote->CompleteFetch(fetched);
    world->StepSeconds(1.6f);  // the routine looks again every 1.5 s
  }
  // Looked up by name on each call, so no pointer outlives a launch, and with inactive objects
  // included because the box is inactive until it drops.
  engine::SceneObject& Box() { return *engine::Scene::FindIncludingInactive("Box"); }
  engine::RectTransform& BoxRect() { return *Box().GetComponent<engine::RectTransform>(); }
  // Plays stage starts and tries; the try at which the box dropped, or 0.
  int DropTry(int tries) {
    // The stage start must put away a box left from the stage before; if it stayed active, the
    // first try below would be reported as the drop.
    box->OnStageStart();
    for (int t = 1; t <= tries; ++t) {
      box->OnPlayStart();
      if (Box().activeSelf()) return t;
    }
    return 0;
  }
};

TEST_F(SupplyBoxTest, TheFetchedRangeDecidesTheTryOfTheDropInEveryStage) {
  struct Case {
    const char* name;
    const char* fetched;
    bool declareRange;
    int expectedTry;  // 0: never
    const char* logged;
  };
  // Equal ends take the chance out of the draw, so 2..2 must drop at try 2. A fetch without the
  // switch leaves its declared default, false, in force, and the box never drops.
  const Case cases[] = {
      {"2..2", R"({"switchSupplyBox": true, "supplyBoxShowRandomMin": 2, "supplyBoxShowRandomMax": 2})", true, 2, ""},
      {"1..1", R"({"switchSupplyBox": true, "supplyBoxShowRandomMin": 1, "supplyBoxShowRandomMax": 1})", true, 1, ""},
      {"switched off", R"({"switchSupplyBox": false, "supplyBoxShowRandomMin": 1, "supplyBoxShowRandomMax": 1})", true,
       0, ""},
      {"no switch in the fetch", R"({"supplyBoxShowRandomMin": 1, "supplyBoxShowRandomMax": 1})", true, 0, ""},
      {"no fetch", nullptr, true, 0, ""},
      {"3..3", R"({"switchSupplyBox": true, "supplyBoxShowRandomMin": 3, "supplyBoxShowRandomMax": 3})", true, 3, ""},
      {"keys the store does not declare", R"({"switchSupplyBox": true})", false, 0,
       "the remote store lacks a supply box key; the supply box stays off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Launch(c.fetched, c.declareRange);
    for (int stage = 1; stage <= 3; ++stage) {
      SCOPED_TRACE(stage);
      // The highest try expected is 3, so six tries leave room for a late drop to show up as a
      // wrong number.
      EXPECT_EQ(DropTry(6), c.expectedTry);
      // Half a second into a fall of four, a dropped box is still in the air when the next stage
      // starts.
      world->StepSeconds(0.5f);
    }
    if (*c.logged) {
      EXPECT_TRUE(engine::Log::Contains(c.logged));
    }
  }
}

TEST_F(SupplyBoxTest, ARangeGivenHighToLowIsSwappedWithALogLineAndDrawnClosed) {
  Launch(R"({"switchSupplyBox": true, "supplyBoxShowRandomMin": 4, "supplyBoxShowRandomMax": 2})");
  EXPECT_TRUE(engine::Log::Contains("supplyBoxShowRandomMin = 4 is above supplyBoxShowRandomMax = 2"));
  EXPECT_EQ(box->RandomMin(), 2);
  EXPECT_EQ(box->RandomMax(), 4);
  // Indexed by the try itself, so five slots are needed for 4 to be valid; slots 0 and 1 stay
  // unused.
  bool seen[5] = {};
  // If the three tries are equally likely, the chance that sixty draws miss a given one is
  // (2/3)^60, about 3 in 100 billion.
  for (int stage = 0; stage < 60; ++stage) {
    const int at = DropTry(6);
    // These two checks also guard the array index below, so they must stop the test rather than
    // just record a failure.
    ASSERT_GE(at, 2);
    ASSERT_LE(at, 4);
    seen[at] = true;
  }
  EXPECT_TRUE(seen[2] && seen[3] && seen[4]) << "both ends are drawn";
}

TEST_F(SupplyBoxTest, AFetchArrivingLaterIsReadOnItsNextLookAndThenFixed) {
  Launch(nullptr);
  EXPECT_FALSE(box->IsAvaliableSupplyBoxFeature());
  remote->CompleteFetch(R"({"switchSupplyBox": true, "supplyBoxShowRandomMin": 1, "supplyBoxShowRandomMax": 1})");
  world->StepSeconds(1.6f);
  EXPECT_TRUE(box->IsAvaliableSupplyBoxFeature());
  remote->CompleteFetch(R"({"switchSupplyBox": false})");
  // Longer than two of the routine's 1.5 s intervals, so a routine still looking would have read
  // the second fetch.
  world->StepSeconds(3.2f);
  EXPECT_TRUE(box->IsAvaliableSupplyBoxFeature()) << "later fetches are not read";
}

// The steps add up to three moments of the drop: 2.0 s is mid-fall, 3.75 s is past the sway but
// before the fall ends, and 4.1 s is past the fall.
TEST_F(SupplyBoxTest, TheBoxFallsForFourSecondsSwaysAndLandsWithShadowAndFoldedParachute) {
  Launch(R"({"switchSupplyBox": true, "supplyBoxShowRandomMin": 1, "supplyBoxShowRandomMax": 1})");
  engine::SceneObject& shadow = *Box().Find("ImageShadow");
  engine::SceneObject& parachute = *Box().Find("ImageParachute");
  ASSERT_EQ(DropTry(1), 1);
  EXPECT_FLOAT_EQ(box->BoxDropStartY(), 1920 + 200);
  // 1920 * 0.147192 is about 282.6 units above the bottom edge.
  EXPECT_NEAR(box->BoxDropEndY(), 1920 * 0.147192f, 0.01f);
  EXPECT_FLOAT_EQ(BoxRect().anchoredPosition().y, box->BoxDropStartY());
  EXPECT_GE(BoxRect().anchoredPosition().x, -250.0f);
  EXPECT_LE(BoxRect().anchoredPosition().x, 250.0f);
  world->StepSeconds(2.0f);
  const float midY = BoxRect().anchoredPosition().y;
  EXPECT_LT(midY, box->BoxDropStartY());
  EXPECT_GT(midY, box->BoxDropEndY());
  // The authored curve swings both below and above zero, so the size of the angle is compared and
  // not its sign.
  EXPECT_GT(std::abs(Box().transform().localEulerAngles().z), 0.01f) << "it sways";
  EXPECT_FALSE(shadow.activeSelf());
  world->StepSeconds(1.75f);  // the sway (3.7 s) has ended: landed
  EXPECT_TRUE(shadow.activeSelf());
  world->StepSeconds(0.35f);
  EXPECT_NEAR(BoxRect().anchoredPosition().y, box->BoxDropEndY(), 0.01f);
  EXPECT_NEAR(parachute.transform().localScale().y, 0.5f, 1e-4f);
  EXPECT_NEAR(parachute.GetComponent<engine::Image>()->color().a, 0.0f, 1e-4f);

  // The next stage puts it back above the screen, folded parachute undone.
  box->OnStageStart();
  EXPECT_FALSE(Box().activeSelf());
  EXPECT_FALSE(shadow.activeSelf());
  EXPECT_FLOAT_EQ(BoxRect().anchoredPosition().y, box->BoxDropStartY());
  EXPECT_FLOAT_EQ(parachute.transform().localScale().y, 1.0f);
  EXPECT_FLOAT_EQ(parachute.GetComponent<engine::Image>()->color().a, 1.0f);
}

TEST_F(SupplyBoxTest, AResetMidDropKillsTheDropsTweens) {
  Launch(R"({"switchSupplyBox": true, "supplyBoxShowRandomMin": 1, "supplyBoxShowRandomMax": 1})");
  ASSERT_EQ(DropTry(1), 1);
  world->StepSeconds(1.0f);
  // Without a tween running here, the checks after the reset would pass without proving anything.
  ASSERT_TRUE(engine::tween::IsTweening(&BoxRect()));
  box->OnStageStart();
  EXPECT_FALSE(engine::tween::IsTweening(&BoxRect()));
  EXPECT_FALSE(engine::tween::IsTweening(&Box().transform()));
  // The fall had three seconds left, so a tween that survived the reset would have moved the box
  // by now.
  world->StepSeconds(4.0f);
  EXPECT_FLOAT_EQ(BoxRect().anchoredPosition().y, box->BoxDropStartY()) << "nothing moves it after the reset";
}

TEST_F(SupplyBoxTest, ATapOnTheBoxOnlyLogs) {
  Launch(R"({"switchSupplyBox": true, "supplyBoxShowRandomMin": 1, "supplyBoxShowRandomMax": 1})");
  ASSERT_EQ(DropTry(1), 1);
  // Click() presses the button directly, with no pointer input to simulate. The box must still be
  // active afterwards, so a tap does not put it away.
  Box().GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(engine::Log::Contains("show Box dialog"));
  EXPECT_TRUE(Box().activeSelf());
}

}  // namespace
}  // namespace quorl
