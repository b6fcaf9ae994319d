// 2D colliders: box, circle, polygon (concave outlines are split into convex
// pieces) and edge chain.
//
// A collider takes part in the physics world while it is enabled and its
// object is active in hierarchy; it follows its object's world transform
// projected onto the XY plane, so a turn of 180 degrees about y mirrors it, a
// tilt about x flattens it and scale applies. Shapes that end up with (near)
// zero area are left out silently until the transform gives them size again.
//
// The shapes belong to the nearest active Rigidbody2D on the object or its
// parents; without one the collider is static. Queries and contacts filter on
// the object's layer.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/convex_split.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace engine {

class Physics2D;
class Rigidbody2D;
namespace physics_detail {
struct ColliderRecord;
struct LocalGeometry;
}  // namespace physics_detail

class Collider2D : public Component {
 public:
  ~Collider2D() override;
  void onEnable() override;
  void onDisable() override;

  // A trigger is reported by queries (see Physics2D::SetQueriesHitTriggers)
  // but pushes nothing.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Shift of the shape in the object's local space.
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  // Mass per square unit, used when the rigid body computes its mass from
  // its colliders (Rigidbody2D::useAutoMass).
  float density() const { return density_; }
  void SetDensity(float density);
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // The body that carries the shapes (null when static or not in the world).
  Rigidbody2D* attachedRigidbody() const;
  // Convex pieces, circles and segments built for the current transform;
  // 0 while out of the world or shrunk to nothing.
  size_t shapeCount() const;
  // Whether the world point lies inside one of the shapes.
  bool OverlapPoint(Vector2 point) const;

  static void Describe(Fields<Collider2D>& f);

 protected:
  // Shape parameters changed: rebuild before the next query or step.
  void MarkGeometryDirty();
  // Reports bad authored geometry once (again after new points are set).
  void WarnInvalidOnce(const char* what) const;
  void ResetInvalidWarning() { warnedInvalid_ = false; }

 private:
  friend class Physics2D;
  virtual void BuildGeometry(physics_detail::LocalGeometry& out) const = 0;

  bool isTrigger_ = false;
  Vector2 offset_{};
  float density_ = 1;
  float friction_ = 0.4f;
  float bounciness_ = 0;
  mutable bool warnedInvalid_ = false;

  Physics2D* world_ = nullptr;
  physics_detail::ColliderRecord* record_ = nullptr;
};

class BoxCollider2D final : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);
  static void Describe(Fields<BoxCollider2D>& f);

 private:
  void BuildGeometry(physics_detail::LocalGeometry& out) const override;
  Vector2 size_{1, 1};
};

// Stays a true circle under uniform scale; a non-uniform scale or a tilt makes
// it an ellipse, approximated by an octagon of the same area.
class CircleCollider2D final : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  static void Describe(Fields<CircleCollider2D>& f);

 private:
  void BuildGeometry(physics_detail::LocalGeometry& out) const override;
  float radius_ = 0.5f;
};

// One closed outline, either way round, convex or not (it must not cross
// itself; one that does is logged and takes no part).
class PolygonCollider2D final : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);
  static void Describe(Fields<PolygonCollider2D>& f);

 private:
  void BuildGeometry(physics_detail::LocalGeometry& out) const override;
  std::vector<Vector2> points_;
  // The split is redone only when the outline changes.
  mutable std::vector<Vector2> splitFor_;
  mutable ConvexSplit split_;
};

// An open chain of two-sided segments; it has no area and so no mass.
class EdgeCollider2D final : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);
  static void Describe(Fields<EdgeCollider2D>& f);

 private:
  void BuildGeometry(physics_detail::LocalGeometry& out) const override;
  std::vector<Vector2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
