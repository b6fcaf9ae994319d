// A small demo scene through the whole stack: vector sprites, a trail and
// particles in the world, English and Korean text and a button on a scaled
// canvas, rendered headless at the default 540x960 output. With
// QUORL_DEMO_SCREENSHOT=path set, the frame is also written there (the
// picture in docs/ comes from this).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

Shape Ellipse(Vector2 c, Vector2 size, Color color, Outline outline = {}) {
  Shape s;
  s.type = ShapeKind::Ellipse;
  s.center = c;
  s.size = size;
  s.color = color;
  s.outline = outline;
  return s;
}

// The radius picks the shape kind: the ground passes none and becomes a plain Rect, while the
// banner's 0.4 gives a RoundedRect.
Shape Box(Vector2 c, Vector2 size, Color color, float radius = 0) {
  Shape s;
  s.type = radius > 0 ? ShapeKind::RoundedRect : ShapeKind::Rect;
  s.center = c;
  s.size = size;
  s.radius = radius;
  s.color = color;
  return s;
}

// Consecutive points are joined, so separate strokes need separate calls. The crosshair uses four
// to keep its centre open.
Shape Line(std::vector<Vector2> points, float width, Color color) {
  Shape s;
  s.type = ShapeKind::Polyline;
  s.points = std::move(points);
  s.width = width;
  s.color = color;
  return s;
}

// The sprite is filled in while still mutable and handed out as const, so renderers and images can
// share it without changing it. Shapes later in the list cover earlier ones, which is why callers
// list backgrounds first.
std::shared_ptr<const Sprite> MakeSprite(std::string name, Vector2 size, std::vector<Shape> shapes) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->size = size;
  s->shapes = std::move(shapes);
  return s;
}

// Builds the whole demo once per test and keeps pointers to the objects a test needs later: the
// bullet that Run moves and the button that receives the tap.
class DemoScene : public ::testing::Test {
 protected:
  // The renderer and the UI are installed before the scene is filled, and the scene must exist
  // before either Build method, since both create their objects through it.
  DemoScene() {
    RenderOptions o;
    o.backend = RenderBackend::Software;  // 540x960 showing the 1080x1920 screen
    renderer = &InstallRenderer(engine, o);
    InstallUI(engine);
    scene = engine.CreateScene("demo");
    BuildWorld();
    BuildUI();
  }

  // Overlapping objects are layered by explicit sorting orders: target 1, sign 2, bullet trail 4,
  // crosshair 5, sparks 6. A new object meant to sit between them needs an order in that range.
  void BuildWorld() {
    auto* cam = scene->CreateObject("Main Camera")->AddComponent<Camera>();
    cam->SetBackgroundColor(Color::FromRGBA32(0x9FD3F0FF));

    const Color ink = Color::FromRGBA32(0x4F3F25FF);
    Add("Ground", {0, -7.4f, 5},
        MakeSprite("ground", {10.8f, 5}, {Box({0, 0}, {10.8f, 5}, Color::FromRGBA32(0x7CB35BFF))}));
    Add("Cloud", {-2.6f, 6.4f, 4},
        MakeSprite(
            "cloud", {3, 1.2f},
            {Ellipse({-0.7f, -0.1f}, {1.4f, 0.9f}, Color::white()), Ellipse({0.2f, 0.1f}, {1.6f, 1.2f}, Color::white()),
             Ellipse({0.9f, -0.15f}, {1.1f, 0.8f}, Color::white())}));
    // The trunk is a Box; the crown is built in a lambda because none of the helpers makes a
    // polygon.
    Add("Tree", {3.3f, -3.4f, 3},
        MakeSprite("tree", {2, 3.2f}, {Box({0, -1.1f}, {0.35f, 1.0f}, Color::FromRGBA32(0x8B5A2BFF)), [] {
                                         Shape s;
                                         s.type = ShapeKind::Polygon;
                                         s.points = {{-1, -0.6f}, {1, -0.6f}, {0, 1.6f}};
                                         s.color = Color::FromRGBA32(0x2E7D32FF);
                                         s.outline = {Color::FromRGBA32(0x1B5E20FF), 0.06f};
                                         return s;
                                       }()}));
    const Outline rim{ink, 0.05f};
    // The discs shrink from 3 to 2.2, 1.4 and 0.6 across, each covering the middle of the one
    // before. The white outer ring is therefore what remains between radius 1.1 and 1.5, and the
    // test samples a pixel there. The "10" comes last so that no disc hides it.
    Add("Target", {0, 0.6f, 0},
        MakeSprite(
            "target", {3, 3},
            {Ellipse({0, 0}, {3, 3}, Color::white(), rim), Ellipse({0, 0}, {2.2f, 2.2f}, Color::FromRGBA32(0xE53935FF)),
             Ellipse({0, 0}, {1.4f, 1.4f}, Color::white()),
             Ellipse({0, 0}, {0.6f, 0.6f}, Color::FromRGBA32(0xE53935FF)),
             [] {
               Shape s;
               s.type = ShapeKind::Text;
               s.text = "10";
               s.fontSize = 0.3f;
               s.font = "DejaVuSans-Bold";
               s.color = Color::white();
               return s;
             }()}))
        ->SetSortingOrder(1);
    // Three points make an upside-down V: up from the left foot to the top at {0, 1.1}, then down
    // to the right foot.
    Add("Stand", {0, -1.9f, 1},
        MakeSprite("stand", {1.6f, 2.4f},
                   {Line({{-0.6f, -1.1f}, {0, 1.1f}, {0.6f, -1.1f}}, 0.14f, Color::FromRGBA32(0x6D4C41FF))}));
    // Crosshair of the scope over the target.
    Add("Crosshair", {0.35f, 0.9f, -1},
        MakeSprite("crosshair", {2.4f, 2.4f},
                   {Line({{-1.2f, 0}, {-0.25f, 0}}, 0.05f, Color::black()),
                    Line({{0.25f, 0}, {1.2f, 0}}, 0.05f, Color::black()),
                    Line({{0, -1.2f}, {0, -0.25f}}, 0.05f, Color::black()),
                    Line({{0, 0.25f}, {0, 1.2f}}, 0.05f, Color::black()),
                    Ellipse({0, 0}, {0.12f, 0.12f}, Color::FromRGBA32(0xFF1744FF))}))
        ->SetSortingOrder(5);

    // A bullet streak and a few sparks.
    bullet = scene->CreateObject("Bullet");
    auto* trail = bullet->AddComponent<TrailRenderer>();
    trail->SetTime(5);
    trail->SetWidthMultiplier(0.12f);
    // The colour runs from yellow to orange while the alpha falls from 1 to 0, so the streak fades
    // out along its length.
    trail->SetColorGradient(
        Gradient({{Color::FromRGBA32(0xFFD54FFF), 0}, {Color::FromRGBA32(0xFF7043FF), 1}}, {{1, 0}, {0, 1}}));
    trail->SetSortingOrder(4);
    auto* sparks = scene->CreateObject("Sparks")->AddComponent<ParticleSystem>();
    // The same point as the crosshair's centre, and the one the bullet flies towards in Run; move
    // all three together.
    sparks->transform().SetPosition({0.35f, 0.9f, -1});
    sparks->main.startColor = Color::FromRGBA32(0xFFC107FF);
    sparks->main.startSpeed = 2.5f;
    sparks->main.startSize = 0.12f;
    sparks->main.startLifetime = 0.6f;
    // At 60 a second and 0.6 s of life, about 36 sparks are alive at once when the frame is taken.
    sparks->emission.rateOverTime = 60;
    sparks->SetSortingOrder(6);

    auto* label = scene->CreateObject("Sign")->AddComponent<TextMesh>();
    label->transform().SetPosition({-3.1f, -4.2f, 0});
    label->SetText("<color=#FFFFFFFF>Stage</color> 12");
    label->SetFontSize(60);
    label->SetColor(ink);
    label->SetSortingOrder(2);
  }

  // Returns the renderer so that a caller can chain a sorting order onto the call.
  SpriteRenderer* Add(const char* name, Vector3 pos, std::shared_ptr<const Sprite> sprite) {
    SceneObject* o = scene->CreateObject(name);
    o->transform().SetPosition(pos);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->SetSprite(std::move(sprite));
    return r;
  }

  // Both anchors sit on one point, so the parent's size drops out and `size` is the rectangle's
  // actual size. `pos` is then measured from that point of the parent.
  RectTransform* AddRect(const char* name, SceneObject* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    SceneObject* o = scene->CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
  }

  Text* AddText(const char* name, SceneObject* parent, Vector2 anchor, Vector2 pos, Vector2 size, std::string s,
                int fontSize, Color color, const char* font = "DejaVuSans") {
    auto* t = AddRect(name, parent, anchor, pos, size)->sceneObject()->AddComponent<Text>();
    t->SetText(std::move(s));
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetFont(FindFont(font));
    t->SetAlignment(TextAlignment::MiddleCenter);
    // Labels do not stop taps, so a tap on the middle of the button hits the button's own image
    // and not the text above it.
    t->SetRaycastTarget(false);
    return t;
  }

  // The scaler keeps its default mode here, and the test relies on the canvas being 1080 units
  // wide: the button, anchored at the bottom centre with offset {0, 260}, is tapped at {540, 260}.
  void BuildUI() {
    SceneObject* root = scene->CreateObject("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<CanvasScaler>();
    root->AddComponent<Canvas>();
    const Color ink = Color::FromRGBA32(0x4F3F25FF);

    auto* banner = AddRect("Banner", root, {0.5f, 1}, {0, -170}, {940, 230})->sceneObject()->AddComponent<Image>();
    // The 9.4 by 2.3 sprite has the same proportions as the 940 by 230 rectangle, so stretching it
    // does not distort the rounded corners. The button's sprite keeps to the same ratio.
    banner->SetSprite(MakeSprite("panel", {9.4f, 2.3f}, {Box({0, 0}, {9.4f, 2.3f}, Color::white(), 0.4f)}));
    banner->SetColor({1, 1, 1, 0.85f});
    AddText("Title", banner->sceneObject(), {0.5f, 0.5f}, {0, 40}, {900, 110}, "Quorl", 96, ink, "DejaVuSans-Bold");
    AddText("Subtitle", banner->sceneObject(), {0.5f, 0.5f}, {0, -55}, {900, 70},
            "<color=#4F3F2580>SPEED</color> <color=#ED1B3EFF>120%</color>", 52, ink);

    AddText("Korean", root, {0.5f, 0.5f}, {0, -560}, {1000, 120}, "\uD0ED\uD558\uC5EC \uBC1C\uC0AC!", 80,
            Color::white(),
            "WenQuanYiMicroHei");  // 탭하여 발사!

    RectTransform* rt = AddRect("NextButton", root, {0.5f, 0}, {0, 260}, {520, 170});
    auto* image = rt->sceneObject()->AddComponent<Image>();
    // Two equal boxes shifted by 0.1: the dark one reaches down to -0.85 and the light one only to
    // -0.75, so a dark lip 10 canvas units high shows along the bottom edge.
    image->SetSprite(MakeSprite("button", {5.2f, 1.7f},
                                {Box({0, -0.06f}, {5.2f, 1.58f}, Color::FromRGBA32(0xB71C1CFF), 0.5f),
                                 Box({0, 0.04f}, {5.2f, 1.58f}, Color::FromRGBA32(0xE53935FF), 0.5f)}));
    button = rt->sceneObject()->AddComponent<Button>();
    AddText("Label", rt->sceneObject(), {0.5f, 0.5f}, {0, 8}, {500, 150}, "NEXT \uB2E4\uC74C", 64, Color::white(),
            "DejaVuSans-Bold");  // 다음
  }

  // Moves the bullet before each tick, so every frame sees a new position. `t` stops short of 1:
  // with 30 frames the last is 29/30, which puts the bullet near {0.15, 0.69}, just before the
  // crosshair at {0.35, 0.9}. Zero frames skip the loop, so nothing is divided by zero.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(frames);
      bullet->transform().SetPosition({-5.6f + 5.95f * t, -5.5f + 6.4f * t, -1});
      engine.Tick(1.0f / 30);
    }
  }

  Engine engine;
  Renderer* renderer = nullptr;
  Scene* scene = nullptr;
  SceneObject* bullet = nullptr;
  Button* button = nullptr;
};

// Runs one second of scene time in 30 ticks, samples known pixels, then sends a tap through the
// engine's event path. The pixel and tap positions are in 1080x1920 screen units, not in the
// 540x960 output.
TEST_F(DemoScene, RendersAndItsButtonTakesTaps) {
  Run(30);
  if (const char* path = std::getenv("QUORL_DEMO_SCREENSHOT")) {
    ASSERT_TRUE(SaveScreenshot(path));
  }
  // The button's red face at its left end, the target's white outer ring, the sky.
  EXPECT_EQ(renderer->ReadScreenPixel({360, 300}), Color::FromRGBA32(0xE53935FF));
  // At 100 screen pixels per world unit the target's centre is at {540, 1020}. This point is 130
  // pixels left of it, a radius of 1.3, within the white ring.
  EXPECT_EQ(renderer->ReadScreenPixel({410, 1020}), Color::white());
  EXPECT_EQ(renderer->ReadScreenPixel({60, 1000}), Color::FromRGBA32(0x9FD3F0FF));
  EXPECT_GT(renderer->stats().triangles, 100);

  int clicks = 0;
  // The listener refers to the local `clicks`. `sub` is declared after it and so is destroyed
  // first.
  Subscription sub = button->AddListener([&] { ++clicks; });
  PlatformEvent tap;
  tap.kind = PlatformEvent::Kind::Tap;
  tap.position = {540, 260};
  engine.PushEvent(tap);
  // The click is expected only after another tick, which gives the engine a frame to handle the
  // pushed event.
  engine.Tick(1.0f / 30);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Input::IsPointerOverUI({540, 1100}));  // the target is world, not UI
}

}  // namespace
}  // namespace engine
