#include "engine/render/render_warmup.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/render_test_fixture.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

// A scene built but held (its build left open, outside the engine's list),
// with its own camera and world texts, as a background load leaves it.
class RenderWarmupTest : public testing::SoftwareRenderTest {
 protected:
  RenderWarmupTest() : SoftwareRenderTest(100, 200, "shown") {
    held = std::make_unique<Scene>(&engine, "held");
    held->BeginBuild();
    heldCamera = held->CreateObject("HeldCamera")->AddComponent<Camera>();
    heldCamera->SetOrthographicSize(1);
    Frame();  // the renderer knows its output
  }
  TextMesh* AddText(const char* words, int layer = 0) {
    SceneObject* o = held->CreateObject(words);
    o->SetLayer(layer);
    auto* text = o->AddComponent<TextMesh>();
    text->SetText(words);
    text->SetFontSize(30);
    return text;
  }
  // The warm-up's end-of-frame step, `frames` times.
  void Warm(RenderWarmup& warmup, int frames) {
    for (int i = 0; i < frames; ++i) warmup.OnEndOfFrame();
  }
  size_t glyphs() { return renderer->glyphs().glyphCount(); }

  std::unique_ptr<Scene> held;
  Camera* heldCamera = nullptr;
};

TEST_F(RenderWarmupTest, AHeldScenesTextsAreLaidOutAPieceAFrameSoItsFirstDrawRasterisesNothing) {
  AddText("Ready");
  AddText("Stage 12");
  AddText("Tap");
  RenderWarmup warmup(*renderer, 0);  // no budget: one piece per frame
  warmup.OnHeldSceneBuilt(*held);
  EXPECT_FALSE(warmup.idle());
  Warm(warmup, 1);
  EXPECT_EQ(warmup.piecesDone(), 0u) << "the walk is a frame of its own";
  for (size_t frame = 1; frame <= 3; ++frame) {
    Warm(warmup, 1);
    EXPECT_EQ(warmup.piecesDone(), frame);
  }
  const size_t laidOut = glyphs();
  // The digits and capitals at the size in use; then the glyph pages (nothing
  // to upload to a software surface).
  Warm(warmup, 2);
  EXPECT_TRUE(warmup.idle());
  const size_t prepared = glyphs();
  EXPECT_EQ(prepared - laidOut, 36u - 5u) << "all but the R, S, T, 1 and 2 the texts had";

  Scene* in = engine.AdoptScene(std::move(held));
  in->EndBuild();
  Frame();
  EXPECT_EQ(glyphs(), prepared) << "the first draw found every glyph rasterised";
}

TEST_F(RenderWarmupTest, OnlyWhatTheHeldScenesCamerasSeeIsPrepared) {
  AddText("seen");
  AddText("culled", 5);
  heldCamera->SetCullingMask(~(1 << 5));
  SceneObject* hidden = held->CreateObject("hidden");
  hidden->SetActive(false);
  RenderWarmup warmup(*renderer);
  warmup.OnHeldSceneBuilt(*held);
  Warm(warmup, 10);
  EXPECT_TRUE(warmup.idle());
  EXPECT_EQ(warmup.piecesDone(), 1u);
}

TEST_F(RenderWarmupTest, TheWorkStopsWhenTheSceneComesInOrGoesUnrun) {
  for (const bool comesIn : {true, false}) {
    SCOPED_TRACE(comesIn ? "comes in" : "dropped");
    if (!held) {
      held = std::make_unique<Scene>(&engine, "held again");
      held->BeginBuild();
      heldCamera = held->CreateObject("HeldCamera")->AddComponent<Camera>();
    }
    AddText("one");
    AddText("two");
    AddText("three");
    RenderWarmup warmup(*renderer, 0);
    warmup.OnHeldSceneBuilt(*held);
    Warm(warmup, 2);
    ASSERT_EQ(warmup.piecesDone(), 1u);
    if (comesIn) {
      engine.AdoptScene(std::move(held))->EndBuild();
    } else {
      held.reset();
    }
    Warm(warmup, 3);
    EXPECT_EQ(warmup.piecesDone(), 1u);
    EXPECT_TRUE(warmup.idle());
  }
}

}  // namespace
}  // namespace engine
