/*
 * Runs the moving targets through a small staged scene and checks where they stand at given times,
 * before a hit, after one and when shown again. A maker builds a target with the children and path
 * it looks for; Rig places it at stage 2, makes the game resume there and keeps a clock that
 * starts at the reset. The tests then advance frames with RunTo and compare positions, scales, log
 * lines or a whole pose. Makers wrap the behaviour in Counted, which lets a test tell a real reset
 * from a repeated motion. Build has to run before anything that asks Rig for its mover.
 */
#include "game/targets/path_movers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/physics/collider2d.h"
#include "engine/prefs/prefs.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tween_animation.h"
#include "game/targets/mover_test_support.h"
#include "game/targets/target_test_scene.h"

namespace quorl {
namespace {

using testing::StageSetup;
using testing::TargetScene;
using testing::TargetSceneOptions;

constexpr engine::Vector3 kAuthored{0.5f, 1, 0};
const std::vector<engine::Vector3> kRoute = {{3, 2, 0}, {1, 4, 0}, {-2, 2.5f, 0}};

// Counts the resets of any member.
template <class T>
class Counted : public T {
 public:
  // Stays 0 until the first reset, which is what lets Resets use -1 for a target of another type.
  int resets = 0;

 protected:
  // Counts first and then forwards, so the member still resets as it does in the game. Without the
  // forwarding call the motions would not begin from their reset state.
  void OnReset() override {
    ++resets;
    T::OnReset();
  }
};

int ResetsOf(TargetBehaviour* t);

// Linear ease keeps progress proportional to time, which the timed checks rely on. With autoPlay
// off the path waits for the mover under test to start it. The Yoyo type matters only when loops
// is not 1, as with the endless paths that pass -1.
engine::TweenPath* AddPath(engine::SceneObject& o, std::vector<engine::Vector3> waypoints, float duration,
                           int loops = 1) {
  auto* p = o.AddComponent<engine::TweenPath>();
  p->waypoints = std::move(waypoints);
  p->duration = duration;
  p->ease = engine::Ease::Linear;
  p->loops = loops;
  p->loopType = engine::LoopType::Yoyo;
  p->autoPlay = false;
  return p;
}

engine::SpriteRenderer* AddSprite(engine::SceneObject& o) {
  auto* s = o.AddComponent<engine::SpriteRenderer>();
  s->SetSprite(engine::MakeRectSprite("part", {1, 1}, engine::Color::white()));
  return s;
}

// ---- makers: each member with the children it looks for ----

struct Member {
  const char* name;
  testing::TargetMaker make;
  // False for LastLeaf alone, which hangs still until a hit and then falls; the tests that cover
  // the whole list turn their expectation round on it.
  bool moves = true;  // before a hit
};

template <class T>
T* Add(engine::SceneObject& o) {
  // The collider sits on the target itself. MakeFish cannot use this helper, because there the
  // collider belongs on the fish child that travels.
  o.AddComponent<engine::CircleCollider2D>()->SetRadius(0.6f);
  return o.AddComponent<Counted<T>>();
}

TargetBehaviour* MakeBoomerang(engine::SceneObject& o) {
  o.CreateChild("Rotationable");
  AddPath(o, kRoute, 3);
  return Add<Boomerang>(o);
}
TargetBehaviour* MakeClay(engine::SceneObject& o) {
  o.CreateChild("Rotationable");
  AddPath(o, kRoute, 2.5f);
  return Add<Clay>(o);
}
TargetBehaviour* MakeFish(engine::SceneObject& o) {
  engine::SceneObject* fish = o.CreateChild("Fish");
  // The fish starts at (-3, -1) and its path ends at (3, -1), so a leap begins and ends at the
  // same height, with the middle points at y 3.
  fish->transform().SetLocalPosition({-3, -1, 0});
  fish->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
  auto* t = o.AddComponent<Counted<FlyingFish>>();
  t->fishPathTween = AddPath(*fish, {{-1, 3, 0}, {1, 3, 0}, {3, -1, 0}}, 3);
  t->seaTrans = o.CreateChild("Sea");
  return t;
}
TargetBehaviour* MakeGhost(engine::SceneObject& o) {
  AddSprite(*o.CreateChild("GhostSprite"));
  // The -1 makes the path loop without end, so a ghost that stands still after a hit was stopped
  // and did not merely run out of path.
  AddPath(o, kRoute, 3, -1);
  auto* t = Add<Ghost>(o);
  // Blinks off and on, ending at 0: the ghost shows again.
  t->blinkCurve = engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
  return t;
}
TargetBehaviour* MakeSpring(engine::SceneObject& o) {
  // The single waypoint has the same x as kAuthored, so the path runs straight down from y 1 to y
  // -2.
  AddPath(o, {{0.5f, -2, 0}}, 4);
  return Add<Spring>(o);
}
TargetBehaviour* MakeBalloon(engine::SceneObject& o) {
  o.CreateChild("Sprite");
  AddPath(o, kRoute, 6, -1);
  return Add<MovableBalloon>(o);
}
TargetBehaviour* MakeSpider(engine::SceneObject& o) {
  o.CreateChild("Sprite");
  AddPath(o, kRoute, 6, -1);
  return Add<SpiderOnWeb>(o);
}
TargetBehaviour* MakePhone(engine::SceneObject& o) {
  AddSprite(*o.CreateChild("Rotation")->CreateChild("PhoneSprite"));
  // The screen is a sibling of the target, not a child, so it is created on the target's parent.
  engine::SceneObject* screen = o.parent()->CreateChild("ScreenSprite");
  AddSprite(*screen);
  auto* blink = screen->AddComponent<engine::TweenAnimation>();
  blink->kind = engine::TweenAnimation::Kind::Fade;
  blink->loops = -1;
  blink->loopType = engine::LoopType::Yoyo;
  blink->autoPlay = false;
  // Level with kAuthored at y 1, so the flight is 3.5 units along x in 2 s.
  AddPath(o, {{4, 1, 0}}, 2);
  auto* t = Add<MovablePhone>(o);
  t->on = engine::MakeRectSprite("on", {1, 1}, engine::Color::white());
  t->off = engine::MakeRectSprite("off", {1, 1}, engine::Color::white());
  return t;
}
TargetBehaviour* MakeAnt(engine::SceneObject& o) {
  o.CreateChild("Ant");
  o.CreateChild("Butter");
  AddPath(o, {{3, 1.667f, 0}}, 4);
  return Add<Ant>(o);
}
TargetBehaviour* MakeLeaf(engine::SceneObject& o) {
  o.CreateChild("LeafShadow");
  o.CreateChild("BalloonText");
  // The path sits on this child and the target itself has none. Tests of the fall therefore read
  // the local position of PathAnim, which starts at the origin.
  engine::SceneObject* path = o.CreateChild("PathAnim");
  AddPath(*path, {{0.5f, -3, 0}, {-0.5f, -6, 0}}, 3);
  auto* turn = path->CreateChild("LastLeaf")->AddComponent<engine::TweenAnimation>();
  turn->kind = engine::TweenAnimation::Kind::LocalRotate;
  turn->endValue = {0, 0, 90};
  turn->autoPlay = false;
  return Add<LastLeaf>(o);
}
TargetBehaviour* MakeSummer(engine::SceneObject& o) {
  auto* turn = o.CreateChild("Leaf")->AddComponent<engine::TweenAnimation>();
  turn->kind = engine::TweenAnimation::Kind::LocalRotate;
  turn->endValue = {0, 0, 10};
  turn->loops = -1;
  turn->loopType = engine::LoopType::Yoyo;
  engine::SceneObject* wave = o.CreateChild("Wave");
  // Switched off before SummerWave is added, so the wave starts hidden and its later appearance
  // comes from the running target.
  wave->SetActive(false);
  wave->AddComponent<SummerWave>();
  AddSprite(*wave);
  return Add<Summer>(o);
}

std::vector<Member> Members() {
  return {
      {"Boomerang", MakeBoomerang},  {"Clay", MakeClay},          {"FlyingFish", MakeFish},
      {"Ghost", MakeGhost},          {"Spring", MakeSpring},      {"MovableBalloon", MakeBalloon},
      {"SpiderOnWeb", MakeSpider},   {"MovablePhone", MakePhone}, {"Ant", MakeAnt},
      {"LastLeaf", MakeLeaf, false}, {"Summer", MakeSummer},
  };
}

// Returns -1 when the target is not a Counted<T>, a null target included, since dynamic_cast then
// yields null.
template <class T>
int Resets(TargetBehaviour* t) {
  auto* c = dynamic_cast<Counted<T>*>(t);
  return c ? c->resets : -1;
}
int ResetsOf(TargetBehaviour* t) {
  // Tries the types in turn, and at most one cast can succeed because each maker adds exactly one
  // Counted type. The test is for 0 or more, as a member that has not been reset yet is still a
  // match.
  for (int n : {Resets<Boomerang>(t), Resets<Clay>(t), Resets<FlyingFish>(t), Resets<Ghost>(t), Resets<Spring>(t),
                Resets<MovableBalloon>(t), Resets<SpiderOnWeb>(t), Resets<MovablePhone>(t), Resets<Ant>(t),
                Resets<LastLeaf>(t), Resets<Summer>(t)})
    if (n >= 0) return n;
  return -1;
}

// Stages [StaticTarget, member], the game resuming at the member's stage;
// its group authored active (as the generator writes it) or not.
struct Rig {
  explicit Rig(testing::TargetMaker make, bool authoredActive = true)
      : scene(Options(std::move(make), authoredActive)) {
    // Positions and the saved stage are set here, before Build creates the scene. Tests that
    // change a record, such as its aim, must do so in the same gap between constructor and Build.
    for (auto& r : scene.records) r->target.position = kAuthored;
    engine::Prefs::SetInt("currentStage", 2);
  }
  static TargetSceneOptions Options(testing::TargetMaker make, bool authoredActive) {
    TargetSceneOptions o;
    o.stages = {StageSetup{}, StageSetup{[make = std::move(make), authoredActive](engine::SceneObject& target) {
                  // The target's parent is the stage group, and it is made active before the maker
                  // adds anything below it.
                  if (authoredActive) target.parent()->SetActive(true);
                  return make(target);
                }}};
    return o;
  }
  // Builds and runs the first frame, where the controller shows the stage.
  void Build() {
    scene.Build();
    // Read between loading and the first frame. Any later and a reset made at load could not be
    // told from the one the controller causes.
    resetsAtLoad = ResetsOf(Mover());
    scene.Tick();
    // Time 0 of Clock is the end of the first frame, when the controller has shown the stage.
    resetAt = engine::Time::time();
  }
  TargetBehaviour* Mover() const { return scene.Target(2); }
  template <class T>
  T* As() const {
    return dynamic_cast<T*>(Mover());
  }
  engine::SceneObject& Group() const { return *Mover()->sceneObject()->parent(); }
  engine::Transform& Own() const { return Mover()->transform(); }
  float Clock() const { return engine::Time::time() - resetAt; }
  // Only moves forwards: a time already passed returns at once. The 1e-4 margin stops a rounding
  // error in the summed frame times from costing one frame more.
  void RunTo(float t) {
    while (Clock() < t - 1e-4f) scene.Tick();
  }
  // Hidden and shown again, as a retry does: a fresh reset.
  void ShowAgain() {
    // The tick in between leaves the group hidden for a whole frame. The clock then restarts, so
    // times given to RunTo afterwards count from this showing; no frame has run yet when the
    // method returns.
    Group().SetActive(false);
    scene.Tick();
    Group().SetActive(true);
    resetAt = engine::Time::time();
  }
  bool Logged(const std::string& text) const {
    for (const auto& line : engine::Log::Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  TargetScene scene;
  // Holds -1 until Build fills it, and also when the mover is not a Counted type, so neither case
  // can pass for "no reset".
  int resetsAtLoad = -1;
  float resetAt = 0;
};

// The sea sways on and the summer's wave shows itself: neither is the mover.
std::vector<float> Pose(const engine::SceneObject& group) { return testing::Pose(group, {"Sea", "Wave"}); }

float Near(engine::Vector3 a, engine::Vector3 b) { return engine::Vector3::Distance(a, b); }

// ---- the first activation ----

TEST(PathMoversTest, TheFirstActivationAtLoadIsInertAndTheControllersMakesItCurrentWithOneReset) {
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    Rig r(m.make);
    r.Build();
    // None at load and one after the first frame: together the two counts pin the reset to the
    // controller showing the stage.
    EXPECT_EQ(r.resetsAtLoad, 0) << "no reset at load";
    EXPECT_FALSE(r.As<PathMover>()->IsFirstActive());
    EXPECT_EQ(r.scene.stage->Target(), r.Mover());
    EXPECT_EQ(ResetsOf(r.Mover()), 1);
    EXPECT_FALSE(r.Logged("first activation came after")) << "authored active: no error";
  }
}

TEST(PathMoversTest, AGroupAuthoredInactiveIsLoggedAndItsShotDroppedWithoutACrash) {
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    Rig r(m.make, /*authoredActive=*/false);
    r.Build();
    EXPECT_TRUE(
        r.Logged("stage 2 (\"/StageController/Stage2/Target\"): its first activation came after the stage "
                 "controller started"));
    EXPECT_EQ(ResetsOf(r.Mover()), 0);
    // The late first activation was spent without a reset, so the stage has no current target and
    // the shot below has nothing to report to. The second showing is an ordinary activation and
    // puts both right.
    EXPECT_EQ(r.scene.stage->Target(), nullptr);
    r.scene.StartGameAndTap();
    ASSERT_TRUE(r.scene.WaitForAiming());
    r.scene.LockBoth();
    r.scene.TickSeconds(1.5f);
    EXPECT_TRUE(r.Logged("stage 2 has no enabled TargetBehaviour on its \"Target\"; the shot is dropped"));
    // Shown again, it behaves.
    r.ShowAgain();
    EXPECT_EQ(r.scene.stage->Target(), r.Mover());
    EXPECT_EQ(ResetsOf(r.Mover()), 1);
  }
}

// ---- the motions, from a reset at 0 ----

TEST(PathMoversTest, TheBoomerangIsThrownAgainEveryFiveSecondsAtFullSizeFromThePathsStart) {
  Rig r(MakeBoomerang);
  r.Build();
  engine::Transform& t = r.Own();
  engine::Transform& spin = r.Group().FindDeep("Rotationable")->transform();
  struct Check {
    float at;
    bool atStart;
    float scale;
  };
  // At each throw's first frame it stands at the path's start at scale 1;
  // by 4 s the shrink has reached 0 and the path (3 s) its end.
  for (const Check& c : {Check{0.02f, true, 1}, Check{1.5f, false, -1}, Check{4.1f, false, 0}, Check{5.02f, true, 1},
                         Check{9.9f, false, 0}, Check{10.02f, true, 1}}) {
    SCOPED_TRACE(c.at);
    r.RunTo(c.at);
    if (c.atStart) {
      // Measured in straight lines the route is about 8.9 units long and takes 3 s, near 3 units a
      // second. A margin of 0.25 therefore allows for roughly 0.08 s of flight.
      EXPECT_LT(Near(t.localPosition(), kAuthored), 0.25f) << "a frame or two along";
    } else {
      EXPECT_GT(Near(t.localPosition(), kAuthored), 0.5f);
    }
    // A negative scale in the table skips this check, as at 1.5 s, where only the distance from
    // the start matters.
    if (c.scale >= 0) {
      EXPECT_NEAR(t.localScale().x, c.scale, 0.02f);
    }
    EXPECT_NEAR(spin.localEulerAngles().x, ThrownPathMover::kTilt, 0.01f) << "tilted";
  }
  r.RunTo(10.5f);
  // Three throws have begun by now, at 0, 5 and 10 s, and the count must still be the one from the
  // first showing.
  EXPECT_EQ(ResetsOf(r.Mover()), 1) << "throws are not resets";
}

TEST(PathMoversTest, TheClayStartsAtItsOwnPlaceAtEveryReset) {
  Rig r(MakeClay);
  r.Build();
  for (int reset = 0; reset < 3; ++reset) {
    SCOPED_TRACE(reset);
    // The place comes from the class's own constant and not from kAuthored, although Rig put the
    // target there.
    EXPECT_LT(Near(r.Own().localPosition(), Clay::kResetPosition), 0.15f) << "a frame along";
    EXPECT_NEAR(r.Own().localScale().x, 1.2f, 0.02f);
    r.RunTo(2.0f);
    EXPECT_GT(Near(r.Own().localPosition(), Clay::kResetPosition), 0.5f);
    r.ShowAgain();
    // Build ends one frame after the reset but ShowAgain does not, so this frame puts the next
    // round at the same point as the first.
    r.scene.Tick();
  }
}

TEST(PathMoversTest, ThePhoneFliesForwardsRestsAndFliesBackTurningThreeTimesEachWay) {
  Rig r(MakePhone);
  r.Build();
  const engine::Vector3 start = kAuthored, end{4, 1, 0};
  engine::Transform& turn = r.Group().FindDeep("Rotation")->transform();
  struct Leg {
    float from, to;
    engine::Vector3 endsAt;
    float turns;  // signed full turns during the leg
  };
  // A 2 s path: forwards 0-2, rest to 4.5, backwards to 6.5, rest to 9, forwards again.
  const Leg legs[] = {{0, 2, end, 3}, {2, 4.5f, end, 0}, {4.5f, 6.5f, start, -3}, {6.5f, 9, start, 0}, {9, 11, end, 3}};
  // Carried over from leg to leg, so a turn made at the border between two legs is counted in one
  // of them and not lost.
  float angle = turn.eulerAngles().z;
  for (const Leg& leg : legs) {
    SCOPED_TRACE(leg.from);
    float travelled = 0;
    bool moved = false;
    engine::Vector3 last = r.Own().localPosition();
    while (r.Clock() < leg.to + 0.03f) {
      r.scene.Tick();
      // Movement is sampled only 0.05 s inside both ends of the leg. Closer to the border a frame
      // could belong to the neighbouring leg and make a rest look like a flight.
      if (r.Clock() > leg.from + 0.05f && r.Clock() < leg.to - 0.05f)
        moved = moved || Near(r.Own().localPosition(), last) > 1e-4f;
      last = r.Own().localPosition();
      const float now = turn.eulerAngles().z;
      // Takes the shorter way round between two frames: from 350 to 10 degrees the raw difference
      // is -340, which becomes +20. This is unambiguous only below half a turn a frame; three
      // turns in 2 s are 540 degrees a second, so frames must be shorter than a third of a second.
      float d = std::fmod(now - angle, 360.0f);
      if (d > 180) d -= 360;
      if (d < -180) d += 360;
      travelled += d;
      angle = now;
    }
    EXPECT_LT(Near(r.Own().localPosition(), leg.endsAt), 0.1f);
    EXPECT_EQ(moved, leg.turns != 0);
    EXPECT_NEAR(travelled / 360.0f, leg.turns, 0.1f);
  }
}

TEST(PathMoversTest, TheLastLeafHangsStillUntilHitThenFallsAlongItsPathOnce) {
  Rig r(MakeLeaf);
  r.Build();
  engine::SceneObject* path = r.Group().FindDeep("PathAnim");
  const std::vector<float> before = Pose(r.Group());
  r.RunTo(5);
  EXPECT_EQ(Pose(r.Group()), before);
  EXPECT_TRUE(r.Group().FindDeep("LeafShadow")->activeSelf());
  r.Mover()->OnPlayHit();
  EXPECT_FALSE(r.Group().FindDeep("LeafShadow")->activeSelf());
  EXPECT_FALSE(r.Group().FindDeep("BalloonText")->activeSelf());
  // Hit at 5 s with a path of 3 s, the leaf is halfway at 6.5 s and has landed at 8 s. The reading
  // at 12 s would catch a path that loops.
  r.RunTo(6.5f);
  EXPECT_GT(Near(path->transform().localPosition(), {}), 1) << "falling";
  r.RunTo(8.5f);
  const engine::Vector3 landed = path->transform().localPosition();
  EXPECT_LT(Near(landed, {-0.5f, -6, 0}), 0.05f);
  r.RunTo(12);
  EXPECT_EQ(path->transform().localPosition(), landed) << "once";
  // Shown again: back on the branch.
  r.ShowAgain();
  r.scene.Tick();
  EXPECT_LT(Near(path->transform().localPosition(), {}), 1e-3f);
  EXPECT_TRUE(r.Group().FindDeep("LeafShadow")->activeSelf());
}

TEST(PathMoversTest, AShotThatHitsTheLastLeafLetsItFallAndAMissLeavesItHanging) {
  for (const bool aimed : {true, false}) {
    SCOPED_TRACE(aimed ? "hit" : "miss");
    Rig r(MakeLeaf);
    // The leaf hangs at the target's authored place; a miss goes 3 units wide.
    TargetScene::SetAim(*r.scene.records[1], {kAuthored.x + (aimed ? 0 : 3), kAuthored.y});
    r.Build();
    r.scene.StartGameAndTap();
    ASSERT_TRUE(r.scene.WaitForAiming());
    EXPECT_EQ(r.scene.Shoot(), aimed);
    engine::SceneObject* path = r.Group().FindDeep("PathAnim");
    r.scene.TickSeconds(1.5f);
    // The fall covers about 6.2 units in 3 s, so a falling leaf is past 1 unit after some half a
    // second, well inside the time given here.
    EXPECT_EQ(Near(path->transform().localPosition(), {}) > 1, aimed);
  }
}

TEST(PathMoversTest, TheAntWalksOneAndAHalfSecondsAfterItsResetAndNotAfterAnEarlierHit) {
  struct Case {
    const char* name;
    float hitAt;  // < 0: no hit
    bool walksAt2;
  };
  for (const Case& c : {Case{"no hit", -1, true}, Case{"hit at 1 s", 1.0f, false}, Case{"hit at 0.2 s", 0.2f, false}}) {
    SCOPED_TRACE(c.name);
    Rig r(MakeAnt);
    r.Build();
    auto* ant = r.As<Ant>();
    EXPECT_LT(Near(r.Own().localPosition(), Ant::kResetPosition), 1e-4f);
    if (c.hitAt >= 0) {
      r.RunTo(c.hitAt);
      ant->OnPlayHit();
    }
    // The readings at 1.45 s and 1.55 s close in on the start at 1.5 s. Both hits come before it,
    // so they must cancel a walk that is only scheduled.
    r.RunTo(1.45f);
    EXPECT_FALSE(ant->IsWalking());
    r.RunTo(1.55f);
    EXPECT_EQ(ant->IsWalking(), c.walksAt2);
    r.RunTo(3);
    EXPECT_EQ(Near(r.Own().localPosition(), Ant::kResetPosition) > 0.1f, c.walksAt2);
  }
}

TEST(PathMoversTest, AnAntStoppedAndShownAgainWithinASecondWalksOnlyOnItsNewSchedule) {
  Rig r(MakeAnt);
  r.Build();
  auto* ant = r.As<Ant>();
  r.RunTo(0.8f);  // the lift is under way
  const float first = r.resetAt;
  // Hidden and shown within one frame, without ShowAgain and its tick, so the old schedule has no
  // frame in which to lapse by itself. It also leaves resetAt alone, as the times here count from
  // the first reset: 0.8 s plus the wait of 1.5 s gives 2.3 s.
  r.Group().SetActive(false);
  r.Group().SetActive(true);  // shown again at 0.8 s: walks at 2.3 s
  auto since = [&] { return engine::Time::time() - first; };
  bool walkedEarly = false;
  while (since() < 2.25f) {
    r.scene.Tick();
    walkedEarly = walkedEarly || ant->IsWalking();
  }
  EXPECT_FALSE(walkedEarly) << "no stale Move at 1.3 s";
  while (since() < 2.4f) r.scene.Tick();
  EXPECT_TRUE(ant->IsWalking());
}

TEST(PathMoversTest, ARetriedGhostIsVisible) {
  Rig r(MakeGhost);
  r.Build();
  auto* sprite = r.Group().FindDeep("GhostSprite")->GetComponent<engine::SpriteRenderer>();
  r.RunTo(1);
  r.Mover()->OnPlayHit();
  // The curve's 1 in the middle is the hidden state and its 0 at both ends the shown one, so alpha
  // runs opposite to the curve.
  r.RunTo(1.1f);
  EXPECT_LT(sprite->color().a, 0.5f) << "blinking";
  r.RunTo(1.5f);
  EXPECT_NEAR(sprite->color().a, 1, 1e-4f) << "the blink ends shown";
  r.ShowAgain();
  r.RunTo(0.5f);
  EXPECT_NEAR(sprite->color().a, 1, 1e-4f);
}

TEST(PathMoversTest, TheSummerLeafDriftsWithRestsAndMakesAWaveThatHidesItself) {
  Rig r(MakeSummer);
  r.Build();
  engine::SceneObject* wave = r.Group().FindDeep("Wave");
  struct Check {
    float at, x;
    bool wave;
  };
  // Rests of 3 s at x 3 and -3, drifts of 12 s; a wave every 3 s, shown for 2.5.
  for (const Check& c : {Check{0.1f, 3, true}, Check{2.9f, 3, false}, Check{10, -0.5f, true}, Check{16, -3, true},
                         Check{17.9f, -3, false}, Check{25, 0.5f, true}, Check{28.8f, 2.4f, true}}) {
    SCOPED_TRACE(c.at);
    r.RunTo(c.at);
    EXPECT_NEAR(r.Own().localPosition().x, c.x, 0.05f);
    EXPECT_EQ(wave->activeSelf(), c.wave);
  }
}

// ---- every member ----

TEST(PathMoversTest, AfterAHitNoMemberMovesUntilItsStageIsShownAgain) {
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    Rig r(m.make);
    r.Build();
    // By now the ant is walking and the boomerang's first throw is still under way, so the hit
    // interrupts real motion.
    r.RunTo(2.2f);
    r.Mover()->OnPlayHit();
    r.scene.Tick(15);  // a blink or a last spin runs out
    const std::vector<float> before = Pose(r.Group());
    // Long enough to pass the boomerang's throws at 5 and 10 s and the phone's legs at 4.5 and 9
    // s; a schedule that survived the hit would change the pose.
    r.RunTo(12);
    if (m.moves) {
      EXPECT_EQ(Pose(r.Group()), before);
    } else {
      EXPECT_NE(Pose(r.Group()), before) << "the leaf falls instead";
    }
  }
}

TEST(PathMoversTest, BeforeAHitEveryMoverMoves) {
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    Rig r(m.make);
    r.Build();
    const std::vector<float> before = Pose(r.Group());
    // At 6 s the boomerang is 1 s into its second throw and the phone on its way back, so neither
    // happens to stand at its start.
    r.RunTo(6);
    EXPECT_EQ(Pose(r.Group()) != before, m.moves);
  }
}

TEST(PathMoversTest, TheForecastNamesWhereThePartWillBeWhenTheBulletArrives) {
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    Rig r(m.make);
    r.Build();
    // Taken from the path's own timeline: exact but for a frame's rounding.
    const int checked = testing::CheckForecasts(r, 0.3f, 0.41f, [](const ExposureForecast::Exposure&) { return 0.1f; });
    // Demands a minimum number of comparisons, since a mover that offered no forecast would
    // otherwise pass with nothing checked.
    EXPECT_GE(checked, 5);
  }
}

// ---- faults ----

TEST(PathMoversTest, AMissingPathOrChildIsLoggedWithTheStageAndWhatItMeans) {
  struct Case {
    const char* name;
    testing::TargetMaker make;
    const char* log;  // empty: nothing logged
    // Whether the target keeps its place without the part. The ghost and the summer leaf lose only
    // a decoration and move on.
    bool still = true;
  };
  const std::vector<Case> cases = {
      {"boomerang without a path",
       [](engine::SceneObject& o) {
         o.CreateChild("Rotationable");
         return Add<Boomerang>(o);
       },
       "[ Boomerang ] stage 2 (\"/StageController/Stage2/Target\"): no TweenPath on the target; the target stays "
       "still"},
      {"ghost without its sprite",
       [](engine::SceneObject& o) {
         AddPath(o, kRoute, 3, -1);
         return Add<Ghost>(o);
       },
       "no child named \"GhostSprite\"; a hit does not blink it", false},
      {"fish without a path", [](engine::SceneObject& o) { return Add<FlyingFish>(o); },
       "no fish path (fishPathTween)"},
      {"phone without its screen",
       [](engine::SceneObject& o) {
         o.CreateChild("Rotation")->CreateChild("PhoneSprite");
         return Add<MovablePhone>(o);
       },
       "no sibling named \"ScreenSprite\""},
      {"ant without butter",
       [](engine::SceneObject& o) {
         // The path is present, yet the ant is expected to stay still: one missing child is enough
         // to keep it from walking.
         o.CreateChild("Ant");
         AddPath(o, {{3, 1.667f, 0}}, 4);
         return Add<Ant>(o);
       },
       "no child named \"Butter\""},
      {"leaf without its path", [](engine::SceneObject& o) { return Add<LastLeaf>(o); }, "no child named \"PathAnim\""},
      {"summer without a leaf", [](engine::SceneObject& o) { return Add<Summer>(o); },
       "no child named \"Leaf\"; the leaf drifts without turning", false},
      {"balloon without a path: allowed",
       [](engine::SceneObject& o) {
         // Nothing is wrong here, so the empty log text asks for the absence of the "stays still"
         // message instead.
         o.CreateChild("Sprite");
         return Add<MovableBalloon>(o);
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r(c.make);
    r.Build();
    if (*c.log) {
      EXPECT_TRUE(r.Logged(c.log));
    } else {
      EXPECT_FALSE(r.Logged("stays still"));
    }
    EXPECT_EQ(r.scene.stage->Target(), r.Mover());
    const engine::Vector3 at = r.Own().localPosition();
    r.RunTo(5);
    EXPECT_EQ(r.Own().localPosition() == at, c.still);
    // Nothing is expected of these calls beyond running through: the hit, the hiding and the reset
    // must cope with the missing part too.
    r.Mover()->OnPlayHit();
    r.ShowAgain();
    r.scene.Tick();
  }
}

}  // namespace
}  // namespace quorl
