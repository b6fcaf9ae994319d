/*
 * Connects colliders to the physics world and turns their shape parameters into local geometry.
 * Enabling registers a collider, and setters just store a value and flag the geometry, so several
 * changes can share one rebuild. Queries first have the world sync this collider and then read the
 * fixtures in record_; with world_ null they return an empty answer. Each BuildGeometry adds the
 * offset itself and writes pieces, circles or segments into the LocalGeometry it is given.
 */
#include "engine/physics/collider2d.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

using physics_detail::LocalGeometry;
using physics_detail::WorldOf;

// ---- Collider2D ---------------------------------------------------------------

Collider2D::~Collider2D() {
  // Covers a collider destroyed while still registered, which would otherwise leave the world
  // holding a dangling pointer.
  if (world_) world_->Unregister(this);
}

void Collider2D::onEnable() {
  // WorldOf may return null; the collider then stays unregistered.
  if (Physics2D* w = WorldOf(*this)) w->Register(this);
}

void Collider2D::onDisable() {
  if (world_) world_->Unregister(this);
}

void Collider2D::Describe(Fields<Collider2D>& f) {
  f("isTrigger", &Collider2D::isTrigger_)("offset", &Collider2D::offset_)("density", &Collider2D::density_)(
      "friction", &Collider2D::friction_)("bounciness", &Collider2D::bounciness_);
}

void Collider2D::MarkGeometryDirty() {
  // Without a world there is nothing to flag, so setters may be called before the collider is
  // enabled.
  if (world_) world_->FlagGeometry(this);
}

void Collider2D::WarnInvalidOnce(const char* what) const {
  // The flag is mutable because the const BuildGeometry overrides report through here, and they
  // can run again for the same bad outline.
  if (warnedInvalid_) return;
  warnedInvalid_ = true;
  Log::Warningf("[ Physics2D ] {} on \"{}\": {}", TypeName(), sceneObject() ? sceneObject()->path() : "?", what);
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  MarkGeometryDirty();
}

void Collider2D::SetOffset(Vector2 offset) {
  offset_ = offset;
  MarkGeometryDirty();
}

void Collider2D::SetDensity(float density) {
  density_ = density;
  MarkGeometryDirty();
}

void Collider2D::SetFriction(float friction) {
  friction_ = friction;
  MarkGeometryDirty();
}

void Collider2D::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  MarkGeometryDirty();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (!world_) return nullptr;
  // Sync comes before record_ is read, so the answer reflects changes made since the last step.
  // record_ is tested only afterwards.
  world_->SyncColliderNow(this);
  return record_ && record_->attached ? record_->attached->rigidbody : nullptr;
}

size_t Collider2D::shapeCount() const {
  if (!world_) return 0;
  world_->SyncColliderNow(this);
  return record_ ? record_->fixtures.size() : 0;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  if (!world_) return false;
  world_->SyncColliderNow(this);
  if (!record_) return false;
  // Box2D edge and chain shapes report no point as inside, whatever the distance.
  for (const b2Fixture* f : record_->fixtures)
    if (f->TestPoint({point.x, point.y})) return true;
  return false;
}

// ---- BoxCollider2D ------------------------------------------------------------

void BoxCollider2D::Describe(Fields<BoxCollider2D>& f) { f.Base<Collider2D>()("size", &BoxCollider2D::size_); }

void BoxCollider2D::SetSize(Vector2 size) {
  size_ = size;
  MarkGeometryDirty();
}

void BoxCollider2D::BuildGeometry(LocalGeometry& out) const {
  // The absolute value keeps the corners below counter-clockwise when one size component is
  // negative. Size (-2, 1) gives half extents 1 and 0.5, the same box as (2, 1).
  const float hx = std::fabs(size_.x) / 2;
  const float hy = std::fabs(size_.y) / 2;
  const Vector2 o = offset();
  out.AddPiece().assign({{o.x - hx, o.y - hy}, {o.x + hx, o.y - hy}, {o.x + hx, o.y + hy}, {o.x - hx, o.y + hy}});
}

// ---- CircleCollider2D ---------------------------------------------------------

void CircleCollider2D::Describe(Fields<CircleCollider2D>& f) {
  f.Base<Collider2D>()("radius", &CircleCollider2D::radius_);
}

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  MarkGeometryDirty();
}

void CircleCollider2D::BuildGeometry(LocalGeometry& out) const {
  // A negative radius acts as its positive counterpart.
  out.circles.push_back({offset(), std::fabs(radius_)});
}

// ---- PolygonCollider2D --------------------------------------------------------

void PolygonCollider2D::Describe(Fields<PolygonCollider2D>& f) {
  f.Base<Collider2D>()("points", &PolygonCollider2D::points_);
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  // Lets a new outline log its own problem even if the previous one already did.
  ResetInvalidWarning();
  MarkGeometryDirty();
}

void PolygonCollider2D::BuildGeometry(LocalGeometry& out) const {
  // No points at all is skipped silently, unlike one or two points, which are reported.
  if (points_.empty()) return;
  if (points_.size() < 3) {
    WarnInvalidOnce("an outline needs at least three points; it takes no part");
    return;
  }
  // Comparing contents also catches points_ being changed through the described field rather than
  // SetPoints. splitFor_ starts empty and points_ is not empty here, so the first build always
  // splits.
  if (points_ != splitFor_) {
    split_ = SplitIntoConvexPieces(points_, b2_maxPolygonVertices);
    splitFor_ = points_;
    if (!split_.ok) {
      WarnInvalidOnce("the outline crosses itself; only the part that could be split takes part");
    } else if (split_.pieces.empty()) {
      WarnInvalidOnce("the outline encloses no area; it takes no part");
    }
  }
  const Vector2 o = offset();
  for (const auto& piece : split_.pieces) {
    // The offset is applied to a copy after the split, so moving the shape reuses the cached
    // pieces.
    std::vector<Vector2>& moved = out.AddPiece();
    for (const Vector2& p : piece) moved.push_back(p + o);
  }
}

// ---- EdgeCollider2D -----------------------------------------------------------

void EdgeCollider2D::Describe(Fields<EdgeCollider2D>& f) { f.Base<Collider2D>()("points", &EdgeCollider2D::points_); }

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ResetInvalidWarning();
  MarkGeometryDirty();
}

void EdgeCollider2D::BuildGeometry(LocalGeometry& out) const {
  if (points_.size() == 1) WarnInvalidOnce("an edge needs at least two points; it takes no part");
  const Vector2 o = offset();
  // n points give n - 1 segments, with none joining the last to the first; zero or one point gives
  // none.
  for (size_t i = 1; i < points_.size(); ++i) out.segments.push_back({points_[i - 1] + o, points_[i] + o});
}

}  // namespace engine
