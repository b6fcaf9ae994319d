/*
 * Turns vector shapes into coloured triangles and cuts triangles against convex clip regions.
 * Tessellation builds an outline loop, places it, then appends fill, stroke and convex pieces to
 * one SpriteMesh, grouping index runs into parts by opacity. Clipping keeps its polygons in one
 * growing pool and passes them between stages as pairs of first index and count. Both halves lean
 * on counter-clockwise order, where the left of an edge is the inside, so clip polygons need
 * Normalize before use.
 */
#include "engine/render/geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite.h"

namespace engine {

// ---- Affine2 ----

Affine2 Affine2::operator*(const Affine2& o) const {
  // The product applies `o` first, then this. A point maps to (a x + c y + tx, b x + d y + ty), so
  // (a, b) and (c, d) are the images of the two axes.
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::Inverse() const {
  const float det = determinant();
  // A collapsed transform has no inverse; the all-zero result sends each point to the origin
  // instead of producing infinities.
  if (std::fabs(det) < 1e-20f) return {0, 0, 0, 0, 0, 0};
  const float id = 1.0f / det;
  Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
  // The inverse's translation is its linear part applied to the negated offset, so r.a to r.d must
  // be set first.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

float Affine2::scale() const {
  // Averages the lengths of the transformed axes: a scaling of (2, 4) gives 3, whatever the
  // rotation.
  const float sx = std::sqrt(a * a + b * b);
  const float sy = std::sqrt(c * c + d * d);
  return (sx + sy) * 0.5f;
}

Affine2 Affine2::FromMatrix(const Matrix4x4& m) {
  // The matrix is indexed column first, so m[3] is the translation; the z parts are dropped.
  return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[3][0], m.m[3][1]};
}

Affine2 Affine2::Rotation(float degrees) {
  const float r = degrees * kDeg2Rad;
  const float cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

// ---- tessellation ----

namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

float SignedArea(const std::vector<Vector2>& p) {
  float area = 0;
  // Shoelace sum over a loop whose closing edge is implied. Positive means counter-clockwise: the
  // unit square gives 1, or -1 when reversed.
  for (size_t i = 0, n = p.size(); i < n; ++i) area += Cross(p[i], p[(i + 1) % n]);
  return area * 0.5f;
}

Vector2 Normalized(Vector2 v) {
  const float m = v.magnitude();
  // A vector too short to have a direction becomes zero, which callers test for to spot repeated
  // points.
  return m > 1e-12f ? v / m : Vector2{};
}

// Segments for a full turn of radius `radiusPixels`, so the polygon strays
// at most half a pixel (of the 1080x1920 screen) from the true curve.
int CircleSegments(float radiusPixels, int minimum, int maximum) {
  constexpr float kTolerance = 0.5f;
  if (radiusPixels <= kTolerance) return minimum;
  // A chord spanning angle s strays r(1 - cos(s/2)) from its arc; solved for s at the tolerance.
  // For r = 100, s is about 0.2, and 2 pi / s = 31.4 rounds up to 32 segments.
  const float step = 2.0f * std::acos(1.0f - kTolerance / radiusPixels);
  const int n = step > 1e-6f ? static_cast<int>(std::ceil(2.0f * kPi / step)) : maximum;
  return std::clamp(n, minimum, maximum);
}

// The outline of a rect, rounded rect or ellipse, counter-clockwise, before
// rotation and translation.
void ShapeOutline(const Shape& s, float ppu, std::vector<Vector2>& out) {
  out.clear();
  const float hw = s.size.x * 0.5f, hh = s.size.y * 0.5f;
  switch (s.type) {
    case ShapeKind::Rect:
      out = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
      break;
    case ShapeKind::RoundedRect: {
      // A radius above half the shorter side would make the corners overlap, so it stops there and
      // the shape becomes a capsule or circle.
      const float r = std::clamp(s.radius, 0.0f, std::min(hw, hh));
      if (r <= 0) {
        out = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        break;
      }
      // A quarter of the full circle's segments, rounded up: 32 gives (32 + 3) / 4 = 8 per corner.
      const int seg = std::clamp((CircleSegments(r * ppu, 8, 64) + 3) / 4, 2, 16);
      const Vector2 centres[4] = {{hw - r, -hh + r}, {hw - r, hh - r}, {-hw + r, hh - r}, {-hw + r, -hh + r}};
      const float starts[4] = {-90, 0, 90, 180};
      for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= seg; ++i) {
          const float t = (starts[c] + 90.0f * static_cast<float>(i) / static_cast<float>(seg)) * kDeg2Rad;
          out.push_back(centres[c] + Vector2{std::cos(t), std::sin(t)} * r);
        }
      break;
    }
    case ShapeKind::Ellipse: {
      const int seg = CircleSegments(std::max(hw, hh) * ppu, 12, ConvexPolygon::kMaxPoints - 8);
      for (int i = 0; i < seg; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(seg);
        out.push_back({std::cos(t) * hw, std::sin(t) * hh});
      }
      break;
    }
    default:
      break;
  }
}

// Fills a convex loop with a zig-zag strip across it: thin fan triangles
// would make a software rasteriser walk far more empty pixels.
void AddConvexFill(const std::vector<Vector2>& loop, Color color, SpriteMesh& m) {
  const int n = static_cast<int>(loop.size());
  if (n < 3) return;
  const int base = static_cast<int>(m.vertices.size());
  for (const Vector2& p : loop) m.vertices.push_back({p, color});
  int a = 0, b = n - 1;
  // The ends close in by turns. Four points give (0, 1, 3), then (1, 2, 3); n points give n - 2
  // triangles, all wound like the loop.
  for (bool fromA = true; b - a >= 2; fromA = !fromA) {
    if (fromA) {
      m.indices.insert(m.indices.end(), {base + a, base + a + 1, base + b});
      ++a;
    } else {
      m.indices.insert(m.indices.end(), {base + a, base + b - 1, base + b});
      --b;
    }
  }
}

// A band of `width` along a polyline, mitred at the joints. `side` 0 centres
// the band on the line; 1 puts it on the left of the direction of travel.
void AddStroke(const std::vector<Vector2>& pts, float width, bool closed, float side, Color color, SpriteMesh& m) {
  const size_t n = pts.size();
  if (n < 2 || width <= 0) return;
  // The two sides add up to `width`: a centred band of 4 has 2 each way, a left-sided one 4 and 0.
  const float left = width * (side > 0 ? 1.0f : 0.5f);
  const float right = width - left;
  const int base = static_cast<int>(m.vertices.size());
  for (size_t i = 0; i < n; ++i) {
    const bool hasPrev = closed || i > 0;
    const bool hasNext = closed || i + 1 < n;
    const Vector2 p = pts[i];
    // Adding n before the modulo keeps the unsigned index from going below zero at the first
    // point.
    const Vector2 dPrev = hasPrev ? Normalized(p - pts[(i + n - 1) % n]) : Vector2{};
    const Vector2 dNext = hasNext ? Normalized(pts[(i + 1) % n] - p) : Vector2{};
    const Vector2 nPrev{-dPrev.y, dPrev.x}, nNext{-dNext.y, dNext.x};
    Vector2 miter;
    float scale = 1;
    if (hasPrev && hasNext) {
      miter = Normalized(nPrev + nNext);
      // On a hairpin turn the two normals cancel and leave no mitre direction, so the next
      // segment's normal stands in.
      if (miter.sqrMagnitude() < 1e-12f) miter = nNext;
      const float cosHalf = Vector2::Dot(miter, nNext);
      // The mitre is stretched so that the band keeps its width past the joint: a right-angle turn
      // has cosHalf 0.707 and scale 1.41.
      scale = cosHalf > 0.25f ? 1.0f / cosHalf : 4.0f;  // miter limit 4
    } else {
      miter = hasNext ? nNext : nPrev;
    }
    // Point i owns vertices base + 2i on the left and base + 2i + 1 on the right; the quads below
    // depend on this pairing.
    m.vertices.push_back({p + miter * (left * scale), color});
    m.vertices.push_back({p - miter * (right * scale), color});
  }
  const size_t segs = closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) {
    // The modulo joins the last point back to the first when the line is closed.
    const int a = base + static_cast<int>(2 * i), b = base + static_cast<int>(2 * ((i + 1) % n));
    m.indices.insert(m.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
  }
}

void AddConvex(const std::vector<Vector2>& loop, std::vector<std::vector<Vector2>>& pieces) {
  if (loop.size() >= 3) pieces.push_back(loop);
}

}  // namespace

// Ear clipping: cuts off one convex corner holding no other vertex at a time until a triangle is
// left. Indices are appended, not cleared, and some may already be there when it returns false, so
// use them only on success.
bool Triangulate(const std::vector<Vector2>& points, std::vector<int>& indices) {
  const int n = static_cast<int>(points.size());
  if (n < 3) return false;
  const float area = SignedArea(points);
  if (std::fabs(area) < 1e-12f) return false;
  std::vector<int> v(static_cast<size_t>(n));
  // Works on a list of indices in counter-clockwise order, so the corner tests need one sign while
  // the output still refers to the caller's points.
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = area > 0 ? i : n - 1 - i;  // counter-clockwise
  auto P = [&](int i) { return points[static_cast<size_t>(v[static_cast<size_t>(i)])]; };
  int count = n;
  // Bounds the search: a self-crossing outline may have no ear left, and the loop would otherwise
  // never end.
  int guard = 2 * n * n;
  int i = 0;
  while (count > 3 && guard-- > 0) {
    const int i0 = (i + count - 1) % count, i1 = i % count, i2 = (i + 1) % count;
    const Vector2 a = P(i0), b = P(i1), c = P(i2);
    // Only a strictly left turn can be an ear; reflex and straight corners are passed over.
    bool ear = Cross(b - a, c - b) > 1e-12f;
    for (int j = 0; ear && j < count; ++j) {
      if (j == i0 || j == i1 || j == i2) continue;
      const Vector2 p = P(j);
      // A vertex on the triangle's edge blocks the ear just as one inside it does.
      if (Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0) ear = false;
    }
    if (ear) {
      indices.insert(indices.end(),
                     {v[static_cast<size_t>(i0)], v[static_cast<size_t>(i1)], v[static_cast<size_t>(i2)]});
      v.erase(v.begin() + i1);
      --count;
      i = i1;  // the neighbour takes this slot
    } else {
      ++i;
    }
  }
  if (count == 3) indices.insert(indices.end(), {v[0], v[1], v[2]});
  return count == 3;
}

// Appends to the mesh, so several shapes can share one. Text produces no geometry here.
void TessellateShape(const Shape& s, Vector2 offset, float ppu, SpriteMesh& m) {
  std::vector<Vector2> loop;
  const int firstIndex = static_cast<int>(m.indices.size());
  auto place = [&](std::vector<Vector2>& pts, bool rotate) {
    // Rotation comes first, about the shape's own centre, and then the move. Polygons and
    // polylines pass false, so their rotation field has no effect.
    const Affine2 xf = Affine2::Translation(s.center + offset) * (rotate ? Affine2::Rotation(s.rotation) : Affine2{});
    for (Vector2& p : pts) p = xf.Apply(p);
  };
  switch (s.type) {
    case ShapeKind::Rect:
    case ShapeKind::RoundedRect:
    case ShapeKind::Ellipse: {
      ShapeOutline(s, ppu, loop);
      place(loop, true);
      AddConvex(loop, m.convexPieces);
      AddConvexFill(loop, s.color, m);
      if (s.outline.width > 0) {
        // The stroke grows inwards, so a width beyond half the shorter side would cross the
        // middle.
        const float w = std::min(s.outline.width, std::min(s.size.x, s.size.y) * 0.5f);
        AddStroke(loop, w, true, 1, s.outline.color, m);  // left of a counter-clockwise loop is inside
      }
      break;
    }
    case ShapeKind::Polygon: {
      loop.assign(s.points.begin(), s.points.end());
      place(loop, false);
      std::vector<int> tri;
      if (Triangulate(loop, tri)) {
        const int base = static_cast<int>(m.vertices.size());
        for (const Vector2& p : loop) m.vertices.push_back({p, s.color});
        // Triangulate counts from the start of the loop, so its indices are shifted by the
        // vertices already in the mesh.
        for (int idx : tri) m.indices.push_back(base + idx);
        for (size_t t = 0; t + 2 < tri.size(); t += 3)
          m.convexPieces.push_back({loop[static_cast<size_t>(tri[t])], loop[static_cast<size_t>(tri[t + 1])],
                                    loop[static_cast<size_t>(tri[t + 2])]});
      }
      if (s.outline.width > 0) {
        // Authored points may run clockwise; reversing them puts the stroke's left side inside.
        // This has to follow the fill, whose indices refer to the unreversed loop.
        if (SignedArea(loop) < 0) std::reverse(loop.begin(), loop.end());
        AddStroke(loop, s.outline.width, true, 1, s.outline.color, m);
      }
      break;
    }
    case ShapeKind::Polyline: {
      loop.assign(s.points.begin(), s.points.end());
      place(loop, false);
      AddStroke(loop, s.width, s.closed, 0, s.color, m);
      const size_t segs = s.closed ? loop.size() : loop.size() - 1;
      // The size test guards the empty loop, for which size() - 1 wraps to a huge unsigned count.
      for (size_t i = 0; i < segs && loop.size() >= 2; ++i) {
        const Vector2 a = loop[i], b = loop[(i + 1) % loop.size()];
        const Vector2 d = Normalized(b - a);
        const Vector2 nrm = Vector2{-d.y, d.x} * (s.width * 0.5f);
        // One plain rectangle per segment, without the mitres of the drawn band; zero-length
        // segments give none.
        if (d.sqrMagnitude() > 0) m.convexPieces.push_back({a - nrm, b - nrm, b + nrm, a + nrm});
      }
      break;
    }
    case ShapeKind::Text:
      break;
  }
  const int count = static_cast<int>(m.indices.size()) - firstIndex;
  if (s.type == ShapeKind::Text) return;
  // Runs of shapes share a part while they agree on opacity, so opaque art
  // is never drawn through the blending path because of a translucent neighbour.
  const bool opaque = s.color.a >= 1 && (s.outline.width <= 0 || s.outline.color.a >= 1);
  // Extending the last part is valid because this shape's indices directly follow that part's. A
  // text part in between ends the run, which preserves drawing order.
  if (!m.parts.empty() && !m.parts.back().text && m.parts.back().opaque == opaque) {
    m.parts.back().indexCount += count;
  } else if (count > 0) {
    m.parts.push_back({false, firstIndex, count, -1, opaque});
  }
}

void TessellateSprite(const Sprite& sprite, SpriteMesh& out) {
  // Clears anything left from an earlier sprite. With pivot (0, 0) and size (2, 4), the offset
  // below is (1, 2), which brings the bottom-left corner to the origin.
  out = SpriteMesh{};
  // Shape coordinates are centre-relative; meshes are pivot-relative.
  const Vector2 offset{(0.5f - sprite.pivot.x) * sprite.size.x, (0.5f - sprite.pivot.y) * sprite.size.y};
  for (size_t i = 0; i < sprite.shapes.size(); ++i) {
    const Shape& s = sprite.shapes[i];
    if (s.type == ShapeKind::Text) {
      // Text gets a part with no triangles that holds the shape's index, keeping its place in the
      // drawing order.
      out.parts.push_back({true, 0, 0, static_cast<int>(i), true});
    } else {
      TessellateShape(s, offset, sprite.pixelsPerUnit, out);
    }
  }
}

// ---- clipping ----

bool ConvexPolygon::Normalize() {
  float area = 0;
  for (int i = 0; i < count; ++i) area += Cross(points[i], points[(i + 1) % count]);
  // Polygons with almost no area are refused: they have no reliable winding and no usable inside.
  if (std::fabs(area) < 1e-9f) return false;
  if (area < 0) std::reverse(points, points + count);
  return true;
}

bool ConvexPolygon::Contains(Vector2 p) const {
  if (count < 3) return false;
  for (int i = 0; i < count; ++i)
    if (Cross(points[(i + 1) % count] - points[i], p - points[i]) < 0) return false;
  return true;
}

// A point must be in all intersect polygons, in at least one union member if there are any, and in
// no excluded one. A point on an excluded polygon's edge counts as excluded.
bool ClipRegion::Contains(Vector2 p) const {
  for (int i = 0; i < intersectCount; ++i)
    if (!intersect[i].Contains(p)) return false;
  if (unionCount > 0) {
    bool any = false;
    for (int i = 0; i < unionCount && !any; ++i) any = unionOf[i].Contains(p);
    if (!any) return false;
  }
  for (int i = 0; i < excludeCount; ++i)
    if (exclude[i].Contains(p)) return false;
  return true;
}

TriangleClipper::TriangleClipper() {
  // Reserved once and kept, since clear() in Run does not release capacity and later triangles
  // reuse it.
  pool_.reserve(4096);
  work_.reserve(256);
  nextWork_.reserve(256);
  outFirst_.reserve(128);
  outSize_.reserve(128);
}

// Returns an index rather than a pointer, because the pool may move when it grows.
int TriangleClipper::PushPolygon(const ClipVertex* v, int n) {
  const int first = static_cast<int>(pool_.size());
  pool_.insert(pool_.end(), v, v + n);
  return first;
}

namespace {
ClipVertex LerpVertex(const ClipVertex& p, const ClipVertex& q, float t) {
  // Colour and texture coordinates are blended along with the position, so a cut leaves the
  // shading unchanged.
  return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t,
          p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t, p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t};
}
}  // namespace

// Cuts a convex polygon by the infinite line through p0 and p1: `in` is the part to the left,
// `out` the part to the right. The source stays in the pool and both results are appended behind
// it.
void TriangleClipper::Split(int src, int srcCount, Vector2 p0, Vector2 p1, int& in, int& inCount, int& out,
                            int& outCount) {
  const Vector2 e = p1 - p0;
  // Two passes (inside, then outside) so each result is contiguous in the pool.
  for (int pass = 0; pass < 2; ++pass) {
    const int first = static_cast<int>(pool_.size());
    const float sign = pass == 0 ? 1.0f : -1.0f;
    for (int i = 0; i < srcCount; ++i) {
      // Copied, not referenced: the push_back calls below may reallocate the pool.
      const ClipVertex a = pool_[static_cast<size_t>(src + i)];
      const ClipVertex b = pool_[static_cast<size_t>(src + (i + 1) % srcCount)];
      const float da = sign * Cross(e, Vector2{a.x, a.y} - p0);
      const float db = sign * Cross(e, Vector2{b.x, b.y} - p0);
      // A vertex exactly on the line passes in both passes, so both parts keep it.
      if (da >= 0) pool_.push_back(a);
      if ((da >= 0) != (db >= 0)) {
        // From the same endpoint whichever way the edge runs, so the two
        // triangles sharing an edge get the very same cut point (no seams).
        const bool swap = b.x < a.x || (b.x == a.x && b.y < a.y);
        // The signed distances give the cut's position: da = 3 and db = -1 put it 3/4 of the way
        // from a to b, or 1/4 from b when swapped.
        pool_.push_back(swap ? LerpVertex(b, a, db / (db - da)) : LerpVertex(a, b, da / (da - db)));
      }
    }
    const int count = static_cast<int>(pool_.size()) - first;
    if (pass == 0) {
      in = first;
      // Fewer than three points means the polygon merely touches the line from the other side;
      // that part is dropped.
      inCount = count >= 3 ? count : 0;
    } else {
      out = first;
      outCount = count >= 3 ? count : 0;
    }
  }
}

// Appends what is left of the polygon outside the hole to nextWork_, as convex pieces, and adds
// their number to keepCount. The caller clears nextWork_ beforehand.
void TriangleClipper::Subtract(int poly, int count, const ConvexPolygon& hole, int& keepCount) {
  // Quick reject on bounding boxes: the polygon stays whole.
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (int i = 0; i < count; ++i) {
    const ClipVertex& v = pool_[static_cast<size_t>(poly + i)];
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
  }
  float hMinX = 1e30f, hMinY = 1e30f, hMaxX = -1e30f, hMaxY = -1e30f;
  for (int i = 0; i < hole.count; ++i) {
    const Vector2 p = hole.points[i];
    hMinX = std::min(hMinX, p.x), hMaxX = std::max(hMaxX, p.x), hMinY = std::min(hMinY, p.y),
    hMaxY = std::max(hMaxY, p.y);
  }
  // Boxes that merely touch count as apart, which spares needless cuts.
  if (hole.count < 3 || maxX <= hMinX || minX >= hMaxX || maxY <= hMinY || minY >= hMaxY) {
    nextWork_.push_back(poly);
    nextWork_.push_back(count);
    ++keepCount;
    return;
  }
  int cur = poly, curCount = count;
  for (int i = 0; i < hole.count && curCount > 0; ++i) {
    int in = 0, inCount = 0, out = 0, outCount = 0;
    // Each hole edge peels off the part beyond it, and the rest goes on to the next edge. The
    // pieces therefore do not overlap, and what remains after the last edge lies in the hole and
    // is discarded.
    Split(cur, curCount, hole.points[i], hole.points[(i + 1) % hole.count], in, inCount, out, outCount);
    if (outCount > 0) {
      nextWork_.push_back(out);
      nextWork_.push_back(outCount);
      ++keepCount;
    }
    cur = in, curCount = inCount;
  }
}

// Narrows the triangle by the intersect polygons, splits it among the union members, then cuts out
// the excluded ones. The result is a set of convex polygons listed in outFirst_ and outSize_,
// valid until the next Run clears the pool.
void TriangleClipper::Run(const ClipVertex tri[3], const ClipRegion& region) {
  pool_.clear();
  work_.clear();
  nextWork_.clear();
  outFirst_.clear();
  outSize_.clear();
  outCount_ = 0;

  int cur = PushPolygon(tri, 3), curCount = 3;
  for (int k = 0; k < region.intersectCount && curCount > 0; ++k) {
    const ConvexPolygon& c = region.intersect[k];
    for (int i = 0; i < c.count && curCount > 0; ++i) {
      int in = 0, inCount = 0, out = 0, outCount = 0;
      Split(cur, curCount, c.points[i], c.points[(i + 1) % c.count], in, inCount, out, outCount);
      // The outside part is simply forgotten; its vertices stay unused in the pool.
      cur = in, curCount = inCount;
    }
  }
  // Nothing survived; outCount_ is already 0 from the reset above.
  if (curCount == 0) return;

  if (region.unionCount > 0) {
    // Piece i: inside union member i and outside members 0..i-1, so overlapping
    // members never paint the same pixel twice.
    for (int k = 0; k < region.unionCount; ++k) {
      const ConvexPolygon& c = region.unionOf[k];
      // Each member starts again from the same clipped polygon, which is possible because Split
      // leaves its source intact.
      int p = cur, pCount = curCount;
      for (int i = 0; i < c.count && pCount > 0; ++i) {
        int in = 0, inCount = 0, out = 0, outCount = 0;
        Split(p, pCount, c.points[i], c.points[(i + 1) % c.count], in, inCount, out, outCount);
        p = in, pCount = inCount;
      }
      if (pCount == 0) continue;
      nextWork_.clear();
      nextWork_.push_back(p);
      nextWork_.push_back(pCount);
      for (int j = 0; j < k && !nextWork_.empty(); ++j) {
        // The two lists trade places: pieces left by the previous member become the input, and
        // Subtract fills the emptied one.
        work_.swap(nextWork_);
        nextWork_.clear();
        int kept = 0;
        for (size_t w = 0; w < work_.size(); w += 2) Subtract(work_[w], work_[w + 1], region.unionOf[j], kept);
      }
      // The lists are flat pairs of first index and count, hence the step of 2.
      for (size_t w = 0; w < nextWork_.size(); w += 2) {
        outFirst_.push_back(nextWork_[w]);
        outSize_.push_back(nextWork_[w + 1]);
      }
    }
    work_.clear();
    for (size_t i = 0; i < outFirst_.size(); ++i) {
      // The output lists only held the union's pieces for a while; they move to work_, where the
      // exclude stage reads from either branch.
      work_.push_back(outFirst_[i]);
      work_.push_back(outSize_[i]);
    }
    outFirst_.clear();
    outSize_.clear();
  } else {
    work_.push_back(cur);
    work_.push_back(curCount);
  }

  for (int k = 0; k < region.excludeCount && !work_.empty(); ++k) {
    nextWork_.clear();
    int kept = 0;
    for (size_t w = 0; w < work_.size(); w += 2) Subtract(work_[w], work_[w + 1], region.exclude[k], kept);
    // Swapped back so that work_ holds the current pieces after each hole; an emptied list ends
    // the loop early.
    work_.swap(nextWork_);
  }
  for (size_t w = 0; w < work_.size(); w += 2) {
    outFirst_.push_back(work_[w]);
    outSize_.push_back(work_[w + 1]);
  }
  outCount_ = outFirst_.size();
}

}  // namespace engine
