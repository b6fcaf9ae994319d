/*
 * Runs a table of outlines through the splitter and checks each result without relying on how it
 * was cut. Pieces must be convex, within the vertex limit and centred inside the outline, and
 * their areas must add up to a value worked out by hand. Convexity and containment have their own
 * helpers here, while area uses the library's SignedArea.
 */
#include "engine/physics/convex_split.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

bool IsConvexCcw(const std::vector<Vector2>& p) {
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
    if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) < -1e-5f) return false;
  }
  // Positive area also rules out a piece with no extent, which would pass the turn test.
  return SignedArea(p) > 0;
}

// Even-odd test against the outline.
bool Inside(const std::vector<Vector2>& poly, Vector2 q) {
  bool in = false;
  // j trails i by one and starts at the last point, so the closing edge is included.
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vector2 a = poly[i], b = poly[j];
    // The edge must have its ends on different sides of q's height, which also keeps the divisor
    // from being zero.
    if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

std::vector<Vector2> RegularPolygon(int n, float r) {
  std::vector<Vector2> p;
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

std::vector<Vector2> Star(int points, float outer, float inner) {
  std::vector<Vector2> p;
  for (int i = 0; i < points * 2; ++i) {
    const float a = kPi * static_cast<float>(i) / static_cast<float>(points);
    const float r = i % 2 == 0 ? outer : inner;
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

struct SplitCase {
  std::string name;
  std::vector<Vector2> outline;
  float area;        // expected total area of the pieces
  size_t maxPieces;  // merging must keep the count down
  bool ok;
};
// GoogleTest finds this by name lookup and prints the case name on failure instead of raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class ConvexSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ConvexSplitTest, PiecesAreConvexSmallAndCoverTheOutline) {
  const SplitCase& c = GetParam();
  const ConvexSplit split = SplitIntoConvexPieces(c.outline, 8);
  EXPECT_EQ(split.ok, c.ok);
  EXPECT_LE(split.pieces.size(), c.maxPieces);
  float total = 0;
  for (const auto& piece : split.pieces) {
    EXPECT_GE(piece.size(), 3u);
    EXPECT_LE(piece.size(), 8u);
    EXPECT_TRUE(IsConvexCcw(piece));
    total += SignedArea(piece);
    // Every piece lies inside the outline: its centroid does.
    Vector2 centroid;
    // The average of a convex piece's corners always lies within that piece.
    for (const Vector2& v : piece) centroid += v;
    centroid = centroid / static_cast<float>(piece.size());
    EXPECT_TRUE(Inside(c.outline, centroid)) << "piece centroid " << centroid.x << "," << centroid.y;
  }
  // Gaps would lower the total and overlaps would raise it. Outlines expecting no pieces skip the
  // loop and must total 0.
  EXPECT_NEAR(total, c.area, 1e-3f * (1 + c.area));
}

// The notch removes a triangle of base 1 and height 1.5, hence 6 - 0.75. Cutting the 20-gon into k
// pieces repeats two corners per cut, so 20 + 2(k - 1) <= 8k, which makes 3 pieces the fewest
// possible.
INSTANTIATE_TEST_SUITE_P(
    Outlines, ConvexSplitTest,
    ::testing::Values(
        SplitCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1, true},
        SplitCase{"ClockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1, true},
        SplitCase{"RepeatsAndStraightCorners", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1, 1, true},
        SplitCase{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3, 2, true},
        SplitCase{"Notch", {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {1.5f, 0.5f}, {1, 2}, {0, 2}}, 6 - 0.75f, 3, true},
        SplitCase{"FivePointStar", Star(5, 2, 0.8f), 5 * 2 * 0.8f * std::sin(kPi / 5), 6, true},
        SplitCase{"TwentyGonNeedsSeveralPieces", RegularPolygon(20, 1), 10 * std::sin(2 * kPi / 20), 3, true},
        SplitCase{"CollinearLine", {{0, 0}, {1, 0}, {2, 0}}, 0, 0, true},
        SplitCase{"BowtieCrossesItself", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 0, 0, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine
