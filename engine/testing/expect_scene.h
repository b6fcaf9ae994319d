// A scene loaded from JSON into a test world, with every loader error
// reported as a test failure (header-only: the test programs link GoogleTest).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/testing/world.h"

namespace engine::testing {

inline Scene* LoadSceneExpectingNoErrors(World& world, std::string_view json) {
  std::vector<std::string> errors;
  Scene* scene = world.LoadScene(json, &errors);
  for (const auto& e : errors) ADD_FAILURE() << e;
  return scene;
}

}  // namespace engine::testing
