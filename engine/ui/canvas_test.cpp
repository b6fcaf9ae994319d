/*
 * Checks what a UI canvas leaves on a small software-rendered surface. The fixture builds a canvas
 * whose units equal pixels, and the tests add graphics under it, call Frame(), then read the
 * result through At for one point or Count for a whole colour. Component changes are judged only
 * after another Frame(), so each new setting is followed by a render before its expectations. The
 * preparation test also compares the renderer's glyph count before and after a draw.
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/render_test_fixture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// A 100x200 software surface, canvas units = pixels.
class CanvasPixels : public testing::SoftwareRenderTest {
 protected:
  // ConstantPixelSize keeps one canvas unit equal to one pixel, which lets the tests compare
  // rectangle areas directly with pixel counts.
  CanvasPixels() : SoftwareRenderTest(100, 200, "ui") {
    SceneObject* root = scene->CreateObject("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<CanvasScaler>()->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    canvas = root->AddComponent<Canvas>();
  }

  // An image with its bottom-left corner at `pos` (pixels from the bottom-left).
  Image* AddImage(const char* name, Vector2 pos, Vector2 size, Color color, SceneObject* parent = nullptr) {
    SceneObject* o = scene->CreateObject(name, parent ? parent : canvas->sceneObject());
    auto* rt = o->AddComponent<RectTransform>();
    // With both anchors and the pivot at zero, the anchored position is the offset between the
    // parent's and the image's bottom-left corners. Position {10, 20} with size {30, 40} covers x
    // 10 to 39 and y 20 to 59.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    auto* image = o->AddComponent<Image>();
    image->SetColor(color);
    return image;
  }

  // Screen point (origin bottom-left) to 0xRRGGBB.
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>((height - 1 - y) * width + x)] >> 8; }
  // Matches are exact after the low byte is dropped, so a blended pixel counts towards neither of
  // the colours it mixes.
  int Count(uint32_t rgb) const {
    int n = 0;
    for (uint32_t p : pixels) n += (p >> 8) == rgb;
    return n;
  }

  Canvas* canvas = nullptr;
};

TEST_F(CanvasPixels, ImagesFillTheirRectsInHierarchyOrderOverTheWorld) {
  SceneObject* world = scene->CreateObject("sprite");
  auto* sr = world->AddComponent<SpriteRenderer>();
  sr->SetSprite(MakeRectSprite("big", {2, 4}, {0, 0, 1, 1}));
  sr->SetSortingOrder(100);  // any order: the UI is drawn over the world
  AddImage("red", {10, 20}, {30, 40}, {1, 0, 0, 1});
  AddImage("green", {30, 20}, {30, 40}, {0, 1, 0, 1});
  Frame();
  EXPECT_EQ(At(15, 30), 0xFF0000u);
  EXPECT_EQ(At(35, 30), 0x00FF00u);  // the later sibling over the earlier
  EXPECT_EQ(At(5, 30), 0x0000FFu);   // the world shows around them
  // Red is 30 columns wide, but green starts at x 30 and covers its last 10, leaving 20.
  EXPECT_EQ(Count(0xFF0000), 20 * 40);
  EXPECT_EQ(Count(0x00FF00), 30 * 40);
}

TEST_F(CanvasPixels, AMaskClipsItsChildrenAndAnInvertedImageDrawsOutside) {
  Image* window = AddImage("window", {20, 20}, {40, 40}, {0, 0, 1, 1});
  window->sceneObject()->AddComponent<Mask>();
  // The position is relative to the window at {20, 20}, so the content starts at {10, 10} on the
  // canvas. It runs past the surface's right edge, leaving 90 columns and 100 rows visible.
  Image* content = AddImage("content", {-10, -10}, {100, 100}, {1, 0, 0, 1}, window->sceneObject());
  Frame();
  EXPECT_EQ(Count(0xFF0000), 40 * 40);  // only inside the window
  // This point lies inside the content's rectangle but outside the window, so black here shows the
  // clipping.
  EXPECT_EQ(At(70, 70), 0x000000u);
  content->SetInvertMask(true);
  Frame();
  // Outside the window only: the visible 90x100 of the content minus the 40x40 window.
  EXPECT_EQ(Count(0xFF0000), 90 * 100 - 40 * 40);
  EXPECT_EQ(At(30, 30), 0x0000FFu);
  window->sceneObject()->GetComponent<Mask>()->SetShowMaskGraphic(false);
  Frame();
  EXPECT_EQ(Count(0x0000FF), 0);
}

TEST_F(CanvasPixels, TextDrawsInsideItsRectWithItsAlignment) {
  SceneObject* o = scene->CreateObject("label", canvas->sceneObject());
  auto* rt = o->AddComponent<RectTransform>();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({0, 0});
  auto* text = o->AddComponent<Text>();
  text->SetText("Hi");
  text->SetFontSize(30);
  text->SetColor({1, 1, 1, 1});
  text->SetAlignment(TextAlignment::LowerLeft);
  Frame();
  // If no pixel is lit, minX stays at width and fails its check. maxY would stay at -1 and pass
  // the upper bound, hence the second, lower bound on it.
  int minX = width, maxY = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((At(x, y) & 0xFF) > 128) minX = std::min(minX, x), maxY = std::max(maxY, y);
  EXPECT_LT(minX, 10);
  EXPECT_LT(maxY, 40);  // near the bottom
  EXPECT_GT(maxY, 10);
  text->SetAlignment(TextAlignment::UpperRight);
  Frame();
  int maxX = -1, minY = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((At(x, y) & 0xFF) > 128) maxX = std::max(maxX, x), minY = std::min(minY, y);
  EXPECT_GT(maxX, 90);
  EXPECT_GT(minY, 160);  // near the top
}

TEST_F(CanvasPixels, PreparingLaysOutWhatTheNextDrawShowsSoTheDrawRasterisesNothing) {
  // A text in a full-canvas rect; `parent` defaults to the canvas.
  auto addText = [&](const char* name, const char* words, int size, SceneObject* parent) {
    SceneObject* o = scene->CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    auto* text = o->AddComponent<Text>();
    text->SetText(words);
    text->SetFontSize(size);
    text->SetColor({1, 1, 1, 1});
    return text;
  };
  addText("shown", "Ready", 30, canvas->sceneObject());
  // Transparent (it may fade in): prepared all the same, though not drawn.
  addText("fading", "Fade", 24, canvas->sceneObject())->SetColor({1, 1, 1, 0});
  Text* fitted = addText("fitted", "A text far too long for its box", 40, canvas->sceneObject());
  fitted->SetBestFit(true);
  fitted->SetMinFontSize(8);
  SceneObject* hidden = scene->CreateObject("hidden", canvas->sceneObject());
  hidden->SetActive(false);
  addText("under a hidden object", "Zzz", 40, hidden);

  std::vector<PreparedWork> work;
  canvas->PrepareOverlay(*renderer, work);
  // The three are "shown", "fading" and "fitted"; the text under the inactive object adds none.
  EXPECT_EQ(work.size(), 3u) << "one piece per graphic a draw would reach";
  for (const PreparedWork& piece : work) piece.run(*renderer);
  const size_t prepared = renderer->glyphs().glyphCount();
  EXPECT_GT(prepared, 0u);
  // Read before Frame(), so the fitted size must come from the prepared work and not from a draw.
  EXPECT_LT(fitted->drawnFontSize(), 40.0f) << "laid out at its fitted size";
  Frame();
  EXPECT_EQ(renderer->glyphs().glyphCount(), prepared) << "the draw found every glyph it needed";
  // Without this, a frame that drew no text at all would also leave the glyph count unchanged.
  EXPECT_GT(Count(0xFFFFFF), 0) << "and drew the texts";
}

TEST_F(CanvasPixels, HigherCanvasSortingOrderDrawsOnTop) {
  AddImage("below", {0, 0}, {50, 50}, {1, 0, 0, 1});
  SceneObject* root = scene->CreateObject("Top");
  root->AddComponent<RectTransform>();
  root->AddComponent<CanvasScaler>()->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
  auto* top = root->AddComponent<Canvas>();
  AddImage("above", {0, 0}, {50, 50}, {0, 1, 0, 1}, root);
  top->SetSortingOrder(-1);  // drawn first despite being later in the scene
  Frame();
  EXPECT_EQ(At(25, 25), 0xFF0000u);
  // Only the order changes between the two frames, so the colour swap at the shared point must
  // come from re-sorting the canvases.
  top->SetSortingOrder(1);
  Frame();
  EXPECT_EQ(At(25, 25), 0x00FF00u);
}

}  // namespace
}  // namespace engine
