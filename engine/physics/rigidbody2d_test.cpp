// Rigid bodies under the real engine loop: fixed steps of 0.02 s, so a tick
// of 0.02 s is exactly one step.
#include "engine/physics/rigidbody2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

constexpr float kStep = 0.02f;

class RigidbodyTest : public ::testing::Test {
 protected:
  // The box is centred on `at`, and the body keeps the default fixed mass of 1 whatever `size` is,
  // so impulses equal velocity changes unless a test sets the mass.
  Rigidbody2D* Body(const std::string& name, Vector2 at, Vector2 size = {1, 1}, SceneObject* parent = nullptr) {
    SceneObject* o = scene->CreateObject(name, parent);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return o->AddComponent<Rigidbody2D>();
  }
  // With no rigid body the collider is static. The box is 1 tall, so its centre sits half a unit
  // below `top`: top 0 puts it at -0.5, spanning x from -20 to 20.
  SceneObject* Ground(float top = 0) {
    SceneObject* o = scene->CreateObject("Ground");
    o->transform().SetPosition({0, top - 0.5f});
    o->AddComponent<BoxCollider2D>()->SetSize({40, 1});
    return o;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kStep);
  }

  // Members initialise in declaration order: the engine must exist before physics is installed on
  // it, and physics before any test adds a component whose onEnable looks for the world.
  Engine engine;
  Physics2D& physics = InstallPhysics(engine);
  Scene* scene = engine.CreateScene("t");
};

// ---- impulses ---------------------------------------------------------------------

struct ImpulseCase {
  std::string name;
  Vector2 size;
  float mass;  // <= 0: automatic, from the collider's area (density 1)
  Vector2 impulse;
  Vector2 velocity;  // expected right after
};
// GoogleTest finds this by argument-dependent lookup and prints the case name on failure instead
// of raw bytes.
void PrintTo(const ImpulseCase& c, std::ostream* os) { *os << c.name; }

class ImpulseTest : public RigidbodyTest, public ::testing::WithParamInterface<ImpulseCase> {};

TEST_P(ImpulseTest, GivesImpulseOverMass) {
  const ImpulseCase& c = GetParam();
  Rigidbody2D* rb = Body("Ball", {0, 0}, c.size);
  rb->SetGravityScale(0);
  if (c.mass > 0) {
    rb->SetMass(c.mass);
  } else {
    rb->SetUseAutoMass(true);
  }
  // Automatic mass depends on the box having become Box2D shapes, so a step runs before the
  // impulse is divided by it. Without gravity the body is still at the origin afterwards.
  engine.Tick(kStep);
  rb->AddForce(c.impulse, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().x, c.velocity.x, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, c.velocity.y, 1e-4f);
  Steps(10);  // no gravity, no drag: it keeps that velocity
  EXPECT_NEAR(rb->velocity().x, c.velocity.x, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, c.velocity.y, 1e-4f);
  // Ten steps are 0.2 s, so the UnitMass case at speed 2 ends at x = 0.4.
  EXPECT_NEAR(rb->transform().position().x, c.velocity.x * 10 * kStep, 1e-3f);
  EXPECT_NEAR(rb->transform().position().y, c.velocity.y * 10 * kStep, 1e-3f);
}

// HeavyBody divides (2, 4) by 4 to get (0.5, 1). FixedMassIgnoresSize has area 6 but still weighs
// 1, while AutoMassFromArea weighs 2 * 1 = 2, so an impulse of 4 gives speed 2.
INSTANTIATE_TEST_SUITE_P(Impulses, ImpulseTest,
                         ::testing::Values(ImpulseCase{"UnitMass", {1, 1}, 1, {2, 0}, {2, 0}},
                                           ImpulseCase{"HeavyBody", {1, 1}, 4, {2, 4}, {0.5f, 1}},
                                           ImpulseCase{"LightBody", {1, 1}, 0.5f, {0, -1}, {0, -2}},
                                           ImpulseCase{"FixedMassIgnoresSize", {3, 2}, 1, {1, 1}, {1, 1}},
                                           ImpulseCase{"AutoMassFromArea", {2, 1}, 0, {4, 0}, {2, 0}}),
                         [](const auto& info) { return info.param.name; });

// ---- a ballistic arc -------------------------------------------------------------

struct ArcCase {
  std::string name;
  // Doubles as the expected launch velocity, since impulse / 1 is the impulse itself.
  Vector2 impulse;  // on a unit mass
  float gravityScale;
};
void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }

class BallisticTest : public RigidbodyTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(BallisticTest, FollowsTheArcOfItsLaunch) {
  const ArcCase& c = GetParam();
  Rigidbody2D* rb = Body("Ball", {1, 2}, {0.2f, 0.2f});
  rb->SetGravityScale(c.gravityScale);
  rb->AddForce(c.impulse, ForceMode2D::Impulse);
  const float g = -9.81f * c.gravityScale;
  // Starts at the launch height, so the rise is measured from there.
  float apex = 2;
  // Sixty steps are 1.2 s, past the top of each arc under gravity; the latest comes at about 0.82
  // s (8 / 9.81).
  for (int n = 1; n <= 60; ++n) {
    engine.Tick(kStep);
    const float t = n * kStep;
    const Vector3 p = rb->transform().position();
    // Box2D integrates velocity first, then position (symplectic Euler), so
    // after n steps y = y0 + vy t + g dt^2 n (n + 1) / 2: the continuous arc
    // plus g t dt / 2.
    EXPECT_NEAR(p.x, 1 + c.impulse.x * t, 1e-3f) << "step " << n;
    // For UpAndRight, step 1 gives 2 + 6 * 0.02 - 9.81 * 0.0004 = 2.116.
    EXPECT_NEAR(p.y, 2 + c.impulse.y * t + g * kStep * kStep * n * (n + 1) / 2, 2e-3f) << "step " << n;
    // The allowance grows with time because the discrete path drifts from the continuous one by
    // |g| t dt / 2, about 0.12 at 1.2 s under full gravity.
    EXPECT_NEAR(p.y, 2 + c.impulse.y * t + 0.5f * g * t * t, std::fabs(g) * t * kStep / 2 + 2e-3f) << "step " << n;
    EXPECT_NEAR(rb->velocity().y, c.impulse.y + g * t, 1e-3f) << "step " << n;
    apex = std::max(apex, p.y);
  }
  // The height formula divides by g, and a flight without gravity has no apex.
  if (g < 0) {
    // StraightUp should rise 64 / 19.62 = 3.26. The wide tolerance absorbs the drift of the
    // discrete arc, about 0.08 at that point.
    EXPECT_NEAR(apex - 2, c.impulse.y * c.impulse.y / (-2 * g), 0.1f);
  }
}

INSTANTIATE_TEST_SUITE_P(Launches, BallisticTest,
                         ::testing::Values(ArcCase{"UpAndRight", {3, 6}, 1}, ArcCase{"StraightUp", {0, 8}, 1},
                                           ArcCase{"HalfGravity", {-2, 4}, 0.5f},
                                           ArcCase{"NoGravityFliesStraight", {2, 1}, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RigidbodyTest, AngularVelocityIsInDegreesPerSecondAndKeepsTheMirror) {
  SceneObject* o = scene->CreateObject("Spinner");
  o->transform().SetLocalEulerAngles({0, 180, 0});  // mirrored in x
  o->AddComponent<BoxCollider2D>();
  auto* rb = o->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  // The default angular drag of 0.05 would leave the turn short of a full 90 degrees.
  rb->SetAngularDrag(0);
  rb->SetAngularVelocity(90);
  EXPECT_FLOAT_EQ(rb->angularVelocity(), 90);
  Steps(50);  // one second
  // The local x axis pointed to -x; a quarter turn counter-clockwise takes it to -y.
  const Vector3 x = o->transform().TransformVector({1, 0, 0});
  // The half turn about y left the local y axis pointing up, so the quarter turn takes it to -x.
  const Vector3 y = o->transform().TransformVector({0, 1, 0});
  EXPECT_NEAR(x.x, 0, 1e-3f);
  EXPECT_NEAR(x.y, -1, 1e-3f);
  EXPECT_NEAR(y.x, -1, 1e-3f);
  EXPECT_NEAR(y.y, 0, 1e-3f);
  // This is the 2D determinant of the projected axes: 0 * 0 - (-1) * (-1) = -1. A negative sign
  // means the mirror survived the write-back of the rotation.
  EXPECT_LT(x.x * y.y - x.y * y.x, 0) << "still mirrored";
  EXPECT_NEAR(o->transform().position().x, 0, 1e-4f);
}

// ---- sleeping and teleporting --------------------------------------------------------

struct TeleportCase {
  std::string name;
  // The parent is passed as well, so a case can move the body without touching its own transform.
  std::function<void(Rigidbody2D*, SceneObject* parent)> move;
  bool wakes;
};
void PrintTo(const TeleportCase& c, std::ostream* os) { *os << c.name; }

class TeleportTest : public RigidbodyTest, public ::testing::WithParamInterface<TeleportCase> {};

TEST_P(TeleportTest, SleepingBodyWakesWhenMoved) {
  SceneObject* parent = scene->CreateObject("Parent");
  Rigidbody2D* rb = Body("Crate", {0, 5}, {1, 1}, parent);
  Steps(2);
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  // Read after Sleep, since the two steps before it already let the crate fall a little.
  const float sleptAt = rb->transform().position().y;
  Steps(20);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_FLOAT_EQ(rb->transform().position().y, sleptAt) << "gravity does not move a sleeping body";

  GetParam().move(rb, parent);
  // Taken before any step runs, so the checks below measure only what happens after the move.
  const Vector3 placed = rb->transform().position();
  // Five steps are 0.1 s, too short for Box2D to put a woken body back to sleep by itself.
  Steps(5);
  EXPECT_EQ(rb->IsAwake(), GetParam().wakes);
  if (GetParam().wakes) {
    EXPECT_LT(rb->transform().position().y, placed.y) << "falls from where it was put";
    EXPECT_NEAR(rb->transform().position().x, placed.x, 1e-4f);
  } else {
    EXPECT_FLOAT_EQ(rb->transform().position().y, placed.y);
  }
}

// The two unchanged-position cases differ on purpose: Rigidbody2D::SetPosition wakes the body
// whatever the value, while writing an equal position through the transform does not count as a
// move.
INSTANTIATE_TEST_SUITE_P(
    Moves, TeleportTest,
    ::testing::Values(
        TeleportCase{"TransformPosition",
                     [](Rigidbody2D* rb, SceneObject*) {
                       rb->transform().SetPosition({2, 8});
                     },
                     true},
        TeleportCase{"TransformLocalPosition",
                     [](Rigidbody2D* rb, SceneObject*) {
                       rb->transform().SetLocalPosition({-3, 1});
                     },
                     true},
        TeleportCase{"RigidbodyPosition",
                     [](Rigidbody2D* rb, SceneObject*) {
                       rb->SetPosition({4, 4});
                     },
                     true},
        TeleportCase{"RigidbodyPositionUnchanged",
                     [](Rigidbody2D* rb, SceneObject*) { rb->SetPosition(rb->position()); }, true},
        TeleportCase{"RigidbodyRotation", [](Rigidbody2D* rb, SceneObject*) { rb->SetRotation(30); }, true},
        TeleportCase{"ParentMoved",
                     [](Rigidbody2D*, SceneObject* p) {
                       // Only the ancestor is written; the crate's world position changes through
                       // the hierarchy, and that must count as a teleport too.
                       p->transform().SetPosition({1, 1});
                     },
                     true},
        TeleportCase{"TransformSetToWhereItIs",
                     [](Rigidbody2D* rb, SceneObject*) { rb->transform().SetPosition(rb->transform().position()); },
                     false},
        TeleportCase{"WakeUp", [](Rigidbody2D* rb, SceneObject*) { rb->WakeUp(); }, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(RigidbodyTest, StackSettlesSleepsAndResettles) {
  Ground();
  std::vector<Rigidbody2D*> stack;
  // Centres start at heights 1, 2.2 and 3.4 with a small sideways offset, leaving gaps so that
  // each box really falls onto the one below.
  for (int i = 0; i < 3; ++i) stack.push_back(Body("Layer" + std::to_string(i), {0.1f * i, 1.0f + 1.2f * i}));
  std::vector<Vector3> start;
  for (auto* rb : stack) start.push_back(rb->transform().localPosition());

  auto settle = [&] {
    Steps(75);  // 1.5 s, as the stacked targets wait before they freeze
    // Sleeping is forced, so the result does not depend on when Box2D would decide that the stack
    // is at rest.
    for (auto* rb : stack) rb->Sleep();
    std::vector<Vector3> at;
    for (auto* rb : stack) at.push_back(rb->transform().position());
    return at;
  };
  const std::vector<Vector3> first = settle();
  // Unit boxes on a ground whose top is 0 have their centres at 0.5, 1.5 and 2.5.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(first[i].y, 0.5f + i, 0.05f) << "layer " << i << " rests on the one below";
  Steps(100);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(stack[i]->IsSleeping());
    // Exact equality is intended: a sleeping body must not write even a rounding change to its
    // transform.
    EXPECT_EQ(stack[i]->transform().position(), first[i]) << "asleep, layer " << i << " stays put";
  }

  // Reset: back to the authored places (rotation left as it is); they wake
  // and build the stack again.
  for (int i = 0; i < 3; ++i) stack[i]->transform().SetLocalPosition(start[i]);
  // A transform write reaches the body only before the next step, so one step has to run before
  // they count as awake.
  Steps(1);
  for (auto* rb : stack) EXPECT_TRUE(rb->IsAwake());
  const std::vector<Vector3> second = settle();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(second[i].x, first[i].x, 0.02f);
    EXPECT_NEAR(second[i].y, first[i].y, 0.02f);
  }
}

// ---- kicked, burst and frozen ---------------------------------------------------------

TEST_F(RigidbodyTest, PopMakesAFrozenBodyFlyAndStopFreezesItAgain) {
  Rigidbody2D* roll = Body("Roll", {0, 0}, {0.5f, 0.5f});
  // The velocities must be cleared, because a kinematic body ignores gravity but keeps moving at
  // whatever velocity it has.
  auto stop = [](Rigidbody2D* rb) {
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
    rb->SetIsKinematic(true);
  };
  // Velocity and spin are set while the body is still kinematic, so this relies on the type switch
  // keeping them.
  auto pop = [](Rigidbody2D* rb, Vector2 v, float spin) {
    rb->SetVelocity(v);
    rb->SetAngularVelocity(spin);
    rb->SetIsKinematic(false);
  };
  stop(roll);
  Steps(20);
  EXPECT_EQ(roll->transform().position(), Vector3(0, 0, 0)) << "kinematic: gravity does not act";

  pop(roll, {4, 15}, 950);
  EXPECT_EQ(roll->bodyType(), Rigidbody2D::BodyType::Dynamic);
  EXPECT_NEAR(roll->velocity().x, 4, 1e-4f) << "the velocity survives the switch to dynamic";
  EXPECT_NEAR(roll->angularVelocity(), 950, 1e-2f);
  // Half a second of flight: y is about 7.5 - 1.28 = 6.2, well above the bound of 4 below.
  Steps(25);
  const Vector3 flying = roll->transform().position();
  EXPECT_NEAR(flying.x, 4 * 0.5f, 1e-2f);
  EXPECT_GT(flying.y, 4.0f);
  EXPECT_LT(roll->velocity().y, 15 - 9.81f * 0.5f + 0.1f);
  // Box2D's angle is not wrapped at 360, so about 950 * 0.5 = 475 degrees, less a little drag,
  // shows up in full.
  EXPECT_GT(std::fabs(roll->rotation()), 300.0f) << "it spins";

  stop(roll);
  EXPECT_TRUE(roll->isKinematic());
  Steps(50);
  // Compared exactly over a further second: any leftover velocity or gravity would show.
  EXPECT_EQ(roll->transform().position(), flying);
  EXPECT_EQ(roll->velocity(), Vector2(0, 0));
}

TEST_F(RigidbodyTest, KinematicBodyMovesByItsVelocityOnly) {
  // Placed far below the path, which ends at y = -2, so that contact plays no part.
  Ground(-10);
  Rigidbody2D* rb = Body("Platform", {0, 0});
  rb->SetBodyType(Rigidbody2D::BodyType::Kinematic);
  rb->SetVelocity({1, -2});
  // One second, so the displacement equals the velocity. Gravity alone would have added a drop of
  // about 5.
  Steps(50);
  EXPECT_NEAR(rb->transform().position().x, 1, 1e-3f);
  EXPECT_NEAR(rb->transform().position().y, -2, 1e-3f);
}

// Steps of a world where nothing can move (shapes without bodies, a
// kinematic body asleep) take a short cut; what they leave must be what a
// full step leaves: the moved ground is where the next body lands, and the
// sleeping platform moves once it is given a velocity.
TEST_F(RigidbodyTest, AStillWorldKeepsUpWithMovedShapesAndWakesForAVelocity) {
  SceneObject* ground = Ground();
  Rigidbody2D* platform = Body("Platform", {-10, 0});
  platform->SetBodyType(Rigidbody2D::BodyType::Kinematic);
  Steps(60);  // asleep after half a second at rest
  EXPECT_TRUE(platform->IsSleeping());
  // Raises the ground by 0.1 before each step; its centre ends at 2.5 and its top at 3.
  for (int i = 1; i <= 30; ++i) {
    ground->transform().SetPosition({0, -0.5f + 0.1f * static_cast<float>(i)});
    Steps(1);
  }
  EXPECT_EQ(platform->transform().position(), Vector3(-10, 0, 0));

  Rigidbody2D* crate = Body("Crate", {5, 6});
  // Two seconds is ample: the crate's underside starts at 5.5 and needs about 0.7 s to reach the
  // top at 3. A unit crate then rests with its centre at 3.5.
  Steps(100);
  EXPECT_NEAR(crate->transform().position().y, 3.5f, 0.05f) << "rests on the ground's top, raised from 0 to 3";

  // No explicit WakeUp: a nonzero velocity has to wake the sleeping platform by itself, and one
  // second at speed 2 lifts it from 0 to 2.
  platform->SetVelocity({0, 2});
  Steps(50);
  EXPECT_NEAR(platform->transform().position().y, 2, 1e-3f);
}

TEST_F(RigidbodyTest, BurstBodiesAreFrozenWhenTheGameIsPaused) {
  Rigidbody2D* corn = Body("Corn", {0, 0}, {0.2f, 0.2f});
  corn->SetVelocity({1, 9});
  Steps(5);
  const Vector3 before = corn->transform().position();
  // Only the address matters here: it identifies who holds the pause, and the release must pass
  // the same one.
  int owner = 0;
  engine.timeState().HoldPause(&owner);
  Steps(30);
  EXPECT_EQ(corn->transform().position(), before) << "no fixed steps at time scale 0";
  engine.timeState().ReleasePause(&owner);
  Steps(1);
  EXPECT_NE(corn->transform().position(), before);
}

TEST_F(RigidbodyTest, SettingsMadeOutOfTheWorldApplyWhenItEnters) {
  SceneObject* o = scene->CreateObject("Late");
  // Deactivated before the components are added, so neither enters the world on creation.
  o->SetActive(false);
  o->AddComponent<CircleCollider2D>();
  auto* rb = o->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  // There is no record yet, so this lands in the stored velocity and has to be applied on entry.
  rb->SetVelocity({0, 3});
  EXPECT_EQ(physics.bodyCount(), 0u);
  Steps(10);
  EXPECT_EQ(o->transform().position(), Vector3(0, 0, 0));
  o->SetActive(true);
  EXPECT_EQ(physics.bodyCount(), 1u);
  Steps(10);
  // Ten steps at speed 3 cover 3 * 0.2 = 0.6; the steps taken while inactive must add nothing.
  EXPECT_NEAR(o->transform().position().y, 0.6f, 1e-3f);
  o->SetActive(false);
  // The record is gone by now, so this reads the stored field and not a Box2D body.
  EXPECT_NEAR(rb->velocity().y, 3, 1e-4f) << "kept while out of the world";
}

// ---- colliders and their bodies -------------------------------------------------------

TEST_F(RigidbodyTest, ChildColliderRidesOnTheBodyAndIsHitWhereItIs) {
  SceneObject* body = scene->CreateObject("Body");
  auto* rb = body->AddComponent<Rigidbody2D>();
  SceneObject* part = scene->CreateObject("Part", body);
  part->transform().SetLocalPosition({2, 0});
  auto* collider = part->AddComponent<CircleCollider2D>();
  collider->SetRadius(0.25f);
  // Checked before any step: the attachment must be current as soon as it is asked for.
  EXPECT_EQ(collider->attachedRigidbody(), rb);
  // Half a second of free fall drops the body by about 1.28, so the part clears its old place by
  // far more than its 0.25 radius.
  Steps(25);
  const Vector3 p = part->transform().position();
  EXPECT_LT(p.y, -1.0f);
  EXPECT_NEAR(p.x, 2, 1e-3f);
  EXPECT_EQ(Physics2D::OverlapPoint(p.xy()), collider);
  EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), nullptr);
}

TEST_F(RigidbodyTest, ColliderFollowsItsBodyComingAndGoing) {
  SceneObject* o = scene->CreateObject("Crate");
  auto* collider = o->AddComponent<BoxCollider2D>();
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  auto* rb = o->AddComponent<Rigidbody2D>();
  EXPECT_EQ(collider->attachedRigidbody(), rb);
  Steps(10);
  const Vector3 fallen = o->transform().position();
  EXPECT_LT(fallen.y, 0);
  // Disabling only the body must detach the collider without removing it, so it stops falling but
  // can still be hit.
  rb->SetEnabled(false);  // the collider stays, now static
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  Steps(10);
  EXPECT_EQ(o->transform().position(), fallen);
  EXPECT_EQ(Physics2D::OverlapPoint(fallen.xy()), collider);
}

// The carrying body is looked up again when a parent changes anywhere above
// the collider, not only its own.
TEST_F(RigidbodyTest, AColliderWhoseHolderMovesUnderABodyRidesItAndStaysPutOnceTakenOff) {
  SceneObject* body = scene->CreateObject("Body");
  auto* rb = body->AddComponent<Rigidbody2D>();
  SceneObject* holder = scene->CreateObject("Holder");
  SceneObject* part = scene->CreateObject("Part", holder);
  part->transform().SetLocalPosition({2, 0});
  auto* collider = part->AddComponent<CircleCollider2D>();
  collider->SetRadius(0.25f);
  // While its holder has no body above it, the part is static and must stay exactly where it was
  // placed.
  Steps(5);
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  EXPECT_EQ(part->transform().position(), Vector3(2, 0, 0));

  // The collider's direct parent is unchanged here; only its grandparent is new.
  holder->SetParent(body);
  EXPECT_EQ(collider->attachedRigidbody(), rb);
  Steps(25);
  const Vector3 fallen = part->transform().position();
  EXPECT_LT(fallen.y, -1.0f);
  EXPECT_EQ(Physics2D::OverlapPoint(fallen.xy()), collider);

  holder->SetParent(nullptr);
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  Steps(10);
  // `fallen` was read before detaching, so this also checks that leaving the parent keeps the
  // world position.
  EXPECT_EQ(part->transform().position(), fallen);
  EXPECT_EQ(Physics2D::OverlapPoint(fallen.xy()), collider);
}

TEST_F(RigidbodyTest, ScalingABodyRebuildsItsShapes) {
  Ground();
  Rigidbody2D* rb = Body("Crate", {0, 0.5f});
  Steps(30);
  EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.02f);
  // The centre stays at 0.5 while the half height grows to 1.5, leaving the bottom at -1, one unit
  // inside the ground. Only rebuilt shapes make the contact push it up to 1.5; with the old ones
  // it would stay at 0.5.
  rb->transform().SetLocalScale({1, 3, 1});  // now 3 tall: pushed up out of the ground
  Steps(60);
  EXPECT_NEAR(rb->transform().position().y, 1.5f, 0.05f);
}

}  // namespace
}  // namespace engine
