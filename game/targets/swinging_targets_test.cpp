/*
 * Builds small scenes around one swinging target at a time, runs the rig's clock to chosen moments
 * and compares the poses it reads with worked expectations. The maker functions return closures
 * that create the target's objects when the rig is built and, for some targets, store the moving
 * children in a Parts owned by the test. A Parts must therefore outlive both its rig and the
 * closures that read it. One table checks loop timings from the reset, the tests over Members()
 * put each forecasting swinger through the same hit, retry and forecast checks, and the remaining
 * tests cover single targets and incomplete set-ups.
 */
#include "game/targets/swinging_targets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/targets/target_test_scene.h"
#include "lib/tween/tweeners.h"

namespace quorl {
namespace {

using testing::HitCircle;
using testing::StageSetup;
using testing::TargetScene;
using testing::TargetSceneOptions;

// Out and back within one pass, as the stages author it.
engine::AnimationCurve OutAndBack() { return engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}); }

// Folds the angle into a signed range so it can be compared with the authored degrees: 315 becomes
// 315 - 360 = -45. Exactly 180 stays 180, while a hair more becomes almost -180, which matters for
// half turns.
float AngleZ(const engine::Quaternion& q) {
  const float z = q.eulerAngles().z;
  return z > 180 ? z - 360 : z;
}

using Rig = testing::TargetRig;

// ---- makers ----

struct Parts {
  // The moving child whose pose a test reads: "TargetPendulum", "Plane", "Grape" or "Sprite". It
  // stays null for the makers that take no Parts.
  engine::SceneObject* a = nullptr;
  // A second moving child, set only for the other pendulum and for the grape's eyes.
  engine::SceneObject* b = nullptr;
};

// The closure holds p by reference and fills it when it runs, not when MakePendulum is called, so
// p.a and p.b are null until the rig has built its scene.
testing::TargetMaker MakePendulum(Parts& p) {
  return [&p](engine::SceneObject& o) {
    auto* t = o.AddComponent<Pendulum>();
    t->curve = OutAndBack();
    p.a = o.CreateChild("TargetPendulum");
    // The bob hangs 3 below the pivot, so turning the pendulum carries the collider along an arc.
    // At -45 degrees it sits at about (-2.12, -2.12) from the pivot. The grade point shares the
    // spot and moves with it.
    HitCircle(*p.a, "Bob", {0, -3, 0}, 0.5f);
    TargetScene::AddGradePoint(*p.a, {0, -3, 0}, 0.15f, 0.3f, 0.45f);
    p.b = o.CreateChild("Pendulum");
    p.b->transform().SetLocalPosition({1, 0, 0});
    return t;
  };
}
testing::TargetMaker MakeRolyPoly() {
  return [](engine::SceneObject& o) {
    TargetScene::AddCollider(o);
    // Placed 1.9 above the pivot so that rocking moves it: at +65 degrees it lies about 1.72 to
    // the left and only 0.8 up. A mark at the pivot would never leave its place, and the forecast
    // test would prove little.
    TargetScene::AddGradePoint(o, {0, 1.9f, 0}, 0.16f, 0.34f, 0.52f);
    return o.AddComponent<RolyPolyToy>();
  };
}
testing::TargetMaker MakePaperPlane(Parts& p) {
  return [&p](engine::SceneObject& o) {
    auto* t = o.AddComponent<PaperPlane>();
    t->bounce = OutAndBack();
    t->fly = OutAndBack();
    p.a = HitCircle(o, "Plane", {0, 0, 0});
    TargetScene::AddGradePoint(*p.a, {0, 0, 0}, 0.14f, 0.28f, 0.44f);
    return t;
  };
}
testing::TargetMaker MakeGrape(Parts& p) {
  return [&p](engine::SceneObject& o) {
    auto* t = o.AddComponent<Grape>();
    t->jump = OutAndBack();
    t->eyeFlickering = OutAndBack();
    // Two separate sprites, so a test can tell by pointer which face is showing.
    t->happy = engine::MakeRectSprite("happy", {1, 1}, engine::Color::white());
    t->sad = engine::MakeRectSprite("sad", {1, 1}, engine::Color::white());
    p.a = HitCircle(o, "Grape", {0, 0, 0}, 0.9f);
    engine::SceneObject* face = p.a->CreateChild("Face");
    t->face = face->AddComponent<engine::SpriteRenderer>();
    // The eyes sit two levels below "Grape"'s parent, under the face, so a search of the target's
    // direct children would not find them.
    p.b = face->CreateChild("Eyes");
    return t;
  };
}
testing::TargetMaker MakeBalloon(Parts& p, float authoredDegrees = 3) {
  return [&p, authoredDegrees](engine::SceneObject& o) {
    p.a = HitCircle(o, "Sprite", {0, 0.2f, 0}, 0);
    // The sprite is turned before the Balloon component is added, so the authored angle is already
    // in place when onCreate records it as the start of the sway.
    p.a->transform().SetLocalEulerAngles({0, 0, authoredDegrees});
    p.a->AddComponent<engine::CircleCollider2D>()->SetRadius(0.9f);
    return o.AddComponent<Balloon>();
  };
}
// Bubbles named Bubble0.. under the Target; the first counts.
testing::TargetMaker MakeBubble(std::vector<Bubble::BubbleVariation> specs) {
  // The specs are copied into the closure, so the maker can run after the caller's list is gone.
  // They carry only positions and timings; the object each one moves does not exist until now.
  return [specs](engine::SceneObject& o) {
    auto* t = o.AddComponent<Bubble>();
    for (size_t i = 0; i < specs.size(); ++i) {
      Bubble::BubbleVariation b = specs[i];
      engine::SceneObject* bubble = HitCircle(o, "Bubble" + std::to_string(i), {0, 0, 0}, i == 0 ? 0.5f : 0);
      // Taken off the hit layer, so that Bubble0 is the one bubble that counts and the one a
      // forecast must name.
      if (i > 0) bubble->SetLayer(0);
      if (i == 0) TargetScene::AddGradePoint(*bubble, {0, 0, 0}, 0.14f, 0.28f, 0.42f);
      b.trans = bubble;
      t->bubbleVariations.push_back(b);
    }
    return t;
  };
}
testing::TargetMaker MakeSoap(int bubbles) {
  return [bubbles](engine::SceneObject& o) {
    TargetScene::AddCollider(o, {2.4f, 1.2f});
    o.AddComponent<engine::SpriteRenderer>();  // the soap's own art: not a bubble
    for (int i = 0; i < bubbles; ++i)
      o.CreateChild("Bubble" + std::to_string(i))->AddComponent<engine::SpriteRenderer>();
    // Added last, so the soap's renderer and its bubbles exist by the time the component gathers
    // the sprites below it.
    return o.AddComponent<Soap>();
  };
}
testing::TargetMaker MakePizza() {
  return [](engine::SceneObject& o) {
    auto* tweener = o.AddComponent<Orvo::Tween::RotationTweener>();
    // A full turn of -360 degrees in 6 s is -60 degrees a second, which the timing table relies
    // on. The tweener starts itself through playOnEnable.
    tweener->toLocalRotation = {0, 0, -360};
    tweener->duration = 6;
    tweener->isLoop = true;
    tweener->ignoreTimeScale = false;
    tweener->playOnEnable = true;
    // Set 1 away from the centre so the turn carries it round a circle; at the centre it would
    // only spin on the spot.
    engine::SceneObject* olive = HitCircle(o, "Olive", {1, 0, 0}, 0.32f);
    TargetScene::AddGradePoint(*olive, {0, 0, 0}, 0.1f, 0.2f, 0.3f);
    return o.AddComponent<RotationPizza>();
  };
}

// Leaves trans empty; MakeBubble fills it in with the object it creates.
Bubble::BubbleVariation Spec(engine::Vector3 from, engine::Vector2 to, float weave, float rise) {
  Bubble::BubbleVariation b;
  b.initPos = from;
  b.moveTo = to;
  b.weaveDuration = weave;
  b.moveDuration = rise;
  return b;
}

// ---- timings from a reset ----

TEST(SwingingTargetsTest, EachSwingerFollowsItsLoopFromTheReset) {
  // One Parts serves all the cases. Each maker writes to it only when its own rig is built, and
  // the cases are built one after another, so a check reads the pointers of the current scene.
  Parts p;
  struct Check {
    // Seconds on the rig's clock. A case lists its checks in rising order, because the loop below
    // carries one scene forward from check to check.
    float at;
    // A closure rather than a number, since the pose has to be read after the clock has moved.
    std::function<float()> value;
    float expected;
    const char* what;
    // The allowance is this plus 3 % of the expected value, so -45 degrees may be off by 0.05 +
    // 1.35 = 1.4. An expected 0 gets no share from the percentage.
    float tolerance = 0.05f;  // and 3 % of the value
  };
  struct Case {
    const char* name;
    testing::TargetMaker make;
    // Called after Build, because the objects it reads do not exist before that.
    std::function<std::vector<Check>(Rig&)> checks;
  };
  const std::vector<Case> cases = {
      {"Pendulum: the target swings out and back in 1.5 s, then the other", MakePendulum(p),
       [&p](Rig&) {
         // A round is two swings, 3 s in all. The curve peaks halfway, so the target is furthest
         // out at 0.75 s, the other at 1.5 + 0.75 = 2.25 s, and the target again at 3 + 0.75 =
         // 3.75 s. They swing to opposite sides.
         auto a = [&p] { return AngleZ(p.a->transform().localRotation()); };
         auto b = [&p] { return AngleZ(p.b->transform().localRotation()); };
         return std::vector<Check>{{0.75f, a, -45, "target out"}, {1.5f, a, 0, "target back"},
                                   {2.25f, a, 0, "target rests"}, {2.25f, b, 45, "other out"},
                                   {3.75f, a, -45, "again"},      {3.75f, b, 0, "other back"}};
       }},
      {"RolyPolyToy: +65 at the reset, -65 after 2 s, +65 after 4 s", MakeRolyPoly(),
       [](Rig& r) {
         // The toy covers 130 degrees in 2 s, on average 65 a second, so reading it 0.02 s late
         // near upright is already 1.3 degrees off. That is why the halfway check has a wider
         // tolerance.
         auto a = [&r] { return AngleZ(r.Target()->transform().localRotation()); };
         return std::vector<Check>{
             {0, a, 65, "reset"}, {1, a, 0, "halfway", 2.5f}, {2, a, -65, "far side"}, {4, a, 65, "back"}};
       }},
      {"PaperPlane: from the group's origin, up 0.5 in 2.5 s, the plane at its far point in 6.5 s", MakePaperPlane(p),
       [&p](Rig& r) {
         // Two objects move here: the target itself bobs and tilts, while its "Plane" child
         // drifts. The curves peak halfway, so the bob tops out at 5 / 2 = 2.5 s, and drift and
         // tilt reach their ends at 13 / 2 = 6.5 s.
         auto y = [&r] { return r.Target()->transform().localPosition().y; };
         auto x = [&r] { return r.Target()->transform().localPosition().x; };
         auto tilt = [&r] { return AngleZ(r.Target()->transform().localRotation()); };
         auto px = [&p] { return p.a->transform().localPosition().x; };
         return std::vector<Check>{{0, x, 0, "own x"},         {0, y, 0, "own y"},      {0, tilt, -3, "tilt"},
                                   {0, px, 0.31f, "plane"},    {2.5f, y, 0.5f, "bob"},  {5, y, 0, "bob back"},
                                   {6.5f, px, 2.01f, "drift"}, {6.5f, tilt, 2, "tilt"}, {13, px, 0.31f, "drift back"}};
       }},
      {"Grape: hops 0.3 at 1.15 s, the eyes half shut at 1 s", MakeGrape(p),
       [&p](Rig&) {
         // The hop lasts 2.3 s and peaks at 1.15 s. The eyes are read at 3 s, the middle of the
         // second 2 s blink, which also shows that the blink loops.
         auto y = [&p] { return p.a->transform().localPosition().y; };
         auto eyes = [&p] { return p.b->transform().localScale().y; };
         return std::vector<Check>{
             {0, y, 0, "hop"}, {1.15f, y, 0.3f, "hop top"}, {2.3f, y, 0, "hop end"}, {3.0f, eyes, 0.2f, "blink"}};
       }},
      {"Balloon: from its authored 3 degrees to -3 in 0.5 s and back", MakeBalloon(p),
       [&p](Rig&) {
         auto a = [&p] { return AngleZ(p.a->transform().rotation()); };
         return std::vector<Check>{
             {0, a, 3, "start", 0.25f}, {0.5f, a, -3, "swayed", 0.25f}, {1.0f, a, 3, "back", 0.25f}};
       }},
      {"Bubble: weave 1 s, rise 4 s: turns sideways every second, back at its start height every 4 s",
       MakeBubble({Spec({-1, -2, 0}, {1, 2}, 1, 4)}),
       [](Rig& r) {
         // The specs are stated in the group's space, so the bubble's world position is converted
         // back before comparing. The rise covers 4 units in 4 s: y is -2 + 3.9 = 1.9 just before
         // the restart and -2 + 0.2 = -1.8 just after it.
         engine::Transform& t = r.As<Bubble>()->bubbleVariations[0].trans->transform();
         const engine::Transform* group = r.Target()->transform().parent();
         auto x = [&t, group] { return group->InverseTransformPoint(t.position()).x; };
         auto y = [&t, group] { return group->InverseTransformPoint(t.position()).y; };
         return std::vector<Check>{{0, x, -1, "start"},
                                   {1, x, 1, "turns"},
                                   {2, x, -1, "turns back"},
                                   {2, y, 0, "halfway up"},
                                   {3.9f, y, 1.9f, "near the top", 0.15f},
                                   {4.2f, y, -1.8f, "again"}};
       }},
      {"RotationPizza: its tweener turns it -90 degrees in 1.5 s", MakePizza(),
       [](Rig& r) {
         // At -60 degrees a second, 1.5 s gives -90 and 3 s gives the half turn, which AngleZ may
         // report with either sign.
         auto a = [&r] { return AngleZ(r.Target()->transform().localRotation()); };
         return std::vector<Check>{{1.5f, a, -90, "quarter"}, {3, a, 180, "half"}};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r(c.make);
    r.Build();
    for (const Check& check : c.checks(r)) {
      r.RunTo(check.at);
      const float v = check.value();
      // Angles near the half turn read either side of it.
      const bool halfTurn = std::fabs(std::fabs(check.expected) - 180) < 1;
      // For a half turn only the size counts: 179.5 and -179.5 both compare as 179.5 against 180.
      EXPECT_NEAR(halfTurn ? std::fabs(v) : v, check.expected, check.tolerance + 0.03f * std::fabs(check.expected))
          << check.what << " at " << check.at;
    }
  }
}

TEST(PendulumTest, TheClackSoundsAtTheEndOfEachSwing) {
  Parts p;
  Rig r(MakePendulum(p));
  r.Build();
  // The swings end at 1.5, 3, 4.5 and 6 s, so each reading is taken 0.1 s before or after an end.
  // Both pendulums' ends count, which makes four by 6.1 s.
  r.RunTo(1.4f);
  EXPECT_EQ(r.scene.Plays("pendulum"), 0);
  r.RunTo(1.6f);
  EXPECT_EQ(r.scene.Plays("pendulum"), 1);
  r.RunTo(3.1f);
  EXPECT_EQ(r.scene.Plays("pendulum"), 2);
  r.RunTo(6.1f);
  EXPECT_EQ(r.scene.Plays("pendulum"), 4);
}

TEST(GrapeTest, AHitCheersTheGrapeStopsTheHopAndTheEyesBlinkOn) {
  Parts p;
  Rig r(MakeGrape(p));
  r.Build();
  EXPECT_EQ(r.As<Grape>()->face->sprite(), r.As<Grape>()->sad);
  // At 0.6 s the grape is still on its way up, as the hop peaks at 1.15 s, so a hop that carried
  // on after the hit would change y.
  r.RunTo(0.6f);
  r.Target()->OnPlayHit();
  EXPECT_EQ(r.As<Grape>()->face->sprite(), r.As<Grape>()->happy);
  const float y = p.a->transform().localPosition().y;
  std::vector<float> eyes;
  // Samples from 1 to 3.5 s span more than one 2 s blink, with the eyes nearly shut at 1 s and
  // open at 2 s, so equal extremes would mean that the blink had stopped too.
  for (float t = 1; t < 4; t += 0.5f) {
    r.RunTo(t);
    EXPECT_FLOAT_EQ(p.a->transform().localPosition().y, y);
    eyes.push_back(p.b->transform().localScale().y);
  }
  EXPECT_NE(*std::min_element(eyes.begin(), eyes.end()), *std::max_element(eyes.begin(), eyes.end()));
}

TEST(SoapTest, NoBubbleBeforeTheHitThenEachRisesFromTheAimOnItsOwnTiming) {
  TargetSceneOptions o;
  o.stages = {StageSetup{MakeSoap(6), {0.7f, 1.2f}}};
  TargetScene s(o);
  s.StartAiming();
  auto* soap = static_cast<Soap*>(s.Target(1));
  ASSERT_EQ(soap->Bubbles().size(), 6u);
  for (const auto& b : soap->Bubbles()) EXPECT_FALSE(b.trans->activeSelf());
  ASSERT_TRUE(s.Shoot());
  std::vector<std::pair<float, float>> timings;
  const engine::Transform* group = soap->transform().parent();
  for (const auto& b : soap->Bubbles()) {
    EXPECT_TRUE(b.trans->activeSelf());
    const engine::Vector3 at = group->InverseTransformPoint(b.trans->transform().position());
    // The bubbles may have moved a little before this reading. The quickest rise averages (15 -
    // 1.2) / 2 = 6.9 units a second, so 0.2 in y is only about 0.03 s of climbing; the sideways
    // move is much slower and gets less room.
    EXPECT_NEAR(at.x, 0.7f, 0.05f);
    EXPECT_NEAR(at.y, 1.2f, 0.2f);
    EXPECT_GE(b.moveDuration, Soap::kMinRise);
    EXPECT_LE(b.moveDuration, Soap::kMaxRise);
    // Sharing one duration is allowed; sharing both would make two bubbles move in step.
    for (const auto& seen : timings) EXPECT_FALSE(seen.first == b.moveDuration && seen.second == b.weaveDuration);
    timings.emplace_back(b.moveDuration, b.weaveDuration);
  }
  // They rise out of the scene, once.
  s.TickSeconds(Soap::kMaxRise + 0.5f);
  // After 9.5 s even the slowest rise of 9 s is over. A rise that looped would have put the
  // bubbles back near the impact instead of leaving them at moveTo.y.
  for (const auto& b : soap->Bubbles())
    EXPECT_NEAR(group->InverseTransformPoint(b.trans->transform().position()).y, b.moveTo.y, 0.01f);
  // The next try hides them again.
  ASSERT_TRUE(s.WaitForResult());
  // The retry resets the stage, and the soap's reset has to switch off bubbles that are still
  // active from the last hit.
  s.Click(s.nextRetryButton);
  for (const auto& b : soap->Bubbles()) EXPECT_FALSE(b.trans->activeSelf());
}

// ---- every member: a hit freezes, a retry starts alike, the forecast holds ----

struct Member {
  const char* name;
  // Takes the Parts from the caller, so each test supplies one that lives as long as its rig.
  std::function<testing::TargetMaker(Parts&)> make;
};

// Soap is left out: it has no ExposureForecast, and its bubbles move only after the hit, the
// opposite of what the shared tests expect.
std::vector<Member> Members() {
  return {
      {"Pendulum", [](Parts& p) { return MakePendulum(p); }},
      {"RolyPolyToy", [](Parts&) { return MakeRolyPoly(); }},
      {"PaperPlane", [](Parts& p) { return MakePaperPlane(p); }},
      {"Grape", [](Parts& p) { return MakeGrape(p); }},
      {"Balloon", [](Parts& p) { return MakeBalloon(p); }},
      {"Bubble",
       [](Parts&) {
         // Two bubbles with different timings: a hit has to stop both loops, and the forecast has
         // to follow the first, not its neighbour.
         return MakeBubble({Spec({-0.5f, -1, 0}, {0.8f, 3}, 1.5f, 5), Spec({1, -1, 0}, {2, 4}, 1.1f, 4)});
       }},
      {"RotationPizza", [](Parts&) { return MakePizza(); }},
  };
}

// The world pose of every object with a collider under the stage group.
std::vector<float> ColliderPose(const engine::SceneObject& group) {
  // Three numbers per object, x, y and z angle, with a parent before its children. Two calls on an
  // unchanged tree therefore line up index by index.
  std::vector<float> out;
  // A std::function because the lambda calls itself. Objects without a collider add nothing, but
  // their children are still visited.
  std::function<void(const engine::SceneObject&)> walk = [&](const engine::SceneObject& o) {
    if (o.GetComponent<engine::Collider2D>()) {
      const engine::Vector3 p = o.transform().position();
      out.insert(out.end(), {p.x, p.y, AngleZ(o.transform().rotation())});
    }
    for (size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i));
  };
  walk(group);
  return out;
}

TEST(SwingingTargetsTest, AHitFreezesEveryColliderAndEveryRetryStartsFromTheSamePose) {
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    Parts p;
    Rig r(m.make(p));
    r.Build();
    const engine::SceneObject& group = *r.Target()->sceneObject()->parent();
    const std::vector<float> start = ColliderPose(group);
    for (int attempt = 0; attempt < 2; ++attempt) {
      SCOPED_TRACE(attempt);
      // The second hit comes at 1.75 s instead of 1.3 s, at another phase of the loops, so a reset
      // that kept anything from the hit pose would give a different start each time.
      r.RunTo(1.3f + 0.45f * attempt);
      r.Target()->OnPlayHit();
      const float hitAt = r.Clock();
      // The pose is taken 1 s after the hit and compared exactly 9 s later, so even a slow
      // leftover movement fails.
      r.RunTo(hitAt + 1);
      const std::vector<float> frozen = ColliderPose(group);
      r.RunTo(hitAt + 10);
      EXPECT_EQ(ColliderPose(group), frozen);
      ASSERT_TRUE(r.Retry());
      const std::vector<float> again = ColliderPose(group);
      // An assertion, because the loop below indexes both lists by the same i.
      ASSERT_EQ(again.size(), start.size());
      // One tolerance serves positions in units and angles in degrees alike.
      for (size_t i = 0; i < again.size(); ++i) EXPECT_NEAR(again[i], start[i], 0.3f) << "value " << i;
    }
  }
}

TEST(SwingingTargetsTest, TheForecastNamesWhereTheCountingPartWillBeWhenTheBulletArrives) {
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    Parts p;
    Rig r(m.make(p));
    r.Build();
    // Target() gives the TargetBehaviour side of the object. ExposureForecast is a separate base
    // class, so reaching it takes a dynamic_cast.
    auto* forecast = dynamic_cast<ExposureForecast*>(r.Target());
    ASSERT_NE(forecast, nullptr);
    int checked = 0;
    for (float at = 0.3f; at < 14; at += 0.37f) {
      r.RunTo(at);
      const auto e = forecast->ExposureAt(0.6f);
      // A target may decline to forecast. Such samples are skipped, and the count after the loop
      // makes sure that one which always declines cannot pass.
      if (!e) continue;
      // Counted from the clock rather than from `at`, so the wait matches the 0.6 s that was asked
      // of the forecast even if the clock does not stand exactly at `at`.
      r.RunTo(r.Clock() + 0.6f);
      // The real place is the grade mark if the target has one. Otherwise it is the child in p.a
      // if that carries a collider, as with the balloon's sprite, and failing that the target
      // itself.
      const engine::Transform* aim = r.Target()->GetSAim();
      const engine::Vector2 actual =
          aim ? aim->position().xy()
              : (p.a && p.a->GetComponent<engine::Collider2D>() ? p.a->transform().position().xy()
                                                                : r.Target()->transform().position().xy());
      EXPECT_LT(engine::Vector2::Distance(e->point, actual), 0.1f)
          << "at " << at << " predicted " << e->point.x << "," << e->point.y << " actual " << actual.x << ","
          << actual.y;
      ++checked;
    }
    EXPECT_GE(checked, 20);
  }
}

// ---- faults ----

TEST(BalloonTest, ARetrySwaysFromTheAuthoredPoseNotFromWhereTheHitLeftIt) {
  Parts p;
  // Authored upright, so the start differs from the -3 degrees where the hit at 0.5 s leaves the
  // sprite. A retry that took the left-over pose as its start would sway from -3 to -3 and look
  // still.
  Rig r(MakeBalloon(p, 0));
  r.Build();
  r.RunTo(0.5f);
  r.Target()->OnPlayHit();
  EXPECT_NEAR(AngleZ(p.a->transform().rotation()), -3, 0.2f);
  ASSERT_TRUE(r.Retry());
  EXPECT_NEAR(AngleZ(p.a->transform().rotation()), 0, 0.05f);
  // Half of the 0.5 s way from 0 to -3 is -1.5 degrees.
  r.RunTo(0.25f);
  EXPECT_NEAR(AngleZ(p.a->transform().rotation()), -1.5f, 0.2f) << "it sways again";
}

TEST(BubbleTest, BubblesStartWhereTheGroupIsWhileTheStageStillSlidesIn) {
  // The bubble target goes into the second stage, because only a stage reached through the next
  // button slides in from the side.
  Rig r(MakeBubble({Spec({-1, -2, 0}, {1, 2}, 1, 4)}), /*second=*/true);
  r.scene.Build();
  r.scene.StartGameAndTap();
  r.scene.WaitForAiming();
  ASSERT_TRUE(r.scene.Shoot());
  ASSERT_TRUE(r.scene.WaitForResult());
  r.scene.Click(r.scene.nextButton);
  ASSERT_TRUE(r.scene.WaitUntil([&] { return r.Target()->isActiveAndEnabled(); }));
  const engine::Transform* group = r.Target()->transform().parent();
  // Guards the test's own premise: with the group already at rest, group space and world space
  // would agree and the checks below would show nothing.
  EXPECT_GT(std::fabs(group->position().x), 5) << "the group still slides in";
  const engine::Transform& bubble = r.As<Bubble>()->bubbleVariations[0].trans->transform();
  for (int frame = 0; frame < 240; ++frame) {
    r.scene.Tick();
    const engine::Vector3 inGroup = group->InverseTransformPoint(bubble.position());
    // The bounds are the spec's own weave from -1 to 1 and rise from -2 to 2, with 0.001 for
    // rounding. A bubble placed in world space would be off by the group's remaining slide.
    ASSERT_GE(inGroup.x, -1 - 1e-3f) << "frame " << frame;
    ASSERT_LE(inGroup.x, 1 + 1e-3f) << "frame " << frame;
    ASSERT_GE(inGroup.y, -2 - 1e-3f) << "frame " << frame;
    ASSERT_LE(inGroup.y, 2 + 1e-3f) << "frame " << frame;
  }
}

TEST(SwingingTargetsTest, MissingChildrenAndEmptyListsAreLoggedWithTheStageAndTheTargetStaysStill) {
  struct Case {
    const char* name;
    testing::TargetMaker make;
    const char* log;
  };
  const std::vector<Case> cases = {
      {"no target pendulum",
       [](engine::SceneObject& o) {
         // The other pendulum is present, so the only child missing is the one named in the
         // expected log text.
         o.CreateChild("Pendulum");
         return o.AddComponent<Pendulum>();
       },
       "no child named \"TargetPendulum\""},
      {"no plane", [](engine::SceneObject& o) { return o.AddComponent<PaperPlane>(); }, "no child named \"Plane\""},
      {"no grape", [](engine::SceneObject& o) { return o.AddComponent<Grape>(); }, "no child named \"Grape\""},
      {"no sprite", [](engine::SceneObject& o) { return o.AddComponent<Balloon>(); }, "no child named \"Sprite\""},
      {"no bubbles", [](engine::SceneObject& o) { return o.AddComponent<Bubble>(); }, "no bubbleVariations"},
      {"no tweener", [](engine::SceneObject& o) { return o.AddComponent<RotationPizza>(); }, "no RotationTweener"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r(c.make);
    r.Build();
    bool logged = false;
    // The problem and the stage must stand in the same line, so a message without its stage does
    // not count.
    for (const auto& line : engine::Log::Lines())
      logged = logged || (line.find(c.log) != std::string::npos && line.find("stage 1") != std::string::npos);
    EXPECT_TRUE(logged);
    const engine::SceneObject& group = *r.Target()->sceneObject()->parent();
    const std::vector<float> before = ColliderPose(group);
    r.RunTo(3);
    EXPECT_EQ(ColliderPose(group), before);
    // The hit carries no expectation of its own; it must simply get through with the part missing.
    r.Target()->OnPlayHit();
    // With no part to follow, the forecast has to be empty rather than name some default point.
    EXPECT_FALSE(dynamic_cast<ExposureForecast*>(r.Target())->ExposureAt(0.6f).has_value());
  }
}

}  // namespace
}  // namespace quorl
