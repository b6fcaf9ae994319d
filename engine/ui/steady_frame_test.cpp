// Drawing a steady frame allocates nothing: meshes, glyphs, layouts and the
// draw lists are all kept from earlier frames. Counts C++ heap allocations
// (operator new) in this test program while the renderer draws.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/testing/alloc_counter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Puts sprites, tiling, masks, rich text, a trail, particles and a masked canvas in one scene, so
// each of these drawing paths is inside the counted frames.
TEST(SteadyFrame, DrawingAllocatesNothing) {
  if (!testing::kCountsAllocations) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  Engine engine;
  RenderOptions o;
  o.backend = RenderBackend::Software;
  Renderer& renderer = InstallRenderer(engine, o);
  Scene* scene = engine.CreateScene("steady");
  scene->CreateObject("cam")->AddComponent<Camera>();
  auto disc = MakeEllipseSprite("disc", {0.5f, 0.5f}, {1, 0, 0, 1});
  for (int i = 0; i < 50; ++i) {
    SceneObject* s = scene->CreateObject("s");
    // A grid of 10 columns and 5 rows: i = 37 lands at x = 7 - 5 = 2, y = 3 - 2 = 1.
    s->transform().SetPosition({static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 2, 0});
    auto* r = s->AddComponent<SpriteRenderer>();
    r->SetSprite(disc);
    r->SetSortingOrder(i % 3);
    // Masked and unmasked sprites are mixed: i = 0, 7, 14 up to 49 makes eight masked ones out of
    // fifty.
    if (i % 7 == 0) r->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
  }
  scene->CreateObject("mask")->AddComponent<SpriteMask>()->SetSprite(MakeRectSprite("m", {4, 4}, Color::white()));
  auto* tiled = scene->CreateObject("tiled")->AddComponent<SpriteRenderer>();
  tiled->SetSprite(disc);
  tiled->SetDrawMode(SpriteDrawMode::Tiled);
  tiled->SetSize({2, 1});
  auto* label = scene->CreateObject("label")->AddComponent<TextMesh>();
  label->SetText("Score <color=#FF0000FF>12</color> \uC810");
  SceneObject* bullet = scene->CreateObject("bullet");
  // Far longer than the two seconds of warm-up (120 ticks of 1/60), so the trail does not run out
  // before the measured frames.
  bullet->AddComponent<TrailRenderer>()->SetTime(100);
  scene->CreateObject("sparks")->AddComponent<ParticleSystem>();

  SceneObject* root = scene->CreateObject("Canvas");
  root->AddComponent<RectTransform>();
  root->AddComponent<CanvasScaler>();
  root->AddComponent<Canvas>();
  SceneObject* panel = scene->CreateObject("panel", root);
  panel->AddComponent<RectTransform>()->SetSizeDelta({600, 400});
  panel->AddComponent<Image>();
  panel->AddComponent<Mask>();
  SceneObject* text = scene->CreateObject("text", panel);
  // Wider than the 600-unit panel, so the text sticks out 100 units on both sides and the mask has
  // something to cut.
  text->AddComponent<RectTransform>()->SetSizeDelta({800, 100});
  text->AddComponent<Text>()->SetText("Hello \uD55C\uAE00");

  // Warm up: trails grow, particles fill, glyphs and meshes get cached.
  for (int i = 0; i < 120; ++i) {
    bullet->transform().SetPosition({std::sin(static_cast<float>(i) * 0.1f) * 3, 0, 0});
    engine.Tick(1.0f / 60);
  }
  // Counting starts after the warm-up, and the loop calls RenderFrame rather than Tick, so
  // allocations made by updating the scene stay out of the result.
  const long before = testing::Allocations();
  for (int i = 0; i < 10; ++i) renderer.RenderFrame(false);
  EXPECT_EQ(testing::Allocations() - before, 0);
  // Without this, a renderer that drew nothing would pass the allocation check too.
  EXPECT_GT(renderer.stats().triangles, 500);
}

}  // namespace
}  // namespace engine
