/*
 * Checks UI layout, canvas scaling and pointer delivery through a real engine whose renderer has
 * no output. The fixture builds one scaled canvas; layout tests add rectangles to it and compare
 * their world corners with numbers worked out by hand. Raycast tests push platform events and tick
 * the engine, so taps travel through the input system and UISystem to the buttons. Positions in
 * the raycast tests serve as both canvas units and pixels, which holds because the default
 * 1080x1920 screen gives scale 1.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// A canvas scaled to match the width of a 1080x1920 reference, on a
// renderer without output (layout and raycasts need no pixels).
class UIFixture : public ::testing::Test {
 protected:
  explicit UIFixture(int w = 1080, int h = 1920) {
    renderer = &InstallRenderer(engine, RenderBackend::None);
    renderer->SetScreenSize(w, h);
    ui = &InstallUI(engine);
    scene = engine.CreateScene("ui");
    SceneObject* root = scene->CreateObject("Canvas");
    root->AddComponent<RectTransform>();
    scaler = root->AddComponent<CanvasScaler>();
    canvas = root->AddComponent<Canvas>();
  }

  // A null parent means the canvas root. Position and size are in canvas units, while anchors and
  // pivot are fractions.
  RectTransform* Add(const char* name, SceneObject* parent, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 pos,
                     Vector2 size) {
    SceneObject* o = scene->CreateObject(name, parent ? parent : canvas->sceneObject());
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchorMin(aMin);
    rt->SetAnchorMax(aMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
  }

  // The rectangle on screen (pixels, origin bottom-left).
  static Rect ScreenRect(const RectTransform* rt) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    // Corner 0 is the bottom-left and corner 2 the top-right, so their difference is the size.
    // This holds only for rectangles that are not rotated.
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
  }

  // The event is only queued by PushEvent; the Tick delivers it, so click handlers have run by the
  // time this returns.
  void Tap(Vector2 p) {
    PlatformEvent e;
    e.kind = PlatformEvent::Kind::Tap;
    e.position = p;
    engine.PushEvent(e);
    engine.Tick(1.0f / 60);
  }

  Engine engine;
  Renderer* renderer = nullptr;
  UISystem* ui = nullptr;
  Scene* scene = nullptr;
  CanvasScaler* scaler = nullptr;
  Canvas* canvas = nullptr;
};

struct LayoutCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect tall;  // canvas units on 1080x1920 (canvas 1080x1920, scale 1)
  Rect wide;  // canvas units on 540x1200 (canvas 1080x2400, scale 0.5)
};

// Worked example, "top centre" on the tall screen: the anchor point is (540, 1920), and -50 puts
// the pivot at (540, 1870). With pivot (0.5, 1) and size 300x80 the left edge is 540 - 150 = 390
// and the bottom 1870 - 80 = 1790. In "stretched with margins" the size is the parent's less 40,
// which leaves 20 on each side.
const LayoutCase kLayoutCases[] = {
    {"centre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {200, 100},
     {440, 910, 200, 100},
     {440, 1150, 200, 100}},
    {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}, {10, 20, 100, 50}},
    {"top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850, 100, 50}, {970, 2330, 100, 50}},
    {"stretched with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-40, -40},
     {20, 20, 1040, 1880},
     {20, 20, 1040, 2360}},
    {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {0, 150}, {0, 100, 1080, 150}, {0, 100, 1080, 150}},
    {"top centre", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -50}, {300, 80}, {390, 1790, 300, 80}, {390, 2270, 300, 80}},
    {"pivot off centre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 1},
     {100, 0},
     {200, 100},
     {640, 860, 200, 100},
     {640, 1100, 200, 100}},
};

// Compares with a small tolerance for float rounding, and adds the case and screen to each message
// because one loop runs the whole table.
void ExpectRect(const Rect& got, const Rect& want, const char* name, const char* screen) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << name << " on " << screen;
  EXPECT_NEAR(got.y, want.y, 0.01f) << name << " on " << screen;
  EXPECT_NEAR(got.width, want.width, 0.01f) << name << " on " << screen;
  EXPECT_NEAR(got.height, want.height, 0.01f) << name << " on " << screen;
}

class LayoutTall : public UIFixture {};
// A narrower screen with another aspect ratio: matching the width gives scale 540 / 1080 = 0.5, so
// the canvas becomes 1200 / 0.5 = 2400 units tall.
class LayoutWide : public UIFixture {
 protected:
  LayoutWide() : UIFixture(540, 1200) {}
};

Rect Scaled(const Rect& r, float s) { return {r.x * s, r.y * s, r.width * s, r.height * s}; }

TEST_F(LayoutTall, AnchorsPivotsAndSizesGiveTheseRects) {
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
  for (const LayoutCase& c : kLayoutCases) {
    RectTransform* rt = Add(c.name, nullptr, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
    ExpectRect(ScreenRect(rt), c.tall, c.name, "1080x1920");
  }
}

TEST_F(LayoutWide, AnchorsPivotsAndSizesGiveTheseRects) {
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  for (const LayoutCase& c : kLayoutCases) {
    RectTransform* rt = Add(c.name, nullptr, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
    // The table holds canvas units but ScreenRect returns pixels, hence the factor of 0.5.
    ExpectRect(ScreenRect(rt), Scaled(c.wide, 0.5f), c.name, "540x1200");
  }
}

TEST_F(LayoutTall, NestedRectsFollowTheirParent) {
  RectTransform* panel = Add("panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
  RectTransform* corner = Add("corner", panel->sceneObject(), {1, 0}, {1, 0}, {1, 0}, {0, 0}, {50, 50});
  // The panel spans 20 to 1060 across and starts at y = 20. The child's pivot sits on its
  // bottom-right corner, so its left edge is 1060 - 50 = 1010.
  ExpectRect(ScreenRect(corner), {1010, 20, 50, 50}, "corner", "1080x1920");
  // A bigger parent keeps the child's anchored position: it moves with the corner.
  panel->SetSizeDelta({0, 0});
  ExpectRect(ScreenRect(corner), {1030, 0, 50, 50}, "corner after resize", "1080x1920");
  EXPECT_EQ(corner->anchoredPosition(), Vector2(0, 0));
  // Scale and rotation come from the Transform.
  panel->transform().SetLocalScale({0.5f, 0.5f, 1});
  // The panel shrinks around its centre pivot (540, 960): its right edge is 540 + 270 = 810 and
  // its bottom 960 - 480 = 480. The child shrinks to 25 with it, so its left edge is 785.
  ExpectRect(ScreenRect(corner), {785, 480, 25, 25}, "corner of a half-size panel", "1080x1920");
}

TEST_F(LayoutTall, ScreenSizeChangesKeepAnchoredPositions) {
  RectTransform* top = Add("top", nullptr, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -50}, {300, 80});
  renderer->SetScreenSize(540, 1200);
  canvas->DriveRoot();  // as each drawn frame and raycast does
  // The canvas is now 2400 units tall, so the pivot sits at 2350 and the bottom edge at 2350 - 80
  // = 2270, before halving to pixels.
  ExpectRect(ScreenRect(top), Scaled({390, 2270, 300, 80}, 0.5f), "top", "540x1200 after a change");
  EXPECT_EQ(top->anchoredPosition(), Vector2(0, -50));
}

TEST_F(LayoutTall, TransformWritesMoveTheAnchoredPosition) {
  RectTransform* rt = Add("box", nullptr, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50});
  const Vector3 local = rt->transform().localPosition();
  rt->transform().SetLocalPosition(local + Vector3{5, -7, 0});
  // The offset written to the Transform is added to the old anchored position: -10 + 5 and -20 -
  // 7.
  EXPECT_EQ(rt->anchoredPosition(), Vector2(-5, -27));
  rt->SetAnchoredPosition({0, 0});
  // Local positions are measured from the canvas's centre pivot, so its top-right corner is half
  // of 1080x1920.
  EXPECT_EQ(rt->transform().localPosition(), Vector3(540, 960, 0));  // the canvas's top-right corner
  // A new pivot keeps the anchored position; the rectangle moves around it.
  rt->SetPivot({0, 0});
  EXPECT_EQ(rt->anchoredPosition(), Vector2(0, 0));
  // With the pivot now at its bottom-left, the box starts at the canvas corner and lies wholly
  // outside the canvas.
  ExpectRect(ScreenRect(rt), {1080, 1920, 100, 50}, "box", "1080x1920");
}

// Match 0 takes the width ratio and 1 the height ratio: 1200 / 1920 = 0.625. Between them the
// blend is geometric, not linear: 2160x1920 has ratios 2 and 1, and a match of 0.5 gives the
// square root of 2 rather than 1.5.
TEST_F(LayoutTall, ScalerMatchesWidthHeightOrBetween) {
  struct Case {
    float match;
    int w, h;
    float scale;
  } cases[] = {{0, 1080, 1920, 1},          {1, 1080, 1920, 1},   {0, 540, 960, 0.5f},
               {1, 540, 1200, 0.625f},      {0, 540, 1200, 0.5f}, {0.5f, 2160, 1920, 1.41421356f},
               {0, 1440, 2560, 1.33333333f}};
  for (const Case& c : cases) {
    scaler->SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(scaler->ScaleFor({static_cast<float>(c.w), static_cast<float>(c.h)}), c.scale, 1e-5f)
        << c.match << " " << c.w << "x" << c.h;
  }
  scaler->SetMatchWidthOrHeight(1);
  renderer->SetScreenSize(540, 1200);
  canvas->DriveRoot();
  const RectTransform* root = canvas->GetComponent<RectTransform>();
  // The root is sized in canvas units, screen pixels divided by scale: 540 / 0.625 = 864 and 1200
  // / 0.625 = 1920.
  EXPECT_NEAR(root->size().x, 864, 1e-3f);
  EXPECT_NEAR(root->size().y, 1920, 1e-3f);
  EXPECT_NEAR(canvas->transform().localScale().x, 0.625f, 1e-6f);
}

TEST_F(LayoutTall, NativeSizeFollowsTheSprite) {
  // Starts with stretched anchors on purpose: there sizeDelta is only a difference from the
  // parent's size, so SetNativeSize has to bring the anchors together for 250x100 to be the real
  // size.
  RectTransform* rt = Add("img", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* image = rt->sceneObject()->AddComponent<Image>();
  image->SetSprite(MakeRectSprite("s", {2.5f, 1}, Color::white(), {0, 1}));
  EXPECT_FLOAT_EQ(image->pixelsPerUnit(), 1);
  image->SetNativeSize();
  // The 2.5x1 unit sprite counts 100 pixels to the unit, and the image's pixelsPerUnit of 1 leaves
  // that as it is.
  EXPECT_EQ(rt->sizeDelta(), Vector2(250, 100));
  EXPECT_EQ(rt->anchorMax(), rt->anchorMin());
  EXPECT_EQ(rt->rect().width, 250);
  // A sprite's pivot in pixels, for code that copies it to the image.
  EXPECT_EQ(image->sprite()->pivotPixels(), Vector2(0, 100));
}

// ---- raycasts and clicks ----

class Raycasts : public UIFixture {
 protected:
  // Anchors and pivot at zero make pos the bottom-left corner measured from the canvas's own. The
  // counter behind clicks must outlive the listener, which writes through the pointer.
  Button* AddButton(const char* name, Vector2 pos, Vector2 size, int* clicks) {
    RectTransform* rt = Add(name, nullptr, {0, 0}, {0, 0}, {0, 0}, pos, size);
    rt->sceneObject()->AddComponent<Image>();
    auto* b = rt->sceneObject()->AddComponent<Button>();
    subs.push_back(b->AddListener([clicks] { ++*clicks; }));
    return b;
  }
  Image* AddImage(const char* name, Vector2 pos, Vector2 size, SceneObject* parent = nullptr) {
    RectTransform* rt = Add(name, parent, {0, 0}, {0, 0}, {0, 0}, pos, size);
    return rt->sceneObject()->AddComponent<Image>();
  }
  // Holds the listeners' subscriptions for the length of a test. As a member of the derived
  // fixture it is destroyed before the engine in the base class.
  std::vector<Subscription> subs;
};

TEST_F(Raycasts, AButtonUnderANonTargetImageIsHit) {
  int clicks = 0;
  AddButton("button", {100, 100}, {200, 100}, &clicks);
  Image* cover = AddImage("label", {100, 100}, {200, 100});
  cover->SetRaycastTarget(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Input::IsPointerOverUI({150, 150}));
  // A point outside both rectangles, to show that the check is not simply true everywhere.
  EXPECT_FALSE(Input::IsPointerOverUI({50, 50}));
}

TEST_F(Raycasts, AThrowingClickListenerIsLoggedAndTheNextClickStillLands) {
  int clicks = 0;
  Button* b = AddButton("button", {100, 100}, {200, 100}, &clicks);
  bool thrown = false;
  subs.push_back(b->AddListener([&] {
    // std::exchange returns the old value, so the first click throws and later ones return
    // quietly.
    if (std::exchange(thrown, true)) return;
    throw std::runtime_error("click boom");
  }));
  Log::ClearLines();
  Tap({150, 150});
  Tap({150, 150});
  // The counting listener sees both clicks although the other one threw during the first.
  EXPECT_EQ(clicks, 2);
  int lines = 0;
  for (const std::string& line : Log::Lines())
    if (line.find("threw: click boom") != std::string::npos) ++lines;
  // Exactly one line: the exception was logged once, and the second click threw nothing.
  EXPECT_EQ(lines, 1);
}

TEST_F(Raycasts, TheTopmostTargetWins) {
  int below = 0, above = 0;
  AddButton("below", {100, 100}, {200, 100}, &below);
  AddButton("above", {150, 100}, {200, 100}, &above);
  Tap({200, 150});  // where both overlap: the later sibling is on top
  EXPECT_EQ(below, 0);
  EXPECT_EQ(above, 1);
  Tap({120, 150});  // only the lower one
  EXPECT_EQ(below, 1);
  // A canvas with a higher sorting order is above everything of this one.
  SceneObject* top = scene->CreateObject("Overlay");
  top->AddComponent<RectTransform>();
  top->AddComponent<CanvasScaler>();
  auto* overlay = top->AddComponent<Canvas>();
  int modal = 0;
  RectTransform* rt = Add("modal", top, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400});
  rt->sceneObject()->AddComponent<Image>();
  subs.push_back(rt->sceneObject()->AddComponent<Button>()->AddListener([&] { ++modal; }));
  // Below the first canvas the modal gets no tap, although it covers the point and was created
  // later; sorting order is compared before scene order.
  overlay->SetSortingOrder(-1);
  Tap({200, 150});
  EXPECT_EQ(above, 2);
  overlay->SetSortingOrder(1);
  Tap({200, 150});
  EXPECT_EQ(modal, 1);
  EXPECT_EQ(above, 2);
}

TEST_F(Raycasts, ATransparentImageStillBlocks) {
  int clicks = 0;
  AddButton("button", {100, 100}, {200, 100}, &clicks);
  Image* glass = AddImage("glass", {0, 0}, {1080, 1920});
  glass->SetColor({1, 1, 1, 0});
  Tap({150, 150});
  EXPECT_EQ(clicks, 0);
  std::vector<RaycastResult> hits;
  ui->Raycast({150, 150}, hits);
  // Hits are graphics, not objects with handlers: the glass image and the button's own image.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].graphic, glass);
  // Inactive or disabled, it no longer blocks.
  glass->SetEnabled(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  glass->SetEnabled(true);
  glass->sceneObject()->SetActive(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, 2);
}

TEST_F(Raycasts, ClicksBubbleToTheParentButton) {
  int clicks = 0;
  Button* b = AddButton("button", {100, 100}, {300, 200}, &clicks);
  AddImage("icon", {10, 10}, {50, 50}, b->sceneObject());  // a raycast target child without a handler
  // The icon's position is relative to the button, so it covers 110 to 160 on both axes and takes
  // this hit. Having no click handler, it lets the search climb to its parent.
  Tap({115, 115});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Raycasts, MasksCutRaycastsToo) {
  Image* window = AddImage("window", {100, 100}, {100, 100});
  window->sceneObject()->AddComponent<Mask>();
  // Covers 100 to 400 on both axes, while the masking window ends at 200.
  Image* inside = AddImage("content", {0, 0}, {300, 300}, window->sceneObject());
  SceneObject* hit = ui->RaycastTop({150, 150});
  EXPECT_EQ(hit, inside->sceneObject());
  EXPECT_EQ(ui->RaycastTop({300, 300}), nullptr);  // the content runs past the mask there
  inside->SetInvertMask(true);                     // drawn outside the mask: hit outside it only
  EXPECT_EQ(ui->RaycastTop({300, 300}), inside->sceneObject());
  // The inverted content is cut away inside the window, so the hit falls to the window's own image
  // behind it.
  EXPECT_EQ(ui->RaycastTop({150, 150}), window->sceneObject());
}

TEST_F(Raycasts, InteractableAndPointerDownUp) {
  int clicks = 0, downs = 0, ups = 0;
  Button* b = AddButton("button", {100, 100}, {200, 100}, &clicks);
  subs.push_back(b->pointerDownAsObservable().Subscribe([&] { ++downs; }));
  subs.push_back(b->pointerUpAsObservable().Subscribe([&] { ++ups; }));
  PlatformEvent down;
  down.kind = PlatformEvent::Kind::PointerDown;
  down.position = {150, 150};
  engine.PushEvent(down);
  engine.Tick(1.0f / 60);
  EXPECT_EQ(downs, 1);
  EXPECT_TRUE(b->isPressed());
  EXPECT_EQ(b->targetGraphic()->stateTint(), Button::pressedTint);
  // Copied from the down so that everything but kind and position matches, including the finger,
  // by which the press is looked up.
  PlatformEvent up = down;
  up.kind = PlatformEvent::Kind::PointerUp;
  up.position = {500, 500};  // released elsewhere: an up, but no tap
  engine.PushEvent(up);
  engine.Tick(1.0f / 60);
  // The release point is far off the button, yet the up reaches it, because it follows the
  // recorded press and not a raycast.
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(b->targetGraphic()->stateTint(), Color::white());

  b->SetInteractable(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, 0);
  // Only the click is suppressed; the button's image remains a raycast target.
  EXPECT_TRUE(Input::IsPointerOverUI({150, 150}));  // still blocks the game
  b->SetInteractable(true);
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Raycasts, FingersKnowTheyWereOverTheUIBeforeAClickChangedIt) {
  int clicks = 0;
  Button* b = AddButton("close", {100, 100}, {200, 100}, &clicks);
  // The click itself hides the button, so a raycast made afterwards would find nothing at that
  // point. IsOverUI must therefore answer from before the click.
  Subscription hide = b->AddListener([b] { b->sceneObject()->SetActive(false); });
  std::vector<bool> overUI;
  Subscription game = Input::OnFingerTap().Subscribe([&](const Finger& f) { overUI.push_back(f.IsOverUI()); });
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(overUI.size(), 1u);
  EXPECT_TRUE(overUI[0]);  // the game ignores the tap that closed the panel
  Tap({150, 150});
  // The button is inactive by now, so the same point is no longer over the UI.
  EXPECT_FALSE(overUI[1]);
}

}  // namespace
}  // namespace engine
