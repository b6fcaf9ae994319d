// Queries of the physics world, driven through the real engine loop.
#include "engine/physics/physics2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/register.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/alloc_counter.h"

namespace engine {
namespace {

// Builds small scenes in a real engine, asks the 2D physics world what a circle cast or a point
// touches, and compares the answer with geometry worked out by hand. A fixture owns one engine
// with physics installed and one scene. Its helpers create colliders and turn raw hits into
// objects or names. The parameterised suites feed tables of cases through one test body each. Many
// tests query again straight after a change, with no tick in between, because queries have to see
// pending transform, layer and activation changes by themselves. The static query calls go to
// whichever engine is running, so constructing a second engine redirects them.
constexpr int kHitLayer = 8;
constexpr int kHitMask = 1 << kHitLayer;  // 256

class PhysicsTest : public ::testing::Test {
 protected:
  // Size is the full width and height, so the default box reaches 0.5 from its centre. Layer and
  // position are set before the collider is added, and no tick follows: a test that needs one
  // calls it itself.
  SceneObject* Box(const std::string& name, Vector2 at, Vector2 size = {1, 1}, int layer = kHitLayer,
                   SceneObject* parent = nullptr) {
    SceneObject* o = scene->CreateObject(name, parent);
    o->SetLayer(layer);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return o;
  }
  SceneObject* Circle(const std::string& name, Vector2 at, float radius, int layer = kHitLayer) {
    SceneObject* o = scene->CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPosition(at);
    o->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return o;
  }
  // The first object a zero-length cast of this radius finds at p.
  SceneObject* FirstAt(Vector2 p, float radius = 0.01f, int mask = Physics2D::kAllLayers) {
    RaycastHit2D hits[10];
    const int n = Physics2D::CircleCast(p, radius, {0, 0}, 0.05f, hits, mask);
    return n > 0 ? hits[0].sceneObject() : nullptr;
  }
  // Keeps the order in which the cast returned its hits, which is what the ordering tests compare.
  // Only the first n entries are read, since those after them are cleared and their sceneObject()
  // would be null. At most ten names come back.
  std::vector<std::string> NamesAt(Vector2 p, float radius, Vector2 dir = {0, 0}, float distance = 0.05f) {
    RaycastHit2D hits[10];
    const int n = Physics2D::CircleCast(p, radius, dir, distance, hits);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(hits[i].sceneObject()->name());
    return names;
  }

  // Members are built in declaration order and destroyed in reverse: physics is installed into an
  // engine that already exists, and the scene is created once physics is there. Reordering these
  // three lines would use the engine before it is constructed.
  Engine engine;
  Physics2D& physics = InstallPhysics(engine);
  Scene* scene = engine.CreateScene("t");
};

// ---- layers -------------------------------------------------------------------

struct MaskCase {
  std::string name;
  int layer;
  int mask;
  bool hit;
};
// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct. The other case types below do the same.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class LayerMaskTest : public PhysicsTest, public ::testing::WithParamInterface<MaskCase> {};

// The same mask goes through both a cast and a point query, so the two cannot disagree about
// layers. The box covers the origin in each case, which leaves the mask as the only reason for a
// miss.
TEST_P(LayerMaskTest, CastSelectsObjectsByLayer) {
  const MaskCase& c = GetParam();
  Box("Target", {0, 0}, {1, 1}, c.layer);
  engine.Tick(1 / 60.f);
  EXPECT_EQ(FirstAt({0, 0}, 0.1f, c.mask) != nullptr, c.hit);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, c.mask) != nullptr, c.hit);
}

// Bit n selects layer n: 256 | 512 accepts layers 8 and 9, while ~256 accepts everything except
// layer 8. The top layer is shifted as unsigned and then cast, because it lands on the sign bit of
// an int. The closing lambda turns case names into test names, so they must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(Masks, LayerMaskTest,
                         ::testing::Values(MaskCase{"HitLayerInHitMask", 8, 256, true},
                                           MaskCase{"DefaultLayerNotInHitMask", 0, 256, false},
                                           MaskCase{"NeighbourLayerNotInHitMask", 9, 256, false},
                                           MaskCase{"MaskOfTwoLayers", 9, 256 | 512, true},
                                           MaskCase{"EverythingButTheLayer", 8, ~256, false},
                                           MaskCase{"AllLayers", 8, Physics2D::kAllLayers, true},
                                           MaskCase{"TopLayer", 31, static_cast<int>(1u << 31), true},
                                           MaskCase{"EmptyMask", 8, 0, false}),
                         [](const auto& info) { return info.param.name; });

// No tick separates the layer change from the second query, so the query has to use the object's
// current layer rather than one remembered when the shape was built.
TEST_F(PhysicsTest, LayerChangedAtRuntimeIsSeenByTheNextQuery) {
  SceneObject* o = Box("Target", {0, 0}, {1, 1}, 0);
  EXPECT_EQ(FirstAt({0, 0}, 0.1f, kHitMask), nullptr);
  o->SetLayer(kHitLayer);
  EXPECT_EQ(FirstAt({0, 0}, 0.1f, kHitMask), o);
}

// The ground's top is at -0.5 and the falling box is 1 high, so a collision would stop its centre
// at y = 0. Two seconds of free fall from y = 1 covers about 19.6 units, so ending below -3 is
// only possible if the contact was ignored.
TEST_F(PhysicsTest, IgnoredLayerPairsPassThroughEachOther) {
  SceneObject* ground = Box("Ground", {0, -1}, {10, 1}, 3);
  (void)ground;
  SceneObject* falling = Box("Falling", {0, 1}, {1, 1}, 4);
  falling->AddComponent<Rigidbody2D>();
  physics.IgnoreLayerCollision(3, 4);
  for (int i = 0; i < 100; ++i) engine.Tick(0.02f);
  EXPECT_LT(falling->transform().position().y, -3.0f);  // fell through

  // Writing the transform of a simulated body has to carry the body along; otherwise the next
  // steps would continue from far below the ground and the box could not come to rest on it.
  falling->transform().SetPosition({0, 1});
  physics.IgnoreLayerCollision(3, 4, false);
  for (int i = 0; i < 100; ++i) engine.Tick(0.02f);
  // Ground top -0.5 plus half the box height 0.5 gives 0. The tolerance leaves room for the small
  // gap or overlap the solver keeps between resting shapes.
  EXPECT_NEAR(falling->transform().position().y, 0.0f, 0.05f);  // rests on the ground
}

// ---- out of the world ---------------------------------------------------------

struct AbsentCase {
  std::string name;
  // Receives the parent as well as the target, so a case can switch off the collider, its object,
  // or only an ancestor.
  std::function<void(SceneObject* target, SceneObject* parent)> change;
  bool hit;
};
void PrintTo(const AbsentCase& c, std::ostream* os) { *os << c.name; }

class OutOfWorldTest : public PhysicsTest, public ::testing::WithParamInterface<AbsentCase> {};

// The target is first proved hittable, so a later miss can only come from the change. The result
// is then checked before and after a tick: the first catches a change applied too late, the second
// one that the frame loop undoes.
TEST_P(OutOfWorldTest, OnlyActiveEnabledCollidersAreHit) {
  SceneObject* parent = scene->CreateObject("Parent");
  SceneObject* target = Box("Target", {0, 0}, {1, 1}, kHitLayer, parent);
  engine.Tick(1 / 60.f);
  ASSERT_EQ(FirstAt({0, 0}), target);
  GetParam().change(target, parent);
  EXPECT_EQ(FirstAt({0, 0}) == target, GetParam().hit) << "in the same frame";
  engine.Tick(1 / 60.f);
  EXPECT_EQ(FirstAt({0, 0}) == target, GetParam().hit) << "on the next frame";
  // The component can still be fetched while it is disabled or its object is inactive, so this
  // compares a real pointer with the query's answer, which is null when the collider is out of the
  // world.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}) == target->GetComponent<Collider2D>(), GetParam().hit);
}

// The last two cases leave and rejoin between two queries. Nothing looks at the world while the
// collider is out, so they check that the pair of changes ends with it present again.
INSTANTIATE_TEST_SUITE_P(
    Changes, OutOfWorldTest,
    ::testing::Values(AbsentCase{"ColliderDisabled",
                                 [](SceneObject* t, SceneObject*) { t->GetComponent<Collider2D>()->SetEnabled(false); },
                                 false},
                      AbsentCase{"ObjectInactive", [](SceneObject* t, SceneObject*) { t->SetActive(false); }, false},
                      AbsentCase{"ParentInactive", [](SceneObject*, SceneObject* p) { p->SetActive(false); }, false},
                      AbsentCase{"DisabledAndEnabledAgain",
                                 [](SceneObject* t, SceneObject*) {
                                   t->GetComponent<Collider2D>()->SetEnabled(false);
                                   t->GetComponent<Collider2D>()->SetEnabled(true);
                                 },
                                 true},
                      AbsentCase{"DeactivatedAndActivatedAgain",
                                 [](SceneObject*, SceneObject* p) {
                                   p->SetActive(false);
                                   p->SetActive(true);
                                 },
                                 true}),
    [](const auto& info) { return info.param.name; });

// The collider is added while its object is inactive, so adding the component alone must not put
// it into the world; activation has to do that. The default circle has radius 0.5 and covers the
// origin.
TEST_F(PhysicsTest, ColliderCreatedOnAnInactiveObjectJoinsWhenActivated) {
  SceneObject* o = scene->CreateObject("Late");
  o->SetLayer(kHitLayer);
  o->SetActive(false);
  o->AddComponent<CircleCollider2D>();
  EXPECT_EQ(FirstAt({0, 0}), nullptr);
  o->SetActive(true);
  EXPECT_EQ(FirstAt({0, 0}), o);
}

// A lamp lit, a mole popping up: colliders leave and rejoin the world every
// few frames. Once each has been in once, that costs no allocation, and the
// one back is hit where it now is and only there.
TEST_F(PhysicsTest, CollidersSwitchedOffAndOnAgainAllocateNothingOnceWarm) {
  if (!testing::kCountsAllocations) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  std::vector<SceneObject*> moles;
  // Unit boxes at x = 0, 3, 6 and 9 are far enough apart that a probe at one cannot touch its
  // neighbour.
  for (int i = 0; i < 4; ++i) moles.push_back(Box("Mole" + std::to_string(i), {3.0f * static_cast<float>(i), 0}));
  // The fourth box plays the lamp. It is switched through the component's enabled flag while the
  // others are switched through the object's active flag, so both ways out of the world are
  // exercised.
  moles[3]->GetComponent<BoxCollider2D>()->SetEnabled(false);
  // Each call toggles one of the first three boxes in turn, plus the lamp, then ticks. A given
  // mole therefore changes state every third frame and the lamp every frame.
  auto round = [&](int frame) {
    SceneObject* up = moles[static_cast<size_t>(frame) % 3];
    up->SetActive(!up->activeSelf());
    auto* lamp = moles[3]->GetComponent<BoxCollider2D>();
    lamp->SetEnabled(!lamp->enabled());
    engine.Tick(1.0f / 60);
  };
  // Twelve warm-up rounds toggle each mole four times, which is two full trips out and back, and
  // take the lamp through six. Buffers that grow on first use have reached their size before
  // counting starts.
  for (int frame = 0; frame < 12; ++frame) round(frame);
  const long before = testing::Allocations();
  for (int frame = 12; frame < 612; ++frame) round(frame);
  EXPECT_EQ(testing::Allocations() - before, 0);

  // Mole 0 has been toggled 204 times by now, an even number, so it is active here. It is moved
  // while out of the world: rejoining must use the current transform, not the place where the
  // collider left.
  moles[0]->SetActive(false);
  moles[0]->transform().SetPosition({0, 5});
  moles[0]->SetActive(true);
  EXPECT_EQ(FirstAt({0, 5}), moles[0]);
  EXPECT_EQ(FirstAt({0, 0}), nullptr);
}

// The hit buffer is kept across the destruction on purpose. Its reference has to turn empty by
// itself, and sceneObject() on such a hit has to return null instead of reaching into freed
// memory.
TEST_F(PhysicsTest, DestroyedColliderLeavesAndOldHitsReadEmpty) {
  SceneObject* o = Box("Target", {0, 0});
  RaycastHit2D hits[10];
  ASSERT_EQ(Physics2D::CircleCast({0, 0}, 0.1f, {0, 0}, 0.05f, hits), 1);
  Scene::Destroy(o);
  // The checks wait for a tick, so they do not depend on the moment within a frame at which
  // Destroy takes effect.
  engine.Tick(1 / 60.f);
  EXPECT_FALSE(hits[0]) << "a kept hit must not dangle";
  EXPECT_EQ(hits[0].sceneObject(), nullptr);
  EXPECT_EQ(FirstAt({0, 0}), nullptr);
  EXPECT_EQ(physics.colliderCount(), 0u);
}

// ---- following the transform --------------------------------------------------

struct MoveCase {
  std::string name;
  std::function<void(SceneObject* target, SceneObject* parent)> move;
  Vector2 newPlace;  // a point inside the collider only after the move
  Vector2 oldPlace;  // a point inside it only before
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MovedColliderTest : public PhysicsTest, public ::testing::WithParamInterface<MoveCase> {};

// Each point is checked before and after the move. Without the first two assertions, a point
// covered in both states would pass even if the shape had stayed where it was.
TEST_P(MovedColliderTest, IsHitAtItsNewPlaceInTheSameFrame) {
  SceneObject* parent = scene->CreateObject("Parent");
  // The box is much wider than high, with half extents 1 and 0.25, so a quarter turn or an uneven
  // scale changes which points it covers.
  SceneObject* target = Box("Target", {0, 0}, {2, 0.5f}, kHitLayer, parent);
  engine.Tick(1 / 60.f);
  const MoveCase& c = GetParam();
  ASSERT_EQ(FirstAt(c.oldPlace), target);
  ASSERT_EQ(FirstAt(c.newPlace), nullptr);
  c.move(target, parent);  // no tick in between
  EXPECT_EQ(FirstAt(c.newPlace), target);
  EXPECT_EQ(FirstAt(c.oldPlace), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Moves, MovedColliderTest,
                         ::testing::Values(MoveCase{"WorldPosition",
                                                    [](SceneObject* t, SceneObject*) {
                                                      t->transform().SetPosition({5, 5});
                                                    },
                                                    {5, 5},
                                                    {0, 0}},
                                           MoveCase{"ParentMoved",
                                                    [](SceneObject*, SceneObject* p) {
                                                      p->transform().SetPosition({-4, 2});
                                                    },
                                                    {-4, 2},
                                                    {0, 0}},
                                           MoveCase{"TurnedAboutZ",
                                                    [](SceneObject* t, SceneObject*) {
                                                      // The quarter turn swaps the half extents to 0.25 by
                                                      // 1, so (0, 0.9) is now inside and (0.9, 0) outside.
                                                      t->transform().SetLocalEulerAngles({0, 0, 90});
                                                    },
                                                    {0, 0.9f},
                                                    {0.9f, 0}},
                                           MoveCase{"ParentScaled",
                                                    [](SceneObject*, SceneObject* p) {
                                                      // The parent's scale makes the half extents 3 by
                                                      // 0.05. The point (2.5, 0) comes inside, and (0,
                                                      // 0.2), which was within the old 0.25, drops out.
                                                      p->transform().SetLocalScale({3, 0.2f, 1});
                                                    },
                                                    {2.5f, 0},
                                                    {0, 0.2f}},
                                           MoveCase{"ParentScaledAndShifted",
                                                    [](SceneObject*, SceneObject* p) {
                                                      // Half size and a shift together: the box now spans
                                                      // x from 9.5 to 10.5, so 10.4 is hit. A shape that
                                                      // was moved but not rebuilt would also reach it,
                                                      // which is why the pure scale case above is needed
                                                      // too.
                                                      p->transform().SetLocalScale({0.5f, 0.5f, 1});
                                                      p->transform().SetPosition({10, 0});
                                                    },
                                                    {10.4f, 0},
                                                    {0.9f, 0}}),
                         [](const auto& info) { return info.param.name; });

// A component moves the target in onFrame (as a tween would); a later
// component casts in onLateFrame of the same frame.
class Mover final : public Component {
 public:
  SceneObject* target = nullptr;
  void onFrame() override {
    if (Time::frameCount() == 3) target->transform().SetPosition({3, 0});
  }
};
class Prober final : public Component {
 public:
  std::vector<bool> seen;  // per frame: whether (3, 0) was hit
  // Adds one entry per frame, so entry i belongs to tick i + 1. The late hook runs after the frame
  // hooks, so it sees what Mover did in the same frame.
  void onLateFrame() override { seen.push_back(Physics2D::OverlapPoint({3, 0}) != nullptr); }
};

// The target spans x from -0.5 to 0.5 until the third tick moves it to x = 3. The third entry
// being true shows that the move was seen in that very frame; a world updated only between frames
// would give true one entry later.
TEST_F(PhysicsTest, MoveDuringAFrameIsSeenLaterInThatFrame) {
  SceneObject* target = Box("Target", {0, 0});
  auto* mover = scene->CreateObject("Mover")->AddComponent<Mover>();
  mover->target = target;
  auto* prober = scene->CreateObject("Prober")->AddComponent<Prober>();
  for (int i = 0; i < 4; ++i) engine.Tick(1 / 60.f);
  EXPECT_EQ(prober->seen, (std::vector<bool>{false, false, true, true}));
}

// ---- projection onto the plane -----------------------------------------------

struct ProjectionCase {
  std::string name;
  std::function<void(SceneObject*)> shape;  // adds the collider
  Vector3 euler;
  Vector3 scale;
  std::vector<Vector2> inside;
  std::vector<Vector2> outside;
};
void PrintTo(const ProjectionCase& c, std::ostream* os) { *os << c.name; }

class ProjectionTest : public PhysicsTest, public ::testing::WithParamInterface<ProjectionCase> {};

// Uses point queries because a cast circle has a radius that would blur the boundary, and some of
// the chosen points lie only 0.05 from it.
TEST_P(ProjectionTest, ShapeFollowsTheProjectedTransform) {
  const ProjectionCase& c = GetParam();
  SceneObject* o = scene->CreateObject("Shape");
  o->transform().SetLocalEulerAngles(c.euler);
  o->transform().SetLocalScale(c.scale);
  c.shape(o);
  engine.Tick(1 / 60.f);
  for (Vector2 p : c.inside) EXPECT_NE(Physics2D::OverlapPoint(p), nullptr) << "inside " << p.x << "," << p.y;
  for (Vector2 p : c.outside) EXPECT_EQ(Physics2D::OverlapPoint(p), nullptr) << "outside " << p.x << "," << p.y;
}

// Lies entirely to one side of the origin, so mirroring moves it to a place where a centred box
// would look unchanged.
void RightBox(SceneObject* o) {  // x in [0, 2], y in [-0.5, 0.5]
  auto* b = o->AddComponent<BoxCollider2D>();
  b->SetSize({2, 1});
  b->SetOffset({1, 0});
}
void TallBox(SceneObject* o) { o->AddComponent<BoxCollider2D>()->SetSize({1, 2}); }  // y in [-1, 1]
void UnitCircle(SceneObject* o) { o->AddComponent<CircleCollider2D>()->SetRadius(1); }
// A Box2D polygon must be convex, so this outline cannot be a single one; a hull around it would
// wrongly fill the notch. The points run counter-clockwise, and mirroring reverses that order,
// which the mirrored case exercises.
void LShape(SceneObject* o) {  // the notch is the square x in [1, 2], y in [1, 2]
  o->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
}

// Shapes are projected onto the plane, so a tilt of 60 degrees scales one axis by cos 60 = 0.5:
// the tall box then reaches y = 0.5, with 0.45 inside and 0.6 outside. The mirrored and turned
// case also pins the rotation order, since turning about y before z would put the box at negative
// y. For the circle of radius 2, (1.5, 1.5) is 2.12 away, outside the circle but within its
// bounding square.
INSTANTIATE_TEST_SUITE_P(
    Transforms, ProjectionTest,
    ::testing::Values(
        ProjectionCase{"Plain", RightBox, {0, 0, 0}, {1, 1, 1}, {{1.5f, 0}}, {{-1.5f, 0}}},
        ProjectionCase{"MirroredByHalfTurnAboutY", RightBox, {0, 180, 0}, {1, 1, 1}, {{-1.5f, 0}}, {{1.5f, 0}}},
        ProjectionCase{"MirroredByNegativeScale", RightBox, {0, 0, 0}, {-1, 1, 1}, {{-1.5f, 0}}, {{1.5f, 0}}},
        ProjectionCase{"MirroredAndTurned", RightBox, {0, 180, 90}, {1, 1, 1}, {{0, 1.5f}}, {{0, -1.5f}, {1.5f, 0}}},
        ProjectionCase{"TiltedAboutXFlattens", TallBox, {60, 0, 0}, {1, 1, 1}, {{0, 0.45f}}, {{0, 0.6f}}},
        ProjectionCase{"TiltedAboutYNarrows", RightBox, {0, 60, 0}, {1, 1, 1}, {{0.9f, 0}}, {{1.1f, 0}}},
        ProjectionCase{"Scaled", RightBox, {0, 0, 0}, {2, 3, 1}, {{3.9f, 1.4f}}, {{4.1f, 0}, {1, 1.6f}}},
        ProjectionCase{"CircleScaledUniformly", UnitCircle, {0, 0, 0}, {2, 2, 1}, {{1.9f, 0}}, {{1.5f, 1.5f}}},
        ProjectionCase{
            "CircleFlattenedToAnEllipse", UnitCircle, {60, 0, 0}, {1, 1, 1}, {{0.95f, 0}, {0, 0.45f}}, {{0, 0.6f}}},
        ProjectionCase{"ConcavePolygon", LShape, {0, 0, 0}, {1, 1, 1}, {{0.5f, 1.5f}, {1.5f, 0.5f}}, {{1.5f, 1.5f}}},
        ProjectionCase{"ConcavePolygonMirrored",
                       LShape,
                       {0, 180, 0},
                       {1, 1, 1},
                       {{-0.5f, 1.5f}, {-1.5f, 0.5f}},
                       {{-1.5f, 1.5f}, {0.5f, 0.5f}}}),
    [](const auto& info) { return info.param.name; });

// An edge is a line without area, so even a point exactly on it is not contained. The probe circle
// has radius 0.01 and the two hits are 0.005 from a segment; the final probe is 0.5 from the
// nearest one.
TEST_F(PhysicsTest, EdgeColliderIsHitByCastsButHasNoInside) {
  SceneObject* o = scene->CreateObject("Edge");
  o->AddComponent<EdgeCollider2D>()->SetPoints({{-1, 0}, {1, 0}, {1, 1}});
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(FirstAt({0, 0.005f}), o);
  EXPECT_EQ(FirstAt({0.995f, 0.5f}), o);
  EXPECT_EQ(FirstAt({0, 0.5f}), nullptr);
}

// ---- degenerate shapes -------------------------------------------------------

struct SqueezeCase {
  std::string name;
  std::function<void(SceneObject*)> shape;
  Vector3 scale;
  Vector3 euler;
};
void PrintTo(const SqueezeCase& c, std::ostream* os) { *os << c.name; }

class SqueezedShapeTest : public PhysicsTest, public ::testing::WithParamInterface<SqueezeCase> {};

// The probe point (0.3, 0.1) lies inside each of the shapes used here at normal scale, so one
// point serves to check both the absence and the return.
TEST_P(SqueezedShapeTest, IsSkippedWhileItHasNoAreaAndReturnsWithIt) {
  const SqueezeCase& c = GetParam();
  SceneObject* o = scene->CreateObject("Shape");
  c.shape(o);
  auto* collider = o->GetComponent<Collider2D>();
  engine.Tick(1 / 60.f);
  ASSERT_GT(collider->shapeCount(), 0u);

  o->transform().SetLocalScale(c.scale);
  o->transform().SetLocalEulerAngles(c.euler);
  engine.Tick(1 / 60.f);
  EXPECT_EQ(collider->shapeCount(), 0u);
  EXPECT_EQ(FirstAt({0.3f, 0.1f}, 0.01f), nullptr);

  o->transform().SetLocalScale({1, 1, 1});
  o->transform().SetLocalEulerAngles({0, 0, 0});
  // Nothing ticks or queries between restoring the transform and this call, so shapeCount() itself
  // has to bring the collider up to date.
  EXPECT_GT(collider->shapeCount(), 0u);
  EXPECT_EQ(FirstAt({0.3f, 0.1f}, 0.01f), o);
}

// The hair-thin box is 2e-7 high and the edge-on shapes depend on a cosine that floating point may
// not make exactly zero. A test for an area equal to zero would miss these, so the shapes have to
// be dropped below some small size.
INSTANTIATE_TEST_SUITE_P(Shapes, SqueezedShapeTest,
                         ::testing::Values(SqueezeCase{"BoxZeroScale", TallBox, {0, 0, 0}, {0, 0, 0}},
                                           SqueezeCase{"BoxZeroWidth", TallBox, {0, 1, 1}, {0, 0, 0}},
                                           SqueezeCase{"BoxHairThin", TallBox, {1, 1e-7f, 1}, {0, 0, 0}},
                                           SqueezeCase{"BoxEdgeOn", TallBox, {1, 1, 1}, {90, 0, 0}},
                                           SqueezeCase{"CircleZeroScale", UnitCircle, {0, 0, 0}, {0, 0, 0}},
                                           SqueezeCase{"CircleEdgeOn", UnitCircle, {1, 1, 1}, {0, 90, 0}},
                                           SqueezeCase{"PolygonZeroScale", LShape, {0, 0, 1}, {0, 0, 0}},
                                           SqueezeCase{"PolygonFlattened", LShape, {1, 0, 1}, {0, 0, 0}}),
                         [](const auto& info) { return info.param.name; });

// The bad outlines include one that crosses itself: the two halves of the bowtie wind in opposite
// directions and its signed area adds up to zero.
TEST_F(PhysicsTest, DegenerateAuthoredShapesTakeNoPart) {
  struct Case {
    const char* name;
    std::function<void(SceneObject*)> add;
  };
  const Case cases[] = {
      {"ZeroSizeBox",
       [](SceneObject* o) {
         o->AddComponent<BoxCollider2D>()->SetSize({0, 0});
       }},
      {"ZeroRadiusCircle", [](SceneObject* o) { o->AddComponent<CircleCollider2D>()->SetRadius(0); }},
      {"TwoPointPolygon",
       [](SceneObject* o) {
         o->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}});
       }},
      {"CollinearPolygon",
       [](SceneObject* o) {
         o->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}, {2, 0}});
       }},
      {"BowtiePolygon",
       [](SceneObject* o) {
         o->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
       }},
      {"OnePointEdge",
       [](SceneObject* o) {
         o->AddComponent<EdgeCollider2D>()->SetPoints({{0, 0}});
       }},
  };
  // The objects stay in the scene after their own check, so the total count and the probe below
  // cover them together. That probe reaches the line y = 0 on which the two flat polygons lie.
  for (const Case& c : cases) {
    SceneObject* o = scene->CreateObject(c.name);
    c.add(o);
    EXPECT_EQ(o->GetComponent<Collider2D>()->shapeCount(), 0u) << c.name;
  }
  engine.Tick(1 / 60.f);
  EXPECT_EQ(physics.shapeCount(), 0u);
  EXPECT_EQ(FirstAt({0.5f, 0.1f}, 0.2f), nullptr);
}

// ---- order of results ---------------------------------------------------------

TEST_F(PhysicsTest, EqualHitsComeInCreationOrderAndTheSameSceneGivesTheSameFirstHit) {
  // Each call builds its own engine, which becomes the running one and receives the static queries
  // for as long as the call lasts. The boxes coincide, so travel distance and centre distance tie
  // and only the creation order is left to decide.
  auto firstHitOfFreshScene = [] {
    Engine e;
    InstallPhysics(e);
    Scene* s = e.CreateScene("t");
    // The names are deliberately not alphabetical, so sorting by name would give ABC instead of
    // the expected CAB.
    for (const char* name : {"C", "A", "B"}) {
      SceneObject* o = s->CreateObject(name);
      o->AddComponent<BoxCollider2D>()->SetSize({4, 4});
    }
    e.Tick(1 / 60.f);
    RaycastHit2D hits[10];
    const int n = Physics2D::CircleCast({0, 0}, 0.1f, {0, 0}, 0.05f, hits);
    std::string order;
    for (int i = 0; i < n; ++i) order += hits[i].sceneObject()->name();
    return order;
  };
  EXPECT_EQ(firstHitOfFreshScene(), "CAB");
  // The second run is a wholly new world, in which an order that hung on memory addresses could
  // come out differently.
  EXPECT_EQ(firstHitOfFreshScene(), "CAB");
}

struct OrderCase {
  std::string name;
  std::vector<std::pair<std::string, Vector2>> boxes;  // unit boxes, in creation order
  Vector2 origin;
  float radius;
  Vector2 direction;
  float distance;
  std::vector<std::string> expected;
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class HitOrderTest : public PhysicsTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(HitOrderTest, NearestFirstThenCentreThenId) {
  const OrderCase& c = GetParam();
  for (const auto& [name, at] : c.boxes) Box(name, at);
  engine.Tick(1 / 60.f);
  EXPECT_EQ(NamesAt(c.origin, c.radius, c.direction, c.distance), c.expected);
  // Asking again checks that a query leaves nothing behind that changes the order of the next one.
  EXPECT_EQ(NamesAt(c.origin, c.radius, c.direction, c.distance), c.expected) << "asked twice";
}

// A unit box at x = 2 has its face at 1.5, so a circle of radius 0.1 touches it after 1.4, within
// the casts of 1.45 and 3. In the nearer-centre case the gaps are 0.2 on the left and 0.15 on the
// right, so Right wins although it was created later. In the last case both boxes contain the
// centre, and the one named Second was created first.
INSTANTIATE_TEST_SUITE_P(
    Layouts, HitOrderTest,
    ::testing::Values(
        OrderCase{"SweepMeetsNearestFirst",
                  {{"Far", {6, 0}}, {"Near", {2, 0}}, {"Mid", {4, 0}}},
                  {0, 0},
                  0.1f,
                  {1, 0},
                  10,
                  {"Near", "Mid", "Far"}},
        OrderCase{"ShortSweepStopsEarly", {{"Far", {6, 0}}, {"Near", {2, 0}}}, {0, 0}, 0.1f, {1, 0}, 3, {"Near"}},
        OrderCase{"DirectionIsNormalised", {{"Near", {2, 0}}}, {0, 0}, 0.1f, {100, 0}, 1.45f, {"Near"}},
        OrderCase{"OverlapUnderTheCentreComesFirst",
                  {{"Left", {-0.55f, 0}}, {"Right", {0.5f, 0}}},
                  {0.1f, 0},
                  0.2f,
                  {0, 0},
                  0.05f,
                  {"Right", "Left"}},
        OrderCase{"OverlapNearerTheCentreComesFirst",
                  {{"Left", {-0.7f, 0}}, {"Right", {0.65f, 0}}},
                  {0, 0},
                  0.3f,
                  {0, 0},
                  0.05f,
                  {"Right", "Left"}},
        OrderCase{"BothUnderTheCentreById",
                  {{"Second", {0.2f, 0}}, {"First", {-0.2f, 0}}},
                  {0, 0},
                  0.1f,
                  {0, 0},
                  0.05f,
                  {"Second", "First"}}),
    [](const auto& info) { return info.param.name; });

// Twelve boxes tie at one place for ten slots. The ten kept must be the first by creation order,
// not whichever ten the world happens to report, so the ordering has to take the candidates beyond
// the buffer's size into account.
TEST_F(PhysicsTest, ResultBufferLimitsTheCountAndClearsWhatItDoesNotFill) {
  for (int i = 0; i < 12; ++i) Box("B" + std::to_string(i), {0, 0});
  RaycastHit2D hits[10];
  EXPECT_EQ(Physics2D::CircleCast({0, 0}, 0.1f, {0, 0}, 0.05f, hits), 10);
  EXPECT_EQ(hits[0].sceneObject()->name(), "B0");
  EXPECT_EQ(hits[9].sceneObject()->name(), "B9");
  // A miss leaves no stale first hit behind.
  EXPECT_EQ(Physics2D::CircleCast({50, 50}, 0.1f, {0, 0}, 0.05f, hits), 0);
  // The previous cast filled the whole array, so each entry would still show an old hit if the
  // miss did not clear it.
  for (const RaycastHit2D& h : hits) EXPECT_FALSE(h);
}

TEST_F(PhysicsTest, TriggersAreHitUnlessQueriesSkipThem) {
  SceneObject* o = Box("Trigger", {0, 0});
  o->GetComponent<Collider2D>()->SetIsTrigger(true);
  EXPECT_EQ(FirstAt({0, 0}), o);
  physics.SetQueriesHitTriggers(false);
  EXPECT_EQ(FirstAt({0, 0}), nullptr);
}

// The wall's face is at 2.5 and the circle's radius is 0.5, so its centre stops at x = 2: distance
// 2, and 2 / 10 gives the fraction 0.2. The contact point lies on the wall, one radius ahead of
// the centroid, and the normal points back towards the cast.
TEST_F(PhysicsTest, SweepReportsContactPointNormalAndFraction) {
  Box("Wall", {3, 0}, {1, 4});  // left face at x = 2.5
  RaycastHit2D hits[1];
  ASSERT_EQ(Physics2D::CircleCast({0, 0}, 0.5f, {1, 0}, 10, hits), 1);
  EXPECT_NEAR(hits[0].distance, 2.0f, 1e-3f);
  EXPECT_NEAR(hits[0].fraction, 0.2f, 1e-4f);
  EXPECT_NEAR(hits[0].centroid.x, 2.0f, 1e-3f);
  EXPECT_NEAR(hits[0].point.x, 2.5f, 1e-3f);
  EXPECT_NEAR(hits[0].point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(hits[0].normal.y, 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, QueriesWithoutPhysicsOrWithBadInputFindNothing) {
  // A target at the origin makes the zero counts meaningful: they come from the rejected input,
  // not from an empty scene.
  Box("Target", {0, 0});
  RaycastHit2D hits[2];
  EXPECT_EQ(Physics2D::CircleCast({NAN, 0}, 0.1f, {0, 0}, 0.05f, hits), 0);
  EXPECT_EQ(Physics2D::CircleCast({0, 0}, NAN, {0, 0}, 0.05f, hits), 0);
  EXPECT_EQ(Physics2D::CircleCast({0, 0}, -1, {0, 0}, 0.05f, hits), 1) << "a negative radius counts as a point";
  EXPECT_EQ(Physics2D::CircleCast({0, 0}, 0.1f, {1, 0}, INFINITY, hits), 1) << "an endless cast is cut";
  // While this engine exists the static calls resolve to it, not to the fixture's engine, and
  // report no hits although the target is still there.
  Engine bare;  // the running engine has no physics now
  EXPECT_EQ(Physics2D::CircleCast({0, 0}, 0.1f, {0, 0}, 0.05f, hits), 0);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

// ---- the bullet's hit test ------------------------------------------------------

// The shot: radius caliber x 2.2, direction (0, 0), distance 0.05, mask 256,
// at most 10 hits, the first one kept.
struct BulletCase {
  std::string name;
  std::function<void(SceneObject*)> shape;  // target centred at the origin
  Vector2 aim;                              // a point outside the target, at a known gap
  float radius;
  bool hit;
};
void PrintTo(const BulletCase& c, std::ostream* os) { *os << c.name; }

class BulletHitTest : public PhysicsTest, public ::testing::WithParamInterface<BulletCase> {};

TEST_P(BulletHitTest, CastAtTheAimFindsTargetsWithinTheRadius) {
  const BulletCase& c = GetParam();
  SceneObject* target = scene->CreateObject("Target");
  target->SetLayer(kHitLayer);
  c.shape(target);
  // Covers each aim point of the table, so a cast that ignored the mask would count it and break
  // the expected count of one or zero.
  Box("Background", {0, 0}, {20, 20}, 0);  // not on the hit layer
  engine.Tick(1 / 60.f);
  RaycastHit2D hits[10];
  const int n = Physics2D::CircleCast(c.aim, c.radius, {0, 0}, 0.05f, hits, kHitMask);
  EXPECT_EQ(n, c.hit ? 1 : 0);
  // On a miss the first entry has been cleared, so sceneObject() can be read without looking at n.
  EXPECT_EQ(hits[0].sceneObject(), c.hit ? target : nullptr);
}

void HalfUnitBox(SceneObject* o) { o->AddComponent<BoxCollider2D>(); }        // edge at 0.5
void HalfUnitCircle(SceneObject* o) { o->AddComponent<CircleCollider2D>(); }  // edge at 0.5
void Triangle(SceneObject* o) {                                               // hypotenuse x + y = 1
  o->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}, {0, 1}});
}

// The edge cases leave a gap of 0.02, with radii of 0.022 and 0.018 on either side of it. The
// corner is 0.014 away on both axes, about 0.0198 diagonally. For the triangle, (1.02828 - 1) /
// sqrt(2) gives 0.02 again. Box2D surrounds polygons with a thin skin; counting it as part of the
// target would turn the 0.018 misses into hits.
INSTANTIATE_TEST_SUITE_P(
    Shots, BulletHitTest,
    ::testing::Values(BulletCase{"BoxEdge002AwayRadius0022", HalfUnitBox, {0.52f, 0}, 0.022f, true},
                      BulletCase{"BoxEdge002AwayRadius0018", HalfUnitBox, {0.52f, 0}, 0.018f, false},
                      BulletCase{"BoxCorner", HalfUnitBox, {0.5f + 0.014f, 0.5f + 0.014f}, 0.022f, true},
                      BulletCase{"CircleEdge002AwayRadius0022", HalfUnitCircle, {0, -0.52f}, 0.022f, true},
                      BulletCase{"CircleEdge002AwayRadius0018", HalfUnitCircle, {0, -0.52f}, 0.018f, false},
                      BulletCase{"PolygonEdge002Away", Triangle, {0.5f + 0.01414f, 0.5f + 0.01414f}, 0.022f, true},
                      BulletCase{
                          "PolygonEdge002AwayRadius0018", Triangle, {0.5f + 0.01414f, 0.5f + 0.01414f}, 0.018f, false},
                      BulletCase{"AimInsideTheTarget", HalfUnitBox, {0.1f, 0.1f}, 0.022f, true},
                      BulletCase{"AimFarAway", HalfUnitBox, {3, 3}, 0.022f, false}),
    [](const auto& info) { return info.param.name; });

// Checks that the listed names are present, not that they are the only ones, so adding a field
// keeps this passing while renaming a listed one fails.
TEST_F(PhysicsTest, ComponentsAreRegisteredWithTheirAuthoredFields) {
  ComponentRegistry registry;
  RegisterPhysicsComponents(registry);
  const std::pair<const char*, std::vector<std::string>> expected[] = {
      {"Rigidbody2D", {"bodyType", "mass", "gravityScale", "angularDrag", "freezeRotation"}},
      {"BoxCollider2D", {"isTrigger", "offset", "size"}},
      {"CircleCollider2D", {"isTrigger", "radius"}},
      {"PolygonCollider2D", {"isTrigger", "points"}},
      {"EdgeCollider2D", {"isTrigger", "points"}},
  };
  for (const auto& [type, fields] : expected) {
    const ComponentRegistry::Entry* entry = registry.Find(type);
    // Stops the test at an unknown type, because the loop below reads through the entry. A missing
    // field is only reported, and the rest are still checked.
    ASSERT_NE(entry, nullptr) << type;
    for (const std::string& field : fields) {
      bool found = false;
      for (const FieldInfo& info : *entry->fields) found = found || info.name == field;
      EXPECT_TRUE(found) << type << "." << field;
    }
  }
}

}  // namespace
}  // namespace engine
