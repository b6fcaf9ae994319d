/*
 * Checks clipping, triangulation, affine maps and sprite validation against values worked out by
 * hand. The clipping and triangulation tests mostly compare summed areas rather than vertex lists,
 * so the way a region is cut into pieces may change freely, while a gap or a doubly covered patch
 * on its own shifts the total.
 */
#include "engine/render/geometry.h"

#include <gtest/gtest.h>

#include "engine/render/sprite.h"

namespace engine {
namespace {

// The corners run counter-clockwise as long as x0 < x1 and y0 < y1, which is the winding
// ConvexPolygon requires.
ConvexPolygon Square(float x0, float y0, float x1, float y1) {
  ConvexPolygon p;
  p.Add({x0, y0});
  p.Add({x1, y0});
  p.Add({x1, y1});
  p.Add({x0, y1});
  return p;
}

// Shoelace formula: the index wraps so that the last vertex pairs with the first, and fabs makes
// the result independent of winding. Fewer than three vertices give 0.
float Area(const ClipVertex* v, int n) {
  float a = 0;
  for (int i = 0; i < n; ++i) a += v[i].x * v[(i + 1) % n].y - v[(i + 1) % n].x * v[i].y;
  return std::fabs(a) * 0.5f;
}

struct ClipCase {
  const char* name;
  std::vector<ConvexPolygon> intersect, unionOf, exclude;
  float area;  // of the 10x10 right triangle (0,0) (10,0) (0,10), area 50
};

// The hypotenuse is x + y = 10, so squares reaching (5,5) or (6,4) just touch it and lose no area.
// The union covers 6 by 4, hence 24, and excluding the same pair leaves 50 - 24 = 26.
TEST(TriangleClipper, KeepsExactlyTheRegion) {
  const ClipVertex tri[3] = {{0, 0}, {10, 0}, {0, 10}};
  const std::vector<ClipCase> cases = {
      {"no region", {}, {}, {}, 50},
      {"inside a square", {Square(0, 0, 5, 5)}, {}, {}, 25},
      {"inside two squares", {Square(0, 0, 5, 5), Square(2, 0, 10, 10)}, {}, {}, 15},
      {"outside everything", {Square(20, 20, 30, 30)}, {}, {}, 0},
      {"union of overlapping squares counts once", {}, {Square(0, 0, 4, 4), Square(2, 0, 6, 4)}, {}, 24},
      {"excluding a square", {}, {}, {Square(0, 0, 5, 5)}, 25},
      {"excluding a far square", {}, {}, {Square(20, 20, 30, 30)}, 50},
      {"excluding two overlapping squares", {}, {}, {Square(0, 0, 4, 4), Square(2, 0, 6, 4)}, 26},
      {"inside a square but outside another", {Square(0, 0, 5, 5)}, {}, {Square(0, 0, 2, 5)}, 15},
  };
  TriangleClipper clipper;
  for (const ClipCase& c : cases) {
    ClipRegion r;
    r.intersect = c.intersect.data();
    r.intersectCount = static_cast<int>(c.intersect.size());
    r.unionOf = c.unionOf.data();
    r.unionCount = static_cast<int>(c.unionOf.size());
    r.exclude = c.exclude.data();
    r.excludeCount = static_cast<int>(c.exclude.size());
    float area = 0;
    clipper.Clip(tri, r, [&](const ClipVertex* v, int n) { area += Area(v, n); });
    EXPECT_NEAR(area, c.area, 1e-3f) << c.name;
  }
}

TEST(TriangleClipper, InterpolatesColourAndTextureCoordinates) {
  const ClipVertex tri[3] = {{0, 0, 0, 0, 0, 1, 0, 0}, {10, 0, 1, 0, 0, 1, 1, 0}, {0, 10, 0, 0, 0, 1, 0, 1}};
  const ConvexPolygon half = Square(0, 0, 5, 10);
  ClipRegion r;
  r.intersect = &half;
  r.intersectCount = 1;
  TriangleClipper clipper;
  bool sawCut = false;
  // The cut at x = 5 adds a vertex halfway along the bottom edge, where red and u both run from 0
  // to 1, hence 0.5. Without sawCut the test would pass when no such vertex is emitted.
  clipper.Clip(tri, r, [&](const ClipVertex* v, int n) {
    for (int i = 0; i < n; ++i)
      if (std::fabs(v[i].x - 5) < 1e-4f && std::fabs(v[i].y) < 1e-4f) {
        EXPECT_NEAR(v[i].r, 0.5f, 1e-4f);
        EXPECT_NEAR(v[i].u, 0.5f, 1e-4f);
        sawCut = true;
      }
  });
  EXPECT_TRUE(sawCut);
}

TEST(Triangulate, HandlesConcaveOutlinesOfEitherWinding) {
  // An L shape: area 3.
  std::vector<Vector2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  // Six points make 6 - 2 = 4 triangles, or 12 indices; the second pass runs on the reversed
  // outline.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<int> idx;
    ASSERT_TRUE(Triangulate(l, idx));
    ASSERT_EQ(idx.size(), 12u);
    float area = 0;
    for (size_t t = 0; t < idx.size(); t += 3) {
      const Vector2 a = l[static_cast<size_t>(idx[t])], b = l[static_cast<size_t>(idx[t + 1])],
                    c = l[static_cast<size_t>(idx[t + 2])];
      // Taking fabs per triangle stops overlapping ones of opposite winding from cancelling out.
      area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    EXPECT_NEAR(area, 3, 1e-4f);
    std::reverse(l.begin(), l.end());
  }
  std::vector<int> idx;
  EXPECT_FALSE(Triangulate({{0, 0}, {1, 1}, {2, 2}}, idx));  // no area
}

TEST(Affine2, ComposesAndInverts) {
  const Affine2 m = Affine2::Translation({3, -2}) * Affine2::Rotation(30) * Affine2::Scaling({2, 0.5f});
  const Vector2 p{1.25f, -4};
  const Vector2 q = m.Apply(p);
  const Vector2 back = m.Inverse().Apply(q);
  EXPECT_NEAR(back.x, p.x, 1e-4f);
  EXPECT_NEAR(back.y, p.y, 1e-4f);
  const Vector2 r = Affine2::Rotation(90).Apply({1, 0});
  EXPECT_NEAR(r.x, 0, 1e-6f);
  EXPECT_NEAR(r.y, 1, 1e-6f);
}

TEST(SpriteValidation, ReportsUnusableSprites) {
  Sprite ok;
  ok.name = "ok";
  EXPECT_TRUE(ValidateSprite(ok).empty());
  Sprite bad;
  Shape poly;
  poly.type = ShapeKind::Polygon;
  poly.points = {{0, 0}, {1, 0}};
  Shape text;
  text.type = ShapeKind::Text;
  text.font = "Comic";
  bad.shapes = {poly, text};
  bad.size = {0, 1};
  const auto problems = ValidateSprite(bad);
  // ASSERT ends the test here, before the indexing below could run past a shorter list. Problems
  // come in the order name, size, then shapes by index.
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_EQ(problems[0], "sprite has no name");
  EXPECT_NE(problems[1].find("size must be positive"), std::string::npos);
  EXPECT_NE(problems[2].find("shapes[0]: a polygon needs at least 3 points"), std::string::npos);
  EXPECT_NE(problems[3].find("unknown font \"Comic\""), std::string::npos);
}

}  // namespace
}  // namespace engine
