// Test-only: an engine drawing into a software surface of a given size, with
// one scene and a camera of orthographic size 1 on a black background.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine::testing {

class SoftwareRenderTest : public ::testing::Test {
 protected:
  SoftwareRenderTest(int surfaceWidth, int surfaceHeight, const char* sceneName, const char* cameraName = "Camera") {
    RenderOptions o;
    o.backend = RenderBackend::Software;
    o.width = surfaceWidth;
    o.height = surfaceHeight;
    o.logicalWidth = 0;
    o.logicalHeight = 0;
    renderer = &InstallRenderer(engine, o);
    scene = engine.CreateScene(sceneName);
    camera = scene->CreateObject(cameraName)->AddComponent<Camera>();
    camera->SetOrthographicSize(1);
    camera->SetBackgroundColor(Color::black());
  }

  // One frame at 60 Hz, read back into `pixels` (0xRRGGBBAA, top row first).
  void Frame() {
    engine.Tick(1.0f / 60);
    ASSERT_TRUE(renderer->ReadPixels(pixels, width, height));
  }

  Engine engine;
  Renderer* renderer = nullptr;
  Scene* scene = nullptr;
  Camera* camera = nullptr;
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
};

}  // namespace engine::testing
