// Private to engine/physics: the records that tie components to Box2D, and
// the 2D projection of a scene transform. Only physics sources include this
// (it pulls in Box2D); everything above speaks to the public headers.
#pragma once

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {
class Collider2D;
class Component;
class Physics2D;
}  // namespace engine

namespace engine::physics_detail {

// Shapes smaller than this (square world units) take no part: a collider
// scaled to zero, flattened edge-on or authored degenerate is skipped.
inline constexpr float kMinShapeArea = 1e-6f;
// Box2D welds polygon vertices closer than half its linear slop; a piece that
// welds down to fewer than three vertices would trip its asserts.
inline constexpr float kWeldDistance = 0.5f * b2_linearSlop;

// A 2D affine map: p' = [a c; b d] p + (tx, ty). Columns (a, b) and (c, d) are
// where the local x and y axes land.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyLinear(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float determinant() const { return a * d - b * c; }
  bool IsFinite() const;
  bool NearlyEquals(const Affine2& o) const;
  Affine2 operator*(const Affine2& o) const;  // this after o

  // The world matrix projected onto the XY plane: x and y columns and the
  // translation, dropping z. A turn of 180 degrees about y mirrors x, a tilt
  // about x shortens y, scale carries through.
  static Affine2 FromWorld(const Matrix4x4& m);
  // A rigid pose (rotation by `angle` radians, then translation).
  static Affine2 Rigid(Vector2 position, float angle);
  static Affine2 RigidInverse(Vector2 position, float angle);
};

// The rigid part of a projected transform: where a Box2D body sits. The
// angle follows the longer of the two projected axes so a transform that is
// flattened along one axis still has a well-defined heading.
struct Pose {
  Vector2 position;
  float angle = 0;  // radians
};
Pose PoseOf(const Affine2& m);

// Collider geometry in the collider's own local space (before the transform).
// One is kept and reused for every rebuild: the lists keep their storage, so
// a collider that deforms every frame (a breathing scale, a tilt) rebuilds
// without heap allocations once warm.
struct LocalGeometry {
  struct Circle {
    Vector2 center;
    float radius;
  };
  struct Segment {
    Vector2 a, b;
  };
  // Each convex, at most b2_maxPolygonVertices; only the first pieceCount
  // are in use.
  std::vector<std::vector<Vector2>> convexPieces;
  size_t pieceCount = 0;
  std::vector<Circle> circles;
  std::vector<Segment> segments;

  void Clear() {
    pieceCount = 0;
    circles.clear();
    segments.clear();
  }
  // A new, empty piece.
  std::vector<Vector2>& AddPiece() {
    if (pieceCount == convexPieces.size()) convexPieces.emplace_back();
    std::vector<Vector2>& piece = convexPieces[pieceCount++];
    piece.clear();
    return piece;
  }
};

struct BodyRecord;

struct ColliderRecord {
  Collider2D* collider = nullptr;
  size_t index = 0;       // slot in the world's collider list
  uint64_t objectId = 0;  // order of hits with equal distance
  uint64_t colliderId = 0;
  BodyRecord* attached = nullptr;    // the rigid body carrying the shapes, if any
  b2Body* ownBody = nullptr;         // a static body of its own otherwise
  std::vector<b2Fixture*> fixtures;  // one per convex piece, circle or segment
  Affine2 toBody;                    // collider local space to body space, as built
  int layer = 0;
  bool geometryDirty = true;
  bool attachDirty = true;
  b2Body* body() const;
};

struct BodyRecord {
  Rigidbody2D* rigidbody = nullptr;
  size_t index = 0;
  b2Body* body = nullptr;
  uint64_t version = 0;     // transform version last pushed or read back
  Quaternion rotation0;     // world rotation when the angle below was pushed
  float angle0 = 0;         // body angle at that moment
  Vector2 writtenPosition;  // last pose written to or read from the transform
  float writtenAngle = 0;
  std::vector<ColliderRecord*> colliders;
};

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

inline b2BodyType ToB2(Rigidbody2D::BodyType t) {
  switch (t) {
    case Rigidbody2D::BodyType::Kinematic:
      return b2_kinematicBody;
    case Rigidbody2D::BodyType::Static:
      return b2_staticBody;
    case Rigidbody2D::BodyType::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

inline bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The physics world of the engine running `c`'s scene, or null.
Physics2D* WorldOf(const Component& c);

}  // namespace engine::physics_detail
