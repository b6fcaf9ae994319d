/*
 * Plays whole tries in a simulated scene to check the ball, the bursting bowls, the falling
 * popcorn pieces and the toilet paper roll. Each test describes its stages with maker functions,
 * which build the targets while the scene is constructed, then starts aiming, shoots, and steps
 * frames while reading positions, body states and grades. Timed effects are bracketed by one check
 * shortly before the deadline and one shortly after. Stage groups slide in and out, so places are
 * often compared in group space. Raw pointers gathered by the makers point into the scene and are
 * usable only while it lives.
 */
#include "game/targets/launch_targets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/targets/target_test_scene.h"

namespace quorl {
namespace {

using testing::StageSetup;
using testing::TargetScene;
using testing::TargetSceneOptions;

// Aims in the ball tests are scene coordinates: an aim at y -4.3 means 0.3 below this centre,
// inside the radius of 0.6.
constexpr engine::Vector3 kBallRest{0, -4, 0};
constexpr float kBallRadius = 0.6f;

// Each axis is compared by itself. The default tolerance suits the expected landings, which are
// written with three decimals.
void ExpectNear(engine::Vector2 actual, engine::Vector2 expected, float eps = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
}

// A place relative to the stage group of `target`.
engine::Vector3 InGroup(const TargetBehaviour& target, const engine::Transform& t) {
  // Taking the place relative to the parent removes the slide of the group, so a target still
  // moving in reads the same as one in place. The target must have a parent.
  return target.transform().parent()->InverseTransformPoint(t.position());
}

// Moves the lock of the next try (the lines take the record's aim only when the stage changes).
void AimNextTryAt(TargetScene& s, engine::Vector2 aim) {
  // Each line locks one axis and leaves the other at 0: for an aim of (2, 3) the horizontal line
  // gets (0, 3) and the vertical one (2, 0).
  s.SetAim(1, aim);
  s.horizontal->aim = {0, aim.y};
  s.vertical->aim = {aim.x, 0};
}

// ---- Ball ----

struct BallSetup {
  float shootPower = 8;
  // Lower left corner, then width and height: x from -2 to 2 and y from 3 to 5. A straight kick of
  // power 8 from rest lands at (0, 4), in the middle.
  Ball::GoalPost goal{-2, 3, 4, 2};
  bool gradePoint = false;
};

// The setup is captured by value because the maker runs later, when the scene is built and the
// caller's copy may be gone.
testing::TargetMaker MakeBall(BallSetup setup) {
  return [setup](engine::SceneObject& o) {
    o.AddComponent<engine::CircleCollider2D>()->SetRadius(kBallRadius);
    // The shadow is created before the Ball component is added, so it is there however early the
    // ball looks for it.
    o.CreateChild("Shadow");
    // The kick spot below the centre is the bullseye.
    if (setup.gradePoint) TargetScene::AddGradePoint(o, {0, -0.3f, 0}, 0.15f, 0.3f, 0.45f);
    auto* ball = o.AddComponent<Ball>();
    ball->shootPower = setup.shootPower;
    ball->goalPost = setup.goal;
    return ball;
  };
}

// One stage with the ball at rest at kBallRest, the shot locked at `aim`.
struct BallRig {
  explicit BallRig(BallSetup setup, engine::Vector2 aim) : scene(Options(setup, aim)) {
    // Records are indexed from 0 while Target() counts from 1, so records[0] and Target(1) are the
    // same stage. The place is set before a test calls StartAiming.
    scene.records[0]->target.position = kBallRest;
  }
  // Static because it runs in the constructor's initialiser list, before the scene member exists.
  static TargetSceneOptions Options(BallSetup setup, engine::Vector2 aim) {
    TargetSceneOptions o;
    o.stages = {StageSetup{MakeBall(setup), aim}};
    return o;
  }
  // The cast holds because the rig's single stage is built by MakeBall, whose maker returns a
  // Ball.
  Ball* ball() const { return static_cast<Ball*>(scene.Target(1)); }
  engine::SceneObject* shadow() const { return ball()->sceneObject()->Find("Shadow"); }
  // The local position is the place in the stage group, the space in which goal and landings are
  // given.
  engine::Vector2 Place() const { return ball()->transform().localPosition().xy(); }
  TargetScene scene;
};

TEST(BallTest, AShotCountsExactlyWhenItsKickWouldLandInsideTheGoalMouth) {
  struct Case {
    const char* name;
    engine::Vector2 aim;  // offset from the ball's centre
    BallSetup setup;
    // Shoot must already return this, although the ball reaches its landing only a kick later.
    bool hit;
    // In the glancing row the ball moves by (-4.438, 6.656), whose length is 8: a slanted kick
    // covers the shoot power just as a straight one does.
    engine::Vector2 landing;  // where the ball lies a kick later
  };
  // The mouth is half open: its left and bottom edges belong to it, its right and top edges do
  // not. The edge rows move the goal instead of the aim, so the landing stays exactly at (0, 4).
  const Ball::GoalPost goal{-2, 3, 4, 2};
  const std::vector<Case> cases = {
      {"from straight below", {0, -0.3f}, {8, goal}, true, {0, 4}},
      {"from above: the kick still goes up", {0, 0.3f}, {8, goal}, true, {0, 4}},
      {"at the centre: no direction, the ball stays", {0, 0}, {8, goal}, false, {0, -4}},
      {"at the centre, the goal around the ball", {0, 0}, {8, {-1, -5, 2, 2}}, true, {0, -4}},
      {"a landing on the bottom edge counts", {0, -0.3f}, {8, {-2, 4, 4, 2}}, true, {0, 4}},
      {"a landing on the top edge does not", {0, -0.3f}, {8, {-2, 2, 4, 2}}, false, {0, 4}},
      {"a landing on the left edge counts", {0, -0.3f}, {8, {0, 3, 2, 2}}, true, {0, 4}},
      {"a landing on the right edge does not", {0, -0.3f}, {8, {-2, 3, 2, 2}}, false, {0, 4}},
      {"a glancing kick from the side misses", {0.5f, -0.3f}, {8, goal}, false, {-4.438f, 2.656f}},
      {"a weaker shoot power falls short", {0, -0.3f}, {4, goal}, false, {0, 0}},
      {"a stronger one flies over", {0, -0.3f}, {10, goal}, false, {0, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each row keeps a ball from starting where the previous row's kick left it.
    BallRig r(c.setup, {kBallRest.x + c.aim.x, kBallRest.y + c.aim.y});
    r.scene.StartAiming();
    ASSERT_EQ(r.scene.Shoot(), c.hit);
    // The extra 0.1 s makes sure the kick has ended whatever the frame length adds up to.
    r.scene.TickSeconds(Ball::kKickSeconds + 0.1f);
    ExpectNear(r.Place(), c.landing);
    EXPECT_FALSE(r.shadow()->activeSelf()) << "every row touches the ball, so every row kicks";
  }
}

TEST(BallTest, ANearMissKicksTheBallAndTheNextTryKicksItFromWhereItLanded) {
  BallRig r({}, {0.5f, -4.3f});
  r.scene.StartAiming();
  ASSERT_FALSE(r.scene.Shoot());
  // The second try, from straight below where it will lie: straight up from there.
  const engine::Vector2 landed{-4.438f, 2.656f};
  // The new aim is set while the ball is still flying, before the next try starts. Aiming at the
  // old rest place would miss the ball altogether.
  AimNextTryAt(r.scene, {landed.x, landed.y - 0.25f});
  r.scene.TickSeconds(Ball::kKickSeconds + 0.1f);
  ExpectNear(r.Place(), landed);
  EXPECT_FALSE(r.shadow()->activeSelf());
  ASSERT_TRUE(r.scene.WaitForAiming());
  // The kick would end at y 10.656, far over the goal's top edge at 5, so this try misses too.
  ASSERT_FALSE(r.scene.Shoot());
  r.scene.TickSeconds(Ball::kKickSeconds + 0.1f);
  // The looser tolerance allows for the aim being derived from a rounded landing: an x that is off
  // by 0.0005, 0.25 below the centre, can turn a kick of length 8 aside by about 0.016.
  ExpectNear(r.Place(), {landed.x, landed.y + 8}, 0.02f);
}

TEST(BallTest, AMissOnlyTheWiderHitTestFindsLeavesTheBallAlone) {
  // Beside the ball, level with its centre: the plain caliber cast (0.01)
  // falls short of the collider, the hit test's wider one (0.022) reaches it,
  // and the kick would go sideways out of the goal.
  BallRig r({}, {kBallRest.x + kBallRadius + 0.015f, kBallRest.y});
  // The aim lies 0.015 outside the collider, between the two cast radii of 0.01 and 0.022.
  // Changing the ball's radius or either cast can move it out of that narrow band and empty the
  // test of meaning.
  r.scene.StartAiming();
  ASSERT_FALSE(r.scene.Shoot());
  r.scene.TickSeconds(Ball::kKickSeconds + 0.1f);
  ExpectNear(r.Place(), kBallRest.xy());
  // The visible shadow shows that no kick began at all, not merely that the ball ended where it
  // started.
  EXPECT_TRUE(r.shadow()->activeSelf());
}

TEST(BallTest, TheGradeIsTakenBeforeTheKickCarriesTheBullseyeAway) {
  // The aim (0, -4.3) falls exactly on the grade point, 0.3 below the centre at y -4, so the
  // distance to the bullseye is zero at the moment of the shot.
  BallRig r({8, {-2, 3, 4, 2}, true}, {0, -4.3f});
  r.scene.StartAiming();
  ASSERT_TRUE(r.scene.Shoot());
  // The grade saver, graded in the same hook as the kick, saved S ...
  EXPECT_EQ(r.scene.gradeSaver->GetSavedGrade(1), Grade::S);
  // ... and a grade asked for once the ball has flown is still the kick's.
  r.scene.TickSeconds(Ball::kKickSeconds + 0.1f);
  ExpectNear(r.Place(), {0, 4});
  EXPECT_EQ(r.ball()->CalculateGrade(), Grade::S);
}

TEST(BallTest, AResetPutsTheBallBackWithItsShadowAndItsScaleFollowsTheGroupSpaceDistance) {
  BallRig r({}, {0, -4.3f});
  r.scene.StartAiming();
  ASSERT_TRUE(r.scene.Shoot());
  r.scene.TickSeconds(Ball::kKickSeconds + 0.1f);
  // Further from the point below the scene, smaller.
  EXPECT_NEAR(r.ball()->transform().localScale().x, Ball::PerspectiveScale({0, 4}), 1e-4f);
  // A bound that does not come from PerspectiveScale, so a formula that stopped shrinking the ball
  // would fail here even though the line above still agreed with itself.
  EXPECT_LT(r.ball()->transform().localScale().x, 0.5f);
  ASSERT_TRUE(r.scene.WaitForResult());
  r.scene.Click(r.scene.nextRetryButton);
  // The retry is given a few frames to take effect before the ball is read.
  r.scene.Tick(3);
  ExpectNear(r.Place(), kBallRest.xy());
  EXPECT_TRUE(r.shadow()->activeSelf());
  EXPECT_NEAR(r.ball()->transform().localScale().x, Ball::PerspectiveScale(kBallRest.xy()), 1e-4f);
}

TEST(BallTest, ThePerspectiveScaleIsMeasuredInTheGroupAndNeverReachesZero) {
  // At the scene's rest distance of 8 the ball is at scale 1; far off it
  // keeps the floor instead of vanishing or turning over.
  EXPECT_NEAR(Ball::PerspectiveScale({0, -4.16f}), 1, 1e-5f);
  // Exact equality is right here, because beyond the limit the floor itself is returned and not a
  // computed value near it.
  EXPECT_EQ(Ball::PerspectiveScale({0, 14}), Ball::kMinScale);
  EXPECT_EQ(Ball::PerspectiveScale({30, 20}), Ball::kMinScale);

  // A ball arriving through next, its group still at (13, 0, 0) or by the
  // board at (19, 14, 0): its scale is the one it has in place.
  for (const bool board : {false, true}) {
    SCOPED_TRACE(board ? "by the board" : "by next");
    TargetSceneOptions o;
    // The first stage holds a default target that only has to be cleared, so that the ball arrives
    // as the second stage.
    o.stages = {StageSetup{}, StageSetup{MakeBall({}), {0, -4.3f}}};
    if (board) o.extra = [](TargetScene& s) { s.transition->showOn = {2}; };
    TargetScene s(o);
    s.records[1]->target.position = kBallRest;
    s.StartAiming();
    ASSERT_TRUE(s.Shoot());
    ASSERT_TRUE(s.WaitForResult());
    s.Click(s.nextButton);
    ASSERT_TRUE(s.WaitUntil([&] { return s.Target(2)->isActiveAndEnabled(); }));
    const engine::Transform& ball = s.Target(2)->transform();
    // If the group were already in place, the frames below would pass even for a scale measured in
    // world space, so the slide is asserted first.
    EXPECT_GT(ball.parent()->position().magnitude(), 5) << "the group still slides in";
    s.TickSeconds(0.1f);
    // Each frame is checked because a scale that depended on the group's movement would drift
    // during the slide and be right only at its end.
    for (int frame = 0; frame < 90; ++frame) {
      s.Tick();
      ASSERT_NEAR(ball.localScale().x, Ball::PerspectiveScale(kBallRest.xy()), 1e-4f) << "frame " << frame;
    }
  }
}

TEST(BallTest, TheForecastAimsBelowTheBallForTheGoalAndReReadsAfterANearMiss) {
  // A wide, deep goal: the glancing kick lands left of it and below, from
  // where a kick up and to the right still reaches it.
  BallRig r({8, {-6, 3, 12, 4}}, {0.5f, -4.3f});
  // The goal covers y 3 to 7, and the glancing kick ends at y 2.656, 0.344 under its bottom edge.
  // From there a straight kick of 8 would reach 10.656, over the top, so the second forecast has
  // to find a slanted one.
  r.scene.StartAiming();
  const auto atRest = r.ball()->ExposureAt(1);
  ASSERT_TRUE(atRest.has_value());
  // The forecast gives a point to shoot at, not a landing, so LandingFor translates it before the
  // goal is asked.
  EXPECT_TRUE(r.ball()->InGoal(r.ball()->LandingFor(engine::Vector3(atRest->point))));
  EXPECT_LT(atRest->point.y, kBallRest.y);
  ASSERT_FALSE(r.scene.Shoot());
  EXPECT_FALSE(r.ball()->ExposureAt(0).has_value()) << "no plan while the ball flies";
  r.scene.TickSeconds(Ball::kKickSeconds + 0.1f);
  const auto after = r.ball()->ExposureAt(1);
  ASSERT_TRUE(after.has_value());
  // This holds only if the plan was made anew from the landed position; the first plan's point was
  // chosen for the ball at rest.
  EXPECT_TRUE(r.ball()->InGoal(r.ball()->LandingFor(engine::Vector3(after->point))));
}

// ---- bursts ----

struct Bowl {
  // Filled by the makers during scene construction; bodies[i] and authored[i] describe the same
  // piece.
  std::vector<engine::Rigidbody2D*> bodies;
  std::vector<engine::Vector3> authored;  // their local places under the holder at the origin
};

// A bowl on the hit layer with three pieces (off it) under `holder`.
void AddPieces(engine::SceneObject& parent, const char* holder, Bowl& bowl) {
  // The caller decides whose child the holder is: the target itself for the bursts, the stage
  // group for PieceOfPopcorn, which looks for a sibling.
  engine::SceneObject* h = parent.CreateChild(holder);
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject* piece = h->CreateChild("Piece" + std::to_string(i));
    // Off the hit layer, so a shot strikes the bowl's collider and is not stopped by a piece.
    piece->SetLayer(0);
    // The three pieces sit at x -0.4, 0 and 0.4, all 0.6 above the holder.
    const engine::Vector3 at{-0.4f + 0.4f * static_cast<float>(i), 0.6f, 0};
    piece->transform().SetLocalPosition(at);
    piece->AddComponent<engine::CircleCollider2D>()->SetRadius(0.12f);
    bowl.bodies.push_back(piece->AddComponent<engine::Rigidbody2D>());
    bowl.authored.push_back(at);
  }
}

template <class T>
testing::TargetMaker MakeBurst(const char* holder, Bowl& bowl) {
  // The bowl is captured by reference and written when the scene is built, so it has to be
  // declared before the scene and outlive it.
  return [holder, &bowl](engine::SceneObject& o) {
    TargetScene::AddCollider(o);
    AddPieces(o, holder, bowl);
    return o.AddComponent<T>();
  };
}

// More than the opposite of AllFlying: a kinematic body that kept some velocity or spin counts as
// neither frozen nor flying.
bool AllFrozen(const Bowl& bowl) {
  for (const auto* b : bowl.bodies)
    if (!b->isKinematic() || b->velocity().sqrMagnitude() > 0 || b->angularVelocity() != 0) return false;
  return true;
}
bool AllFlying(const Bowl& bowl) {
  for (const auto* b : bowl.bodies)
    if (b->isKinematic()) return false;
  return true;
}

TEST(BurstTest, AHitThrowsEveryPieceUpAndTheyFreezeAfterTheirDelay) {
  struct Case {
    const char* name;
    const char* holder;
    bool cereal;
    float spreadX, upY;
  };
  for (const Case& c : {Case{"Popcorn", "Corns", false, Popcorn::kSpreadX, Popcorn::kUpY},
                        Case{"Cereal", "Cereals", true, Cereal::kSpreadX, Cereal::kUpY}}) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop, so the second case does not inherit pointers into the first case's
    // destroyed scene.
    Bowl bowl;
    TargetSceneOptions o;
    o.stages = {StageSetup{c.cereal ? MakeBurst<Cereal>(c.holder, bowl) : MakeBurst<Popcorn>(c.holder, bowl)}};
    TargetScene s(o);
    s.StartAiming();
    EXPECT_TRUE(AllFrozen(bowl)) << "at rest in the bowl";
    ASSERT_TRUE(s.Shoot());
    // Taken straight after the shot, since the freeze delay is measured from the hit and not from
    // the later checks.
    const float hitAt = engine::Time::time();
    s.Tick();
    ASSERT_TRUE(AllFlying(bowl));
    for (const auto* b : bowl.bodies) {
      EXPECT_GT(b->velocity().y, 0.5f * c.upY);
      EXPECT_LE(std::fabs(b->velocity().x), c.spreadX + 1e-3f);
    }
    s.TickSeconds(0.7f);
    // The pieces start 0.6 above the target, so being more than 1 above it proves a rise of over
    // 0.4.
    EXPECT_GT(InGroup(*s.Target(1), bowl.bodies[0]->transform()).y, TargetScene::kTargetPos.y + 1) << "up in the air";
    // Still flying at 5.9 s and frozen 0.2 s later pins the freeze to about 6 s after the hit.
    s.WaitUntil([&] { return engine::Time::time() >= hitAt + 5.9f; }, 900);
    EXPECT_TRUE(AllFlying(bowl));
    s.TickSeconds(0.2f);
    EXPECT_TRUE(AllFrozen(bowl));
  }
}

TEST(BurstTest, ARetryBeforeTheFreezePutsThePiecesBackAndALaterHitFreezesOnItsOwnTime) {
  Bowl bowl;
  TargetSceneOptions o;
  o.stages = {StageSetup{MakeBurst<Popcorn>("Corns", bowl)}};
  TargetScene s(o);
  s.StartAiming();
  ASSERT_TRUE(s.Shoot());
  const float firstHit = engine::Time::time();
  ASSERT_TRUE(s.WaitForResult());
  s.Click(s.nextRetryButton);
  EXPECT_TRUE(AllFrozen(bowl));
  for (size_t i = 0; i < bowl.bodies.size(); ++i)
    ExpectNear(bowl.bodies[i]->transform().localPosition().xy(), bowl.authored[i].xy());
  ASSERT_TRUE(s.WaitForAiming());
  // Waiting until 3 s after the first hit separates the two deadlines: the first would fall near 6
  // s, the second at 9 s or later. The check at 6.2 s can then tell a cancelled freeze from a
  // pending one.
  s.WaitUntil([&] { return engine::Time::time() >= firstHit + 3; }, 400);
  ASSERT_TRUE(s.Shoot());
  const float secondHit = engine::Time::time();
  s.WaitUntil([&] { return engine::Time::time() >= firstHit + 6.2f; }, 900);
  EXPECT_TRUE(AllFlying(bowl)) << "the first hit's freeze was cancelled";
  s.WaitUntil([&] { return engine::Time::time() >= secondHit + 6.1f; }, 900);
  EXPECT_TRUE(AllFrozen(bowl));
}

TEST(BurstTest, TheCornsSitInTheBowlAfterANextAndAfterARetry) {
  Bowl bowl;
  TargetSceneOptions o;
  o.stages = {StageSetup{}, StageSetup{MakeBurst<Popcorn>("Corns", bowl)}};
  TargetScene s(o);
  s.StartAiming();
  ASSERT_TRUE(s.ClearAndGoNext());
  const TargetBehaviour& popcorn = *s.Target(2);
  const auto expectInBowl = [&] {
    // The holder sits at the target's origin, so a piece's place in the group is the target's
    // place plus its authored offset.
    for (size_t i = 0; i < bowl.bodies.size(); ++i)
      ExpectNear(InGroup(popcorn, bowl.bodies[i]->transform()).xy(), (TargetScene::kTargetPos + bowl.authored[i]).xy());
  };
  {
    SCOPED_TRACE("after next");
    expectInBowl();
  }
  ASSERT_TRUE(s.Shoot());
  // A second of flight carries the pieces away from the bowl, so the retry really has something to
  // put back.
  s.TickSeconds(1);
  ASSERT_TRUE(s.WaitForResult());
  s.Click(s.nextRetryButton);
  {
    SCOPED_TRACE("after the retry");
    expectInBowl();
  }
}

TEST(PieceOfPopcornTest, ThePiecesFallFromTheirPlacesAfterEveryResetAndAreStilledThreeSecondsLater) {
  Bowl bowl;
  TargetSceneOptions o;
  o.stages = {StageSetup{}, StageSetup{[&bowl](engine::SceneObject& target) {
                TargetScene::AddCollider(target);
                // The pieces hang under the stage group, so their authored places are already
                // group coordinates and no target position is added in the checks.
                AddPieces(*target.parent(), "Corns", bowl);
                // Dynamic bodies fall by themselves, without a hit to release them.
                for (auto* b : bowl.bodies) b->SetBodyType(engine::Rigidbody2D::BodyType::Dynamic);
                return target.AddComponent<PieceOfPopcorn>();
              }}};
  TargetScene s(o);
  s.StartAiming();
  ASSERT_TRUE(s.Shoot());
  ASSERT_TRUE(s.WaitForResult());
  s.Click(s.nextButton);
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt == 0 ? "after next" : "after a retry");
    ASSERT_TRUE(s.WaitUntil([&] { return s.Target(2)->isActiveAndEnabled(); }));
    s.Tick();
    const auto* piece = static_cast<PieceOfPopcorn*>(s.Target(2));
    const float resetAt = engine::Time::time();
    EXPECT_FALSE(piece->ExposureAt(0).has_value()) << "the bot waits for them";
    s.TickSeconds(1);
    EXPECT_LT(InGroup(*piece, bowl.bodies[0]->transform()).y, bowl.authored[0].y - 0.5f) << "falling";
    s.WaitUntil([&] { return engine::Time::time() >= resetAt + PieceOfPopcorn::kSettleDelay + 0.05f; });
    for (const auto* b : bowl.bodies) {
      // Settling leaves the bodies dynamic, unlike the freeze of a burst, which makes them
      // kinematic.
      EXPECT_FALSE(b->isKinematic());
    }
    EXPECT_TRUE(piece->ExposureAt(0.3f).has_value());
    // Only the first pass shoots and retries; the second pass then repeats the fall and the wait,
    // starting from that retry.
    if (attempt == 0) {
      ASSERT_TRUE(s.WaitForAiming());
      ASSERT_TRUE(s.Shoot());
      ASSERT_TRUE(s.WaitForResult());
      s.Click(s.nextRetryButton);
      // Back where they were authored, in the group.
      for (size_t i = 0; i < bowl.bodies.size(); ++i)
        ExpectNear(InGroup(*piece, bowl.bodies[i]->transform()).xy(), bowl.authored[i].xy());
    }
  }
}

TEST(ToiletPaperHolderTest, TheRollFliesInFrontOfTheHolderAndIsKinematicAgainFourSecondsLater) {
  engine::Rigidbody2D* roll = nullptr;
  engine::SpriteRenderer* front = nullptr;
  TargetSceneOptions o;
  // The maker assigns the outer roll and front through its reference capture, so both stay null
  // until the scene is constructed. The collider sits on the paper child, which is why that child
  // is put on the hit layer.
  o.stages = {StageSetup{[&](engine::SceneObject& target) {
                           engine::SceneObject* paper = target.CreateChild("ToiletPaper");
                           paper->SetLayer(Bullet::kHitLayer);
                           paper->AddComponent<engine::CircleCollider2D>()->SetRadius(0.8f);
                           roll = paper->AddComponent<engine::Rigidbody2D>();
                           front = target.CreateChild("ToiletPaperHolderFront")->AddComponent<engine::SpriteRenderer>();
                           return target.AddComponent<ToiletPaperHolder>();
                         },
                         {0.43f, 0.04f}}};
  TargetScene s(o);
  s.StartAiming();
  EXPECT_EQ(front->sortingOrder(), ToiletPaperHolder::kFrontOrderAtRest);
  EXPECT_TRUE(roll->isKinematic());
  ExpectNear(roll->transform().localPosition().xy(), ToiletPaperHolder::kRollPlace.xy());
  ExpectNear(s.Target(1)->GetTargetPos().xy(), (TargetScene::kTargetPos + engine::Vector3{0, 1.3f, 0}).xy());
  ASSERT_TRUE(s.Shoot());
  const float hitAt = engine::Time::time();
  // The drawing order changes within the shot itself, whereas the body is checked only after a
  // further frame.
  EXPECT_EQ(front->sortingOrder(), ToiletPaperHolder::kFrontOrderFlying);
  s.Tick();
  EXPECT_FALSE(roll->isKinematic());
  // The absolute value accepts a spin in either direction.
  EXPECT_GT(std::fabs(roll->angularVelocity()), 800);
  // Dynamic at 3.9 s and kinematic 0.2 s later places the end of the flight at about 4 s.
  s.WaitUntil([&] { return engine::Time::time() >= hitAt + 3.9f; });
  EXPECT_FALSE(roll->isKinematic());
  s.TickSeconds(0.2f);
  EXPECT_TRUE(roll->isKinematic());
  ASSERT_TRUE(s.WaitForResult());
  s.Click(s.nextRetryButton);
  EXPECT_EQ(front->sortingOrder(), ToiletPaperHolder::kFrontOrderAtRest);
  ExpectNear(roll->transform().localPosition().xy(), ToiletPaperHolder::kRollPlace.xy());
}

TEST(LaunchTargetsTest, MissingPartsAreLoggedWithTheStageAndNoShotFails) {
  struct Case {
    const char* name;
    // Each maker adds a collider and the component but none of the children or siblings it looks
    // for, so the shot can still connect with an incomplete target.
    testing::TargetMaker make;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"Ball", [](engine::SceneObject& o) { return TargetScene::AddCollider(o), o.AddComponent<Ball>(); },
       "no child named \"Shadow\""},
      {"Popcorn", [](engine::SceneObject& o) { return TargetScene::AddCollider(o), o.AddComponent<Popcorn>(); },
       "no child named \"Corns\""},
      {"PieceOfPopcorn",
       [](engine::SceneObject& o) { return TargetScene::AddCollider(o), o.AddComponent<PieceOfPopcorn>(); },
       "no sibling named \"Corns\""},
      {"ToiletPaperHolder",
       [](engine::SceneObject& o) { return TargetScene::AddCollider(o), o.AddComponent<ToiletPaperHolder>(); },
       "no child named \"ToiletPaper\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TargetSceneOptions o;
    o.stages = {StageSetup{c.make}};
    TargetScene s(o);
    s.StartAiming();
    EXPECT_TRUE(engine::Log::Contains(std::string("stage 1 (")));
    EXPECT_TRUE(engine::Log::Contains(c.logged));
    // The result is ignored on purpose: the point is that the shot and the second after it run
    // through with the part absent.
    s.Shoot();
    s.TickSeconds(1);
  }
}

}  // namespace
}  // namespace quorl
