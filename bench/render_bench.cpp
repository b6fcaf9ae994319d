// Rendering: one 540x960 software frame (the 1080x1920 screen at the default
// window size) with 200 vector sprites and 20 texts, 10 world and 10 UI
// (English and Korean). Goal: at most 8 ms per frame and 0 heap
// allocations per steady frame in the renderer. A second benchmark draws
// the same scene with a third of the sprites clipped by a round mask.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/testing/alloc_counter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

// Times the software renderer on a fixed scene, with and without a mask. The scene is built once
// per run: sprites sharing one multi-shape drawing, world labels, and a canvas of text lines over
// tinted images. A few engine ticks then warm it up, and the timed loop calls the renderer
// directly, so component updates are not part of the measured time. Both benchmarks go through the
// same runner and differ in one flag, which keeps their figures comparable.
std::shared_ptr<const engine::Sprite> TargetSprite() {
  auto s = std::make_shared<engine::Sprite>();
  s->name = "target";
  s->size = {1, 1};
  engine::Shape ring;
  ring.type = engine::ShapeKind::Ellipse;
  ring.size = {1, 1};
  ring.color = engine::Color::white();
  ring.outline = {engine::Color::black(), 0.04f};
  // Copied from the ring to keep its ellipse type; size, colour and outline are then replaced, and
  // the empty outline drops the black edge that came with the copy.
  engine::Shape inner = ring;
  inner.size = {0.6f, 0.6f};
  inner.color = {0.9f, 0.2f, 0.2f, 1};
  inner.outline = {};
  engine::Shape bar;
  bar.type = engine::ShapeKind::RoundedRect;
  bar.size = {0.8f, 0.15f};
  bar.radius = 0.05f;
  bar.color = {0.2f, 0.2f, 0.2f, 0.8f};
  s->shapes = {ring, inner, bar};
  return s;
}

struct RenderScene {
  engine::Engine engine;
  engine::Renderer* renderer = nullptr;

  explicit RenderScene(bool masked) {
    engine::RenderOptions o;
    o.backend = engine::RenderBackend::Software;  // 540x960 output, 1080x1920 screen
    renderer = &engine::InstallRenderer(engine, o);
    engine::Scene* s = engine.CreateScene("bench");
    s->CreateObject("Camera")->AddComponent<engine::Camera>();
    const auto target = TargetSprite();
    for (int i = 0; i < 200; ++i) {
      engine::SceneObject* obj = s->CreateObject(fmt::format("Sprite{}", i));
      // Ten columns by twenty rows. The row relies on integer division: sprite 37 is in column 7,
      // row 3, so it lands at x 2.5, y -5.8.
      obj->transform().SetPosition({static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) * 0.9f - 8.5f, 0});
      obj->transform().SetEulerAngles({0, 0, static_cast<float>(i * 7)});
      auto* r = obj->AddComponent<engine::SpriteRenderer>();
      r->SetSprite(target);
      // Neighbours in a row get different orders, from 0 to 3, so creation order alone does not
      // give the drawing order.
      r->SetSortingOrder(i % 4);
      r->SetColor({1, 1, 1, i % 5 == 0 ? 0.6f : 1.0f});
      // Takes sprites 0, 3, 6 and so on, 67 of the 200. Without the flag neither this setting nor
      // the mask object exists, so the plain run carries no mask work.
      if (masked && i % 3 == 0) r->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
    }
    if (masked)
      s->CreateObject("Mask")->AddComponent<engine::SpriteMask>()->SetSprite(
          engine::MakeEllipseSprite("window", {6, 6}, engine::Color::white()));
    for (int i = 0; i < 10; ++i) {
      engine::SceneObject* obj = s->CreateObject(fmt::format("Label{}", i));
      obj->transform().SetPosition({0, static_cast<float>(i) * 1.6f - 7.5f, -1});
      auto* t = obj->AddComponent<engine::TextMesh>();
      t->SetText(fmt::format("Stage <color=#FFD54FFF>{}</color> clear", i + 1));
      t->SetFontSize(48);
      // Above the sprites' highest order, 3.
      t->SetSortingOrder(10);
    }
    engine::SceneObject* root = s->CreateObject("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::CanvasScaler>();
    root->AddComponent<engine::Canvas>();
    for (int i = 0; i < 10; ++i) {
      engine::SceneObject* obj = s->CreateObject(fmt::format("Text{}", i), root);
      auto* rt = obj->AddComponent<engine::RectTransform>();
      rt->SetSizeDelta({900, 80});
      rt->SetAnchoredPosition({0, static_cast<float>(i) * 150 - 700});
      obj->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.3f});
      auto* t = obj->AddComponent<engine::Text>();
      // Odd lines carry a colour tag and even ones do not, so both tagged and plain strings are
      // laid out.
      t->SetText(i % 2 ? "SPEED <color=#ED1B3EFF>120%</color>" : "\uD0ED\uD558\uC5EC \uBC1C\uC0AC \u2014 tap to shoot");
      t->SetFontSize(44);
      t->SetColor(engine::Color::white());
      t->SetAlignment(engine::TextAlignment::MiddleCenter);
    }
    for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60);  // meshes, glyphs and layouts get cached
  }
};

void RunFrames(benchmark::State& state, bool masked) {
  RenderScene scene(masked);
  // Taken once the scene is built and warmed up, so only allocations from here on are averaged
  // over the frames.
  const long before = engine::testing::Allocations();
  int64_t frames = 0;
  for (auto _ : state) {
    scene.renderer->RenderFrame(false);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(engine::testing::Allocations() - before) / static_cast<double>(frames));
  // Read once after the loop and not averaged, unlike the allocation count; nothing in the loop
  // changes the scene between frames.
  state.counters["draw_calls"] = scene.renderer->stats().drawCalls;
  state.counters["triangles"] = scene.renderer->stats().triangles;
}

void BM_SoftwareFrame200Sprites20Texts(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_SoftwareFrame200Sprites20Texts)->Unit(benchmark::kMillisecond);

void BM_SoftwareFrameWithRoundMask(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_SoftwareFrameWithRoundMask)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
