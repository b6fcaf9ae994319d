// Test fixture for the tween tests: a headless engine with the tween engine
// installed, one scene, and a clock driven in fixed frames.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_engine.h"

namespace engine::testing_tween {

class TweenFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  Engine engine;
  TweenEngine& tweens = InstallTweens(engine);
  Scene* scene = engine.CreateScene("t");

  SceneObject* Make(std::string name = "obj") { return scene->CreateObject(std::move(name)); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kDt);
  }
  // Real time driven so far.
  double now() { return engine.timeState().unscaledTime; }
  // Ticks until the clock has reached `t` seconds (within a hair).
  void RunTo(double t) {
    while (now() < t - 1e-5) engine.Tick(kDt);
  }
};

// Unwrapped angle travelled by successive readings (each step < 180 degrees).
inline float Unwrap(float previous, float reading) {
  float d = std::fmod(reading - previous, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

}  // namespace engine::testing_tween
