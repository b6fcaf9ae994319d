#include "engine/physics/physics2d.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

namespace physics_detail {

bool Affine2::IsFinite() const {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
         std::isfinite(ty);
}

bool Affine2::NearlyEquals(const Affine2& o) const {
  auto near = [](float x, float y) { return std::fabs(x - y) <= 1e-5f * (1.0f + std::fabs(x) + std::fabs(y)); };
  return near(a, o.a) && near(b, o.b) && near(c, o.c) && near(d, o.d) && near(tx, o.tx) && near(ty, o.ty);
}

Affine2 Affine2::operator*(const Affine2& o) const {
  Affine2 r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  return r;
}

Affine2 Affine2::FromWorld(const Matrix4x4& m) {
  Affine2 r;
  r.a = m.m[0][0];
  r.b = m.m[0][1];
  r.c = m.m[1][0];
  r.d = m.m[1][1];
  r.tx = m.m[3][0];
  r.ty = m.m[3][1];
  return r;
}

Affine2 Affine2::Rigid(Vector2 position, float angle) {
  const float cs = std::cos(angle), sn = std::sin(angle);
  return {cs, sn, -sn, cs, position.x, position.y};
}

Affine2 Affine2::RigidInverse(Vector2 position, float angle) {
  // Transpose of the rotation, and the translation taken back through it.
  const float cs = std::cos(angle), sn = std::sin(angle);
  return {cs, -sn, sn, cs, -(cs * position.x + sn * position.y), -(-sn * position.x + cs * position.y)};
}

Pose PoseOf(const Affine2& m) {
  Pose p;
  p.position = {m.tx, m.ty};
  const float lenX2 = m.a * m.a + m.b * m.b;
  const float lenY2 = m.c * m.c + m.d * m.d;
  if (lenX2 > 1e-12f) {
    p.angle = std::atan2(m.b, m.a);
  } else if (lenY2 > 1e-12f) {
    p.angle = std::atan2(-m.c, m.d);  // the y axis is (-sin, cos) of the heading
  }
  return p;
}

b2Body* ColliderRecord::body() const { return attached ? attached->body : ownBody; }

Physics2D* WorldOf(const Component& c) {
  Scene* s = c.scene();
  Engine* e = s ? s->engine() : nullptr;
  return e ? e->Get<Physics2D>() : nullptr;
}

}  // namespace physics_detail

using physics_detail::Affine2;
using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::FromB2;
using physics_detail::IsFinite;
using physics_detail::LocalGeometry;
using physics_detail::Pose;
using physics_detail::ToB2;

namespace {

// A query counts a shape as touched when the gap is at most this.
constexpr float kTouchTolerance = 1e-6f;
constexpr int kMaxCastIterations = 64;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Box2D welds close vertices, rebuilds the hull and asserts when fewer than
// three remain or the area vanishes; check the same things first so a shape
// squashed by its transform is skipped instead. Slivers (area tiny against
// the extent) are skipped too: their hull is at the mercy of rounding.
bool MakePolygon(const std::vector<Vector2>& pts, b2PolygonShape& out) {
  b2Vec2 ps[b2_maxPolygonVertices];
  int n = 0;
  const float weld2 = physics_detail::kWeldDistance * physics_detail::kWeldDistance;
  for (const Vector2& p : pts) {
    if (!IsFinite(p)) return false;
    bool unique = true;
    for (int j = 0; j < n && unique; ++j) unique = b2DistanceSquared(ToB2(p), ps[j]) >= weld2;
    if (unique && n < b2_maxPolygonVertices) ps[n++] = ToB2(p);
  }
  if (n < 3) return false;
  float twiceArea = 0;
  float extent2 = 0;
  for (int i = 0; i < n; ++i) {
    const b2Vec2 e1 = ps[i] - ps[0];
    const b2Vec2 e2 = ps[(i + 1) % n] - ps[0];
    twiceArea += b2Cross(e1, e2);
    extent2 = std::max(extent2, e1.LengthSquared());
  }
  const float area = std::fabs(twiceArea) / 2;
  if (area < physics_detail::kMinShapeArea || area < 1e-5f * extent2) return false;
  out.Set(ps, n);
  return true;
}

// Columns orthogonal and of equal length: a circle stays a circle.
bool IsSimilarity(const Affine2& m) {
  const float lenX = std::sqrt(m.a * m.a + m.b * m.b);
  const float lenY = std::sqrt(m.c * m.c + m.d * m.d);
  const float dot = m.a * m.c + m.b * m.d;
  return std::fabs(lenX - lenY) <= 1e-4f * std::max(lenX, lenY) && std::fabs(dot) <= 1e-4f * lenX * lenY;
}

// An octagon with the circle's area: vertices at r * sqrt(pi / (2 sqrt 2)).
// Into `pts` (cleared first), so that a circle squashed every frame reuses
// one buffer.
void EllipseOctagon(const Affine2& m, Vector2 center, float radius, std::vector<Vector2>& pts) {
  const float k = radius * 1.0539f;
  pts.clear();
  for (int i = 0; i < 8; ++i) {
    const float ang = (static_cast<float>(i) + 0.5f) * kPi / 4;
    pts.push_back(m.Apply({center.x + k * std::cos(ang), center.y + k * std::sin(ang)}));
  }
}

}  // namespace

// ---------------------------------------------------------------------------

namespace {
// A collider a query touches, before the hits are sorted.
struct CastCandidate {
  ColliderRecord* record;
  float distance;   // along the cast
  float centreGap;  // centre of the circle to the collider's surface, 0 inside
  Vector2 point, normal, centroid;
};
}  // namespace

struct Physics2D::Impl final : public b2ContactFilter {
  Impl() : world(b2Vec2(0.0f, -9.81f)) { world.SetContactFilter(this); }

  bool NothingToSimulate() const;

  // A record as new but for the room in its fixture list, from a collider
  // that left: colliders switched off and on again (a mole popping up, a
  // lamp lit) then register without allocating.
  std::unique_ptr<ColliderRecord> TakeColliderRecord() {
    if (spareColliders.empty()) return std::make_unique<ColliderRecord>();
    std::unique_ptr<ColliderRecord> record = std::move(spareColliders.back());
    spareColliders.pop_back();
    std::vector<b2Fixture*> fixtures = std::move(record->fixtures);
    fixtures.clear();
    *record = ColliderRecord{};
    record->fixtures = std::move(fixtures);
    return record;
  }

  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    if (!b2ContactFilter::ShouldCollide(fa, fb)) return false;
    const auto* ra = reinterpret_cast<const ColliderRecord*>(fa->GetUserData().pointer);
    const auto* rb = reinterpret_cast<const ColliderRecord*>(fb->GetUserData().pointer);
    if (!ra || !rb) return true;
    return ((ignore[ra->layer] >> rb->layer) & 1u) == 0;
  }

  using Candidate = CastCandidate;

  // What each collider's shapes were built for, kept apart from the records
  // so the per-query scan for moved transforms reads one small array.
  struct Watch {
    const Transform* transform;
    uint64_t version;
    uint64_t parentsVersion;  // the carrying body was looked up for this chain of ancestors
  };

  b2World world;
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::vector<std::unique_ptr<ColliderRecord>> spareColliders;  // of colliders gone, for reuse
  std::vector<Watch> watch;                                     // parallel to colliders
  bool anyFlagged = false;                                      // some record has geometryDirty or attachDirty set
  uint32_t ignore[32] = {};  // bit j of ignore[i]: layers i and j pass through each other
  bool attachChanged = false;
  bool fixturesAddedSinceStep = false;  // b2World then looks for their contacts first thing in a step
  size_t fixtureCount = 0;
  std::vector<b2Fixture*> found;      // scratch of the broad phase
  std::vector<Candidate> candidates;  // scratch of the narrow phase
  LocalGeometry geometry;             // scratch of a fixture rebuild
  std::vector<Vector2> mapped;        // scratch of a fixture rebuild
};

namespace {

struct FixtureCollector final : public b2QueryCallback {
  explicit FixtureCollector(std::vector<b2Fixture*>& out) : found(out) {}
  bool ReportFixture(b2Fixture* fixture) override {
    found.push_back(fixture);
    return true;
  }
  std::vector<b2Fixture*>& found;
};

}  // namespace

Physics2D::Physics2D() : impl_(std::make_unique<Impl>()) {}

Physics2D::~Physics2D() {
  // Components may outlive the world (the engine drops systems before
  // scenes): cut their links; b2World frees every body with itself.
  for (auto& r : impl_->colliders) {
    r->collider->world_ = nullptr;
    r->collider->record_ = nullptr;
  }
  for (auto& r : impl_->bodies) {
    Rigidbody2D* rb = r->rigidbody;
    rb->velocity_ = FromB2(r->body->GetLinearVelocity());
    rb->angularVelocity_ = r->body->GetAngularVelocity() * kRad2Deg;
    rb->awake_ = r->body->IsAwake();
    rb->world_ = nullptr;
    rb->record_ = nullptr;
  }
}

Physics2D& InstallPhysics(Engine& engine) {
  if (Physics2D* existing = engine.Get<Physics2D>()) return *existing;
  return *engine.Add(std::make_unique<Physics2D>());
}

Physics2D* Physics2D::Instance() { return Engine::HasCurrent() ? Engine::Current().Get<Physics2D>() : nullptr; }

// ---- registration -----------------------------------------------------------

void Physics2D::Register(Collider2D* collider) {
  if (collider->record_) return;
  std::unique_ptr<ColliderRecord> record = impl_->TakeColliderRecord();
  record->collider = collider;
  record->index = impl_->colliders.size();
  record->objectId = collider->sceneObject()->instanceId();
  record->colliderId = collider->instanceId();
  record->layer = collider->sceneObject()->layer();
  collider->world_ = this;
  collider->record_ = record.get();
  impl_->colliders.push_back(std::move(record));
  impl_->watch.push_back({&collider->sceneObject()->transform(), 0, 0});
  impl_->anyFlagged = true;
}

void Physics2D::FlagGeometry(Collider2D* collider) {
  if (!collider->record_) return;
  collider->record_->geometryDirty = true;
  impl_->anyFlagged = true;
}

namespace {

void DestroyFixtures(ColliderRecord& r, size_t& fixtureCount) {
  if (b2Body* body = r.body()) {
    for (b2Fixture* f : r.fixtures) body->DestroyFixture(f);
  }
  fixtureCount -= r.fixtures.size();
  r.fixtures.clear();
}

void Detach(ColliderRecord& r) {
  if (!r.attached) return;
  auto& list = r.attached->colliders;
  list.erase(std::remove(list.begin(), list.end(), &r), list.end());
  r.attached = nullptr;
}

template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, size_t index) {
  if (index + 1 != list.size()) {
    list[index] = std::move(list.back());
    list[index]->index = index;
  }
  list.pop_back();
}

}  // namespace

void Physics2D::Unregister(Collider2D* collider) {
  ColliderRecord* r = collider->record_;
  if (!r) return;
  BodyRecord* carrier = r->attached;
  DestroyFixtures(*r, impl_->fixtureCount);
  Detach(*r);
  if (carrier) carrier->rigidbody->ApplyMassSettings();
  if (r->ownBody) impl_->world.DestroyBody(r->ownBody);
  collider->world_ = nullptr;
  collider->record_ = nullptr;
  const size_t index = r->index;
  impl_->watch[index] = impl_->watch.back();
  impl_->watch.pop_back();
  impl_->spareColliders.push_back(std::move(impl_->colliders[index]));
  SwapRemove(impl_->colliders, index);
}

void Physics2D::Register(Rigidbody2D* rb) {
  if (rb->record_) return;
  const Transform& t = rb->transform();
  const Affine2 m = Affine2::FromWorld(t.localToWorldMatrix());
  const Pose pose = m.IsFinite() ? physics_detail::PoseOf(m) : Pose{};

  auto record = std::make_unique<BodyRecord>();
  b2BodyDef def;
  def.type = ToB2(rb->bodyType_);
  def.position = ToB2(pose.position);
  def.angle = pose.angle;
  if (rb->bodyType_ != Rigidbody2D::BodyType::Static) {
    def.linearVelocity = ToB2(rb->velocity_);
    def.angularVelocity = rb->angularVelocity_ * kDeg2Rad;
  }
  def.gravityScale = rb->gravityScale_;
  def.linearDamping = rb->drag_;
  def.angularDamping = rb->angularDrag_;
  def.fixedRotation = rb->freezeRotation_;
  def.awake = rb->awake_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(record.get());
  record->rigidbody = rb;
  record->index = impl_->bodies.size();
  record->body = impl_->world.CreateBody(&def);
  record->version = t.version();
  record->rotation0 = t.rotation();
  record->angle0 = pose.angle;
  record->writtenPosition = pose.position;
  record->writtenAngle = pose.angle;
  rb->world_ = this;
  rb->record_ = record.get();
  impl_->bodies.push_back(std::move(record));
  rb->ApplyMassSettings();
  impl_->attachChanged = true;  // colliders at or below it now belong to it
}

void Physics2D::Unregister(Rigidbody2D* rb) {
  BodyRecord* r = rb->record_;
  if (!r) return;
  rb->velocity_ = FromB2(r->body->GetLinearVelocity());
  rb->angularVelocity_ = r->body->GetAngularVelocity() * kRad2Deg;
  rb->awake_ = r->body->IsAwake();
  for (ColliderRecord* c : r->colliders) {
    impl_->fixtureCount -= c->fixtures.size();
    c->fixtures.clear();  // destroyed with the body below
    c->attached = nullptr;
    c->attachDirty = true;
    c->geometryDirty = true;
  }
  if (!r->colliders.empty()) impl_->anyFlagged = true;
  r->colliders.clear();
  impl_->world.DestroyBody(r->body);
  rb->world_ = nullptr;
  rb->record_ = nullptr;
  SwapRemove(impl_->bodies, r->index);
}

// ---- keeping the world in step with the scene -------------------------------

void Physics2D::SyncBody(Rigidbody2D* rb) {
  BodyRecord* r = rb->record_;
  if (!r) return;
  const Transform& t = rb->transform();
  if (t.version() == r->version) return;
  r->version = t.version();
  const Affine2 m = Affine2::FromWorld(t.localToWorldMatrix());
  if (!m.IsFinite()) return;  // keep the body where it was
  const Pose pose = physics_detail::PoseOf(m);
  const b2Vec2 oldPos = r->body->GetPosition();
  const float oldAngle = r->body->GetAngle();
  r->rotation0 = t.rotation();
  r->angle0 = pose.angle;
  r->writtenPosition = pose.position;
  r->writtenAngle = pose.angle;
  if (std::fabs(oldPos.x - pose.position.x) <= 1e-6f && std::fabs(oldPos.y - pose.position.y) <= 1e-6f &&
      std::fabs(oldAngle - pose.angle) <= 1e-6f) {
    return;  // the change did not move the body (scale, z, a parent's no-op)
  }
  r->body->SetTransform(ToB2(pose.position), pose.angle);
  r->body->SetAwake(true);
}

void Physics2D::SyncColliderNow(const Collider2D*) { SyncTransforms(); }

void Physics2D::SyncTransforms() { Sync(false); }

void Physics2D::Sync(bool forStep) {
  Impl& im = *impl_;
  if (im.attachChanged) {
    im.attachChanged = false;
    for (auto& c : im.colliders) c->attachDirty = true;
    im.anyFlagged = true;
  }
  for (auto& b : im.bodies) SyncBody(b->rigidbody);

  if (im.anyFlagged || forStep) {
    im.anyFlagged = false;
    for (size_t i = 0; i < im.colliders.size(); ++i) SyncCollider(i, forStep);
  } else {
    // Nothing flagged: only moved transforms need a look.
    for (size_t i = 0; i < im.watch.size(); ++i)
      if (im.watch[i].transform->version() != im.watch[i].version) SyncCollider(i, false);
  }
}

// One collider brought up to date with its object, in four phases: the
// layer it filters contacts by, the body that carries it, where that body
// is, and the fixtures in the body's frame.
void Physics2D::SyncCollider(size_t index, bool forStep) {
  Impl& im = *impl_;
  ColliderRecord& r = *im.colliders[index];
  Impl::Watch& watch = im.watch[index];
  SceneObject* object = r.collider->sceneObject();
  if (forStep) RefilterIfLayerChanged(r, object->layer());
  const Transform& t = object->transform();
  const uint64_t version = t.version();
  if (version == watch.version && !r.geometryDirty && !r.attachDirty) return;
  // Only a new parent somewhere above (or a body registered or gone, which
  // flags attachDirty) can change the carrying body; a move cannot.
  if (r.attachDirty || t.parentsVersion() != watch.parentsVersion) {
    ReattachToNearestBody(r, object);
    watch.parentsVersion = t.parentsVersion();
  }
  watch.version = version;
  Affine2 toBody;
  if (!PlaceBody(r, Affine2::FromWorld(t.localToWorldMatrix()), toBody)) return;
  if (!r.geometryDirty && toBody.NearlyEquals(r.toBody)) return;
  RebuildFixtures(r, toBody);
}

void Physics2D::RefilterIfLayerChanged(ColliderRecord& r, int layer) {
  if (layer == r.layer) return;
  r.layer = layer;
  for (b2Fixture* f : r.fixtures) f->Refilter();
}

void Physics2D::ReattachToNearestBody(ColliderRecord& r, SceneObject* object) {
  Impl& im = *impl_;
  // The nearest registered rigid body at or above the object carries it.
  BodyRecord* carrier = nullptr;
  for (SceneObject* o = object; o && !carrier; o = o->parent()) {
    if (auto* rb = o->GetComponent<Rigidbody2D>(); rb && rb->world_ == this) carrier = rb->record_;
  }
  if (carrier != r.attached) {
    BodyRecord* previous = r.attached;
    DestroyFixtures(r, im.fixtureCount);
    Detach(r);
    if (previous) previous->rigidbody->ApplyMassSettings();
    if (carrier) {
      if (r.ownBody) {
        im.world.DestroyBody(r.ownBody);
        r.ownBody = nullptr;
      }
      r.attached = carrier;
      carrier->colliders.push_back(&r);
    }
    r.geometryDirty = true;
  }
  r.attachDirty = false;
}

bool Physics2D::PlaceBody(ColliderRecord& r, const Affine2& world, Affine2& toBody) {
  Impl& im = *impl_;
  if (!world.IsFinite()) {
    DestroyFixtures(r, im.fixtureCount);
    r.geometryDirty = true;  // try again once the transform is sane
    im.anyFlagged = true;
    return false;
  }
  if (r.attached) {
    const b2Transform& xf = r.attached->body->GetTransform();
    toBody = Affine2::RigidInverse(FromB2(xf.p), xf.q.GetAngle()) * world;
    return true;
  }
  // A collider without a rigid body has a static body of its own, placed
  // where its object is.
  const Pose pose = physics_detail::PoseOf(world);
  if (!r.ownBody) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(pose.position);
    def.angle = pose.angle;
    r.ownBody = im.world.CreateBody(&def);
    r.geometryDirty = true;
  } else {
    const b2Vec2 p = r.ownBody->GetPosition();
    if (p.x != pose.position.x || p.y != pose.position.y || r.ownBody->GetAngle() != pose.angle) {
      r.ownBody->SetTransform(ToB2(pose.position), pose.angle);
      // Bodies resting on a moved static shape should notice it.
      for (b2ContactEdge* ce = r.ownBody->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
    }
  }
  toBody = Affine2::RigidInverse(pose.position, pose.angle) * world;
  return true;
}

void Physics2D::RebuildFixtures(ColliderRecord& r, const Affine2& toBody) {
  Impl& im = *impl_;
  Collider2D* collider = r.collider;
  // Rebuild the shapes in the body's frame.
  DestroyFixtures(r, im.fixtureCount);
  r.toBody = toBody;
  r.geometryDirty = false;
  LocalGeometry& geometry = im.geometry;
  geometry.Clear();
  collider->BuildGeometry(geometry);
  b2Body* body = r.body();
  b2FixtureDef fd;
  fd.density = std::max(0.0f, collider->density_);
  fd.friction = collider->friction_;
  fd.restitution = collider->bounciness_;
  fd.isSensor = collider->isTrigger_;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(&r);
  auto add = [&](const b2Shape& shape) {
    fd.shape = &shape;
    r.fixtures.push_back(body->CreateFixture(&fd));
    ++im.fixtureCount;
    im.fixturesAddedSinceStep = true;
  };
  std::vector<Vector2>& mapped = im.mapped;
  for (size_t i = 0; i < geometry.pieceCount; ++i) {
    const std::vector<Vector2>& piece = geometry.convexPieces[i];
    mapped.clear();
    for (const Vector2& p : piece) mapped.push_back(toBody.Apply(p));
    b2PolygonShape poly;
    if (MakePolygon(mapped, poly)) add(poly);
  }
  for (const auto& circle : geometry.circles) {
    if (IsSimilarity(toBody)) {
      const float radius = std::fabs(circle.radius) * std::sqrt(std::fabs(toBody.determinant()));
      if (!(kPi * radius * radius >= physics_detail::kMinShapeArea)) continue;
      b2CircleShape shape;
      shape.m_p = ToB2(toBody.Apply(circle.center));
      shape.m_radius = radius;
      add(shape);
    } else {
      b2PolygonShape poly;
      EllipseOctagon(toBody, circle.center, std::fabs(circle.radius), mapped);
      if (MakePolygon(mapped, poly)) add(poly);
    }
  }
  for (const auto& seg : geometry.segments) {
    const Vector2 a = toBody.Apply(seg.a);
    const Vector2 b = toBody.Apply(seg.b);
    if (!IsFinite(a) || !IsFinite(b) || (a - b).magnitude() < physics_detail::kWeldDistance) continue;
    b2EdgeShape edge;
    edge.SetTwoSided(ToB2(a), ToB2(b));
    add(edge);
  }
  if (r.attached) {
    r.attached->rigidbody->ApplyMassSettings();
    body->SetAwake(true);
  }
}

// A step of a world in which nothing can move or touch: no dynamic body (a
// contact needs one), no kinematic body awake, no contact or joint, and no
// fixture new since the last step. b2World::Step would only hand the shapes
// moved since then to the broad phase, which finds no pair for them; that
// alone is done here. The step's profiling timers, a dozen clock reads,
// were most of its cost on the game's still stages.
bool Physics2D::Impl::NothingToSimulate() const {
  if (fixturesAddedSinceStep || world.GetContactCount() > 0 || world.GetJointCount() > 0) return false;
  for (const auto& record : bodies) {
    const b2Body& b = *record->body;
    if (b.GetType() == b2_dynamicBody || (b.GetType() == b2_kinematicBody && b.IsAwake())) return false;
  }
  return true;
}

void Physics2D::Step(float dt) {
  Sync(true);
  if (!(dt > 0)) return;
  if (impl_->NothingToSimulate()) {
    // The world is ours, not const: the manager is only handed out const.
    const_cast<b2ContactManager&>(impl_->world.GetContactManager()).FindNewContacts();
    return;
  }
  impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
  impl_->fixturesAddedSinceStep = false;

  // Read back the bodies that moved. Only XY and the turn about z are
  // written; the turn is applied on top of the rotation the body had when its
  // angle was last pushed, so tilts and mirrors survive.
  for (auto& bp : impl_->bodies) {
    BodyRecord& r = *bp;
    const b2Body* b = r.body;
    if (b->GetType() == b2_staticBody || !b->IsAwake()) continue;
    const Vector2 p = FromB2(b->GetPosition());
    const float angle = b->GetAngle();
    if (p == r.writtenPosition && angle == r.writtenAngle) continue;
    Transform& t = r.rigidbody->transform();
    const Vector3 old = t.position();
    t.SetPosition({p.x, p.y, old.z});
    if (angle != r.writtenAngle) {
      t.SetRotation(Quaternion::AngleAxis((angle - r.angle0) * kRad2Deg, {0, 0, 1}) * r.rotation0);
    }
    r.writtenPosition = p;
    r.writtenAngle = angle;
    r.version = t.version();
    // The shapes moved with the body: nothing to rebuild.
    for (ColliderRecord* c : r.colliders) impl_->watch[c->index].version = c->collider->transform().version();
  }
}

void Physics2D::OnBeforeFixedSteps() { SyncTransforms(); }

void Physics2D::OnFixedStep(float dt) { Step(dt); }

// ---- settings ---------------------------------------------------------------

Vector2 Physics2D::gravity() const { return FromB2(impl_->world.GetGravity()); }

void Physics2D::SetGravity(Vector2 gravity) {
  if (!IsFinite(gravity)) return;
  impl_->world.SetGravity(ToB2(gravity));
  for (auto& b : impl_->bodies) b->body->SetAwake(true);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    Log::Warningf("[ Physics2D ] IgnoreLayerCollision: layers must be 0..31, got {} and {}", layerA, layerB);
    return;
  }
  auto set = [&](int a, int b) {
    if (ignore) {
      impl_->ignore[a] |= 1u << b;
    } else {
      impl_->ignore[a] &= ~(1u << b);
    }
  };
  set(layerA, layerB);
  set(layerB, layerA);
  for (auto& c : impl_->colliders)
    for (b2Fixture* f : c->fixtures) f->Refilter();
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return (impl_->ignore[layerA] >> layerB) & 1u;
}

size_t Physics2D::bodyCount() const { return impl_->bodies.size(); }
size_t Physics2D::colliderCount() const { return impl_->colliders.size(); }
size_t Physics2D::shapeCount() const { return impl_->fixtureCount; }

// ---- queries ----------------------------------------------------------------

namespace {

bool LayerSelected(int layerMask, int layer) { return ((static_cast<uint32_t>(layerMask) >> layer) & 1u) != 0; }

}  // namespace

namespace {

// Conservative advancement: the exact gap between the moving centre and the
// shape's core geometry (no Box2D skin), less the radii, is a step that can
// never pass the first contact. True, with the contact, when the swept circle
// touches the fixture within `sweep`.
bool SweepCircle(const b2Fixture& f, Vector2 origin, Vector2 dir, float radius, float sweep, CastCandidate& c) {
  const b2Vec2 zero(0.0f, 0.0f);
  const b2Shape* shape = f.GetShape();
  const float shapeRadius = shape->GetType() == b2Shape::e_circle ? shape->m_radius : 0.0f;
  b2DistanceInput in;
  in.proxyA.Set(&zero, 1, 0.0f);
  in.proxyB.Set(shape, 0);
  in.transformB = f.GetBody()->GetTransform();
  in.useRadii = false;
  float t = 0;
  bool hit = false;
  b2DistanceOutput out{};
  for (int iter = 0; iter < kMaxCastIterations; ++iter) {
    in.transformA.Set(ToB2(origin + dir * t), 0.0f);
    b2SimplexCache cache;
    cache.count = 0;
    b2Distance(&out, &cache, &in);
    const float gap = out.distance - radius - shapeRadius;
    if (gap <= kTouchTolerance) {
      hit = true;
      break;
    }
    if (sweep <= 0) break;
    t += gap;
    if (t > sweep) break;
  }
  if (!hit) return false;
  c.distance = t;
  c.centroid = origin + dir * t;
  if (out.distance > 1e-7f) {
    c.normal = (FromB2(out.pointA) - FromB2(out.pointB)) / out.distance;
    c.point = FromB2(out.pointB) + c.normal * shapeRadius;
    c.centreGap = std::max(0.0f, out.distance - shapeRadius);
  } else {  // the centre lies in the shape's core
    c.normal = -dir;
    c.point = c.centroid;
    c.centreGap = 0;
  }
  return true;
}

// One entry per collider: a split polygon reports its nearest piece.
void KeepNearestPerCollider(std::vector<CastCandidate>& candidates, const CastCandidate& c) {
  auto same =
      std::find_if(candidates.begin(), candidates.end(), [&c](const CastCandidate& o) { return o.record == c.record; });
  if (same == candidates.end()) {
    candidates.push_back(c);
  } else if (c.distance < same->distance || (c.distance == same->distance && c.centreGap < same->centreGap)) {
    *same = c;
  }
}

// Nearest first; ties by the gap to the centre, then by stable object and
// collider ids, because game code keeps the first hit.
void SortCandidates(std::vector<CastCandidate>& candidates) {
  std::sort(candidates.begin(), candidates.end(), [](const CastCandidate& x, const CastCandidate& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    if (x.centreGap != y.centreGap) return x.centreGap < y.centreGap;
    if (x.record->objectId != y.record->objectId) return x.record->objectId < y.record->objectId;
    return x.record->colliderId < y.record->colliderId;
  });
}

}  // namespace

int Physics2D::QueryCircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                               std::span<RaycastHit2D> results, int layerMask) {
  if (results.empty()) return 0;
  for (RaycastHit2D& h : results) h = RaycastHit2D{};
  if (!IsFinite(origin) || !IsFinite(direction) || !std::isfinite(radius) || std::isnan(distance)) return 0;
  SyncTransforms();
  Impl& im = *impl_;

  // The sweep: a unit direction and a bounded length.
  radius = std::max(radius, 0.0f);
  const float length = direction.magnitude();
  const Vector2 dir = length > 1e-12f ? direction / length : Vector2{};
  const float sweep = length > 1e-12f ? std::clamp(distance, 0.0f, kMaxCastDistance) : 0.0f;
  const Vector2 end = origin + dir * sweep;

  // Broad phase: every fixture in the swept box.
  b2AABB box;
  box.lowerBound = {std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius};
  box.upperBound = {std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius};
  im.found.clear();
  FixtureCollector collector(im.found);
  im.world.QueryAABB(&collector, box);

  // Narrow phase.
  im.candidates.clear();
  for (b2Fixture* f : im.found) {
    auto* rec = reinterpret_cast<ColliderRecord*>(f->GetUserData().pointer);
    if (!rec || !LayerSelected(layerMask, rec->collider->sceneObject()->layer())) continue;
    if (rec->collider->isTrigger_ && !queriesHitTriggers_) continue;
    CastCandidate c{};
    c.record = rec;
    if (SweepCircle(*f, origin, dir, radius, sweep, c)) KeepNearestPerCollider(im.candidates, c);
  }

  SortCandidates(im.candidates);
  const size_t n = std::min(results.size(), im.candidates.size());
  for (size_t i = 0; i < n; ++i) {
    const CastCandidate& c = im.candidates[i];
    RaycastHit2D& h = results[i];
    h.collider = c.record->collider;
    h.point = c.point;
    h.normal = c.normal;
    h.centroid = c.centroid;
    h.distance = c.distance;
    h.fraction = sweep > 0 ? c.distance / sweep : 0.0f;
  }
  return static_cast<int>(n);
}

int Physics2D::QueryOverlapPoint(Vector2 point, std::span<Collider2D*> results, int layerMask) {
  for (Collider2D*& c : results) c = nullptr;
  if (results.empty() || !IsFinite(point)) return 0;
  SyncTransforms();
  Impl& im = *impl_;
  b2AABB box;
  box.lowerBound = ToB2(point);
  box.upperBound = ToB2(point);
  im.found.clear();
  FixtureCollector collector(im.found);
  im.world.QueryAABB(&collector, box);

  im.candidates.clear();
  for (b2Fixture* f : im.found) {
    auto* rec = reinterpret_cast<ColliderRecord*>(f->GetUserData().pointer);
    if (!rec || !LayerSelected(layerMask, rec->collider->sceneObject()->layer())) continue;
    if (rec->collider->isTrigger_ && !queriesHitTriggers_) continue;
    if (!f->TestPoint(ToB2(point))) continue;
    bool seen = false;
    for (const auto& c : im.candidates) seen = seen || c.record == rec;
    if (!seen) im.candidates.push_back({rec, 0, 0, point, {}, point});
  }
  std::sort(im.candidates.begin(), im.candidates.end(), [](const Impl::Candidate& x, const Impl::Candidate& y) {
    if (x.record->objectId != y.record->objectId) return x.record->objectId < y.record->objectId;
    return x.record->colliderId < y.record->colliderId;
  });
  const size_t n = std::min(results.size(), im.candidates.size());
  for (size_t i = 0; i < n; ++i) results[i] = im.candidates[i].record->collider;
  return static_cast<int>(n);
}

int Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                          std::span<RaycastHit2D> results, int layerMask) {
  Physics2D* world = Instance();
  if (!world) {
    for (RaycastHit2D& h : results) h = RaycastHit2D{};
    return 0;
  }
  return world->QueryCircleCast(origin, radius, direction, distance, results, layerMask);
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask) {
  RaycastHit2D hit[1];
  CircleCast(origin, radius, direction, distance, hit, layerMask);
  return hit[0];
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  Collider2D* first[1] = {nullptr};
  OverlapPoint(point, first, layerMask);
  return first[0];
}

int Physics2D::OverlapPoint(Vector2 point, std::span<Collider2D*> results, int layerMask) {
  Physics2D* world = Instance();
  if (!world) {
    for (Collider2D*& c : results) c = nullptr;
    return 0;
  }
  return world->QueryOverlapPoint(point, results, layerMask);
}

SceneObject* RaycastHit2D::sceneObject() const {
  Collider2D* c = collider.get();
  return c ? c->sceneObject() : nullptr;
}

Rigidbody2D* RaycastHit2D::rigidbody() const {
  Collider2D* c = collider.get();
  return c ? c->attachedRigidbody() : nullptr;
}

}  // namespace engine
