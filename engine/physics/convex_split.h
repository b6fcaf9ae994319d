// Splits a simple polygon outline into convex pieces small enough for Box2D.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/math.h"

namespace engine {

struct ConvexSplit {
  // Counter-clockwise convex pieces, each with 3..maxVertices vertices.
  std::vector<std::vector<Vector2>> pieces;
  // False when the outline is not a simple polygon (it crosses itself) and
  // could not be split completely; `pieces` then holds what was found.
  bool ok = true;
};

// The outline may run either way round and may be concave. Repeated and
// collinear points are dropped; an outline enclosing (near) zero area gives no
// pieces. Ear clipping, then neighbouring triangles are merged back while the
// union stays convex (Hertel-Mehlhorn), so a convex outline stays one piece.
ConvexSplit SplitIntoConvexPieces(const std::vector<Vector2>& outline, size_t maxVertices = 8);

// Signed area (positive when counter-clockwise).
float SignedArea(const std::vector<Vector2>& polygon);

}  // namespace engine
