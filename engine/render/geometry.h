// The renderer's geometry: 2D affine maps, triangle meshes tessellated from
// sprite shapes, and clipping of triangles against convex polygons (the way
// masks are drawn, identical on every back end).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace engine {

struct Shape;
struct Sprite;

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // (this * o).Apply(p) == this->Apply(o.Apply(p))
  Affine2 operator*(const Affine2& o) const;
  Affine2 Inverse() const;
  float determinant() const { return a * d - b * c; }
  // Average length of the mapped unit axes: how many output units one input unit spans.
  float scale() const;

  static Affine2 FromMatrix(const Matrix4x4& m);  // drops z
  static Affine2 Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2 Scaling(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine2 Rotation(float degrees);
};

struct MeshVertex {
  Vector2 position;
  Color color;
};

// A sprite's shapes as triangles, in sprite-local world units relative to
// the pivot, painted part by part. Text shapes are parts of their own; the
// renderer lays them out.
struct SpriteMesh {
  struct Part {
    bool text = false;
    int firstIndex = 0;
    int indexCount = 0;
    int shape = -1;      // index into the sprite's shapes, for text parts
    bool opaque = true;  // every colour fully opaque (drawn without blending)
  };
  std::vector<MeshVertex> vertices;
  std::vector<int> indices;
  std::vector<Part> parts;
  // Convex pieces covering the sprite's area, for masks (point lists, counter-clockwise).
  std::vector<std::vector<Vector2>> convexPieces;
};

// `pixelsPerUnit` chooses how finely curves are divided.
void TessellateSprite(const Sprite& sprite, SpriteMesh& out);
// Appends one shape's fill and outline; `offset` moves it (centre-relative to pivot-relative).
void TessellateShape(const Shape& shape, Vector2 offset, float pixelsPerUnit, SpriteMesh& out);

// Ear clipping of a simple polygon (either winding); appends index triples
// into `points`. False when the outline is degenerate.
bool Triangulate(const std::vector<Vector2>& points, std::vector<int>& indices);

// ---- clipping ----

struct ClipVertex {
  float x = 0, y = 0;
  float r = 1, g = 1, b = 1, a = 1;
  float u = 0, v = 0;
};

// A convex polygon with counter-clockwise points (in the space being clipped).
struct ConvexPolygon {
  static constexpr int kMaxPoints = 72;
  Vector2 points[kMaxPoints];
  int count = 0;
  void Add(Vector2 p) {
    if (count < kMaxPoints) points[count++] = p;
  }
  // Makes the winding counter-clockwise; false when the area is ~0.
  bool Normalize();
  bool Contains(Vector2 p) const;
};

// What a draw may cover: inside every polygon of `intersect`, inside one of
// `unionOf` (when not empty), outside every polygon of `exclude`.
struct ClipRegion {
  const ConvexPolygon* intersect = nullptr;
  int intersectCount = 0;
  const ConvexPolygon* unionOf = nullptr;
  int unionCount = 0;
  const ConvexPolygon* exclude = nullptr;
  int excludeCount = 0;
  bool empty() const { return intersectCount == 0 && unionCount == 0 && excludeCount == 0; }
  bool Contains(Vector2 p) const;
};

// Clips one triangle against a region and calls emit(first, count) for each
// resulting convex polygon (vertices in `scratch`). No heap allocation once
// `scratch` has grown to its working size.
class TriangleClipper {
 public:
  TriangleClipper();
  template <class Emit>
  void Clip(const ClipVertex tri[3], const ClipRegion& region, Emit&& emit) {
    Run(tri, region);
    for (size_t i = 0; i < outCount_; ++i) emit(&pool_[outFirst_[i]], outSize_[i]);
  }

 private:
  void Run(const ClipVertex tri[3], const ClipRegion& region);
  int PushPolygon(const ClipVertex* v, int n);
  // Splits polygon `src` by the half-plane of edge (p0, p1): the inside part
  // goes to `in`, the outside part to `out` (either may come back empty).
  void Split(int src, int srcCount, Vector2 p0, Vector2 p1, int& in, int& inCount, int& out, int& outCount);
  void Subtract(int poly, int count, const ConvexPolygon& hole, int& keepCount);

  std::vector<ClipVertex> pool_;
  std::vector<int> work_;      // (first, count) pairs
  std::vector<int> nextWork_;  // (first, count) pairs
  std::vector<int> outFirst_;
  std::vector<int> outSize_;
  size_t outCount_ = 0;
};

}  // namespace engine
