/*
 * Checks that a child's world position and rotation are composed through its parent, and that
 * setting a world position moves the child without touching its local rotation.
 */
#include "engine/scene/transform.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace engine {
namespace {

TEST(TransformTest, WorldFollowsParentsAndSetPositionIsInverse) {
  Engine e;
  Scene* s = e.CreateScene("t");
  SceneObject* parent = s->CreateObject("P");
  SceneObject* child = parent->CreateChild("C");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalScale({2, 2, 1});
  parent->transform().SetLocalEulerAngles({0, 0, 90});
  child->transform().SetLocalPosition({1, 0, 0});
  // The parent scales, then rotates, then translates: (1, 0, 0) becomes (2, 0, 0), turns to (0, 2,
  // 0) and lands at (10, 2, 0).
  Vector3 w = child->transform().position();
  EXPECT_NEAR(w.x, 10, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  uint64_t before = child->transform().version();
  child->transform().SetPosition({0, 0, 0});
  EXPECT_NE(child->transform().version(), before);
  Vector3 back = child->transform().position();
  EXPECT_NEAR(back.x, 0, 1e-5);
  EXPECT_NEAR(back.y, 0, 1e-5);
  EXPECT_NEAR(child->transform().localEulerAngles().z, 0, 1e-3);
  EXPECT_NEAR(child->transform().eulerAngles().z, 90, 1e-3);
}

}  // namespace
}  // namespace engine
