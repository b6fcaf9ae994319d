/*
 * Turns an outline into counter-clockwise convex pieces with a bounded vertex count. The outline
 * is cleaned, checked for crossings and put into counter-clockwise order; a small convex one is
 * returned at once, and others are cut into triangles that are then merged. The order matters,
 * because the later sign tests on Cross assume counter-clockwise input without repeated points.
 * Pieces stay lists of indices until the end, so shared edges are matched exactly and not by
 * comparing coordinates.
 */
#include "engine/physics/convex_split.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Twice the signed area of triangle (o, a, b): > 0 when a->b turns left seen from o.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float DistanceSquared(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude(); }

// |cross| small against the lengths of the two edges: the corner is straight.
bool IsStraight(Vector2 prev, Vector2 cur, Vector2 next) {
  // Cross is the product of the edge lengths and the sine of the turn, so this limits the sine to
  // 1e-6 whatever the outline's size. A spike that doubles back on itself also has sine zero and
  // counts as straight.
  const float scale = (cur - prev).magnitude() * (next - cur).magnitude();
  return std::fabs(Cross(prev, cur, next)) <= 1e-6f * scale;
}

// Drops repeated points (also across the wrap) and straight corners.
std::vector<Vector2> Clean(const std::vector<Vector2>& outline) {
  std::vector<Vector2> pts;
  pts.reserve(outline.size());
  for (const Vector2& p : outline) {
    // One NaN or infinite coordinate discards the whole outline; the caller then returns no pieces
    // with ok still true.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
    // The limit is a squared length, so points within about 1e-7 of the last kept point are
    // dropped.
    if (pts.empty() || DistanceSquared(p, pts.back()) > 1e-14f) pts.push_back(p);
  }
  while (pts.size() > 1 && DistanceSquared(pts.front(), pts.back()) <= 1e-14f) pts.pop_back();
  bool changed = true;
  // Removing a corner gives its neighbours new edges, which can straighten one already passed, so
  // passes repeat until nothing changes.
  while (changed && pts.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < pts.size() && pts.size() >= 3;) {
      const size_t n = pts.size();
      if (IsStraight(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n])) {
        // i stays put because the next point slides into its place.
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      } else {
        ++i;
      }
    }
  }
  return pts;
}

bool SegmentsCross(Vector2 p1, Vector2 p2, Vector2 q1, Vector2 q2) {
  const float d1 = Cross(q1, q2, p1);
  const float d2 = Cross(q1, q2, p2);
  const float d3 = Cross(p1, p2, q1);
  const float d4 = Cross(p1, p2, q2);
  // A proper crossing: each segment has its ends strictly on opposite sides of the other.
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  auto onSegment = [](Vector2 a, Vector2 b, Vector2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
  };
  // A zero cross product puts the end on the other segment's line, so a bounding box test is
  // enough to tell whether it touches. Touching counts as crossing.
  return (d1 == 0 && onSegment(q1, q2, p1)) || (d2 == 0 && onSegment(q1, q2, p2)) ||
         (d3 == 0 && onSegment(p1, p2, q1)) || (d4 == 0 && onSegment(p1, p2, q2));
}

// Any two edges that are not neighbours touching or crossing.
bool IsSimple(const std::vector<Vector2>& pts) {
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    // Starting at i + 2 skips the next edge, which shares a point with edge i and would always
    // seem to touch.
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours across the wrap
      if (SegmentsCross(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n])) return false;
    }
  }
  return true;
}

bool InTriangleInclusive(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Needs a counter-clockwise triangle. Points on its border count as inside, so a vertex lying on
  // a would-be diagonal blocks that ear.
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

using Piece = std::vector<size_t>;  // indices into the cleaned outline, counter-clockwise

bool IsConvex(const std::vector<Vector2>& pts, const Piece& piece) {
  const size_t n = piece.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 prev = pts[piece[(i + n - 1) % n]];
    const Vector2 cur = pts[piece[i]];
    const Vector2 next = pts[piece[(i + 1) % n]];
    const float scale = (cur - prev).magnitude() * (next - cur).magnitude();
    // Slight right turns within rounding are accepted. Left turns alone prove convexity only for
    // an outline that goes round once, which holds for the simple outlines used here.
    if (Cross(prev, cur, next) < -1e-6f * scale) return false;
  }
  return true;
}

void DropStraightCorners(const std::vector<Vector2>& pts, Piece& piece) {
  for (size_t i = 0; i < piece.size() && piece.size() > 3;) {
    const size_t n = piece.size();
    if (IsStraight(pts[piece[(i + n - 1) % n]], pts[piece[i]], pts[piece[(i + 1) % n]])) {
      piece.erase(piece.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

// Joins p and q across an edge they share (p has u->v, q has v->u) when the
// union is convex and small enough.
bool TryMerge(const std::vector<Vector2>& pts, const Piece& p, const Piece& q, size_t maxVertices, Piece& out) {
  const size_t np = p.size();
  const size_t nq = q.size();
  for (size_t k = 0; k < np; ++k) {
    const size_t u = p[k];
    const size_t v = p[(k + 1) % np];
    for (size_t l = 0; l < nq; ++l) {
      // Both pieces run counter-clockwise, so they pass along a shared edge in opposite
      // directions.
      if (q[l] != v || q[(l + 1) % nq] != u) continue;
      Piece merged;
      // u and v occur in both pieces but are kept once. With p = {0, 1, 2} and q = {0, 2, 3}, the
      // shared edge is 2->0 in p, and the result is 0, 1, 2 from p and then 3 from q.
      merged.reserve(np + nq - 2);
      for (size_t i = 0; i < np; ++i) merged.push_back(p[(k + 1 + i) % np]);  // v ... u
      for (size_t i = 2; i < nq; ++i) merged.push_back(q[(l + i) % nq]);      // after u ... before v
      // A join can straighten the corners at u and v; dropping them before the size check keeps
      // them from using up the vertex limit.
      DropStraightCorners(pts, merged);
      if (merged.size() > maxVertices || !IsConvex(pts, merged)) return false;
      out = std::move(merged);
      return true;
    }
  }
  return false;
}

}  // namespace

float SignedArea(const std::vector<Vector2>& polygon) {
  // Summed in double because the products can be large and nearly cancel when the polygon lies far
  // from the origin. An empty polygon gives 0.
  double twice = 0;
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = polygon[i];
    const Vector2 b = polygon[(i + 1) % n];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return static_cast<float>(twice / 2);
}

ConvexSplit SplitIntoConvexPieces(const std::vector<Vector2>& outline, size_t maxVertices) {
  ConvexSplit result;
  if (maxVertices < 3) maxVertices = 3;
  std::vector<Vector2> pts = Clean(outline);
  if (pts.size() < 3) return result;
  if (!IsSimple(pts)) {
    result.ok = false;
    return result;
  }
  const float area = SignedArea(pts);
  // Without area there is no winding to correct and nothing to cut; ok stays true.
  if (std::fabs(area) <= 1e-12f) return result;
  if (area < 0) std::reverse(pts.begin(), pts.end());

  Piece whole(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) whole[i] = i;
  // A convex outline over the limit goes on to be cut as well, such as a 20-gon with a limit of 8.
  if (whole.size() <= maxVertices && IsConvex(pts, whole)) {
    result.pieces.push_back(pts);
    return result;
  }

  // Ear clipping: a convex corner whose triangle holds no reflex vertex.
  std::vector<Piece> pieces;
  Piece ring = whole;
  while (ring.size() > 3) {
    const size_t m = ring.size();
    bool clipped = false;
    for (size_t i = 0; i < m && !clipped; ++i) {
      const size_t ia = ring[(i + m - 1) % m];
      const size_t ib = ring[i];
      const size_t ic = ring[(i + 1) % m];
      const Vector2 a = pts[ia], b = pts[ib], c = pts[ic];
      // A reflex or straight corner cannot be an ear.
      if (Cross(a, b, c) <= 0) continue;
      bool blocked = false;
      for (size_t j = 0; j < m && !blocked; ++j) {
        const size_t idx = ring[j];
        if (idx == ia || idx == ib || idx == ic) continue;
        const Vector2 prev = pts[ring[(j + m - 1) % m]];
        const Vector2 next = pts[ring[(j + 1) % m]];
        // Corners are judged against their current neighbours in the ring, since a reflex corner
        // can become convex once an ear beside it is gone.
        if (Cross(prev, pts[idx], next) > 0) continue;  // only reflex corners can poke into an ear
        blocked = InTriangleInclusive(pts[idx], a, b, c);
      }
      if (blocked) continue;
      pieces.push_back({ia, ib, ic});
      // Only the ear's tip leaves the ring; ia and ic become neighbours along the new diagonal.
      // Setting clipped ends the scan before the outdated m is used again.
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) {
      result.ok = false;  // only reachable through rounding on nearly touching edges
      break;
    }
  }
  // After an early break the ring still has more than three corners, so it is left out and only
  // the ears already cut remain.
  if (ring.size() == 3 && Cross(pts[ring[0]], pts[ring[1]], pts[ring[2]]) > 0) pieces.push_back(ring);

  // Hertel-Mehlhorn: drop diagonals whose removal keeps the union convex.
  bool merged = true;
  // The search restarts after each merge because the grown piece may fit others. Each merge
  // removes one piece, so the loop ends.
  while (merged) {
    merged = false;
    for (size_t i = 0; i < pieces.size() && !merged; ++i) {
      for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        Piece joined;
        if (TryMerge(pts, pieces[i], pieces[j], maxVertices, joined)) {
          pieces[i] = std::move(joined);
          pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
      }
    }
  }

  result.pieces.reserve(pieces.size());
  for (const Piece& piece : pieces) {
    std::vector<Vector2> poly;
    poly.reserve(piece.size());
    for (size_t idx : piece) poly.push_back(pts[idx]);
    result.pieces.push_back(std::move(poly));
  }
  return result;
}

}  // namespace engine
