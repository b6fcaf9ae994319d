#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_test_fixture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// A 100x200 software surface seen by a camera of orthographic size 1:
// 100 pixels per world unit, the world origin at pixel (50, 100).
class RenderFixture : public testing::SoftwareRenderTest {
 protected:
  RenderFixture() : SoftwareRenderTest(100, 200, "test") {}

  SpriteRenderer* AddSquare(const char* name, Vector3 pos, float size, Color color) {
    SceneObject* o = scene->CreateObject(name);
    o->transform().SetPosition(pos);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->SetSprite(MakeRectSprite(name, {size, size}, color));
    return r;
  }

  // Output pixel, (0, 0) top-left, as 0xRRGGBBAA without alpha (0xRRGGBB).
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)] >> 8; }

  struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
  };
  Box Find(uint32_t rgb) const {
    Box b;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (At(x, y) == rgb) {
          b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
          ++b.count;
        }
    return b;
  }
};

TEST_F(RenderFixture, RedSquareAtOriginLandsAtScreenCentreWithItsSize) {
  AddSquare("red", {0, 0, 0}, 0.2f, {1, 0, 0, 1});
  Frame();
  const Box b = Find(0xFF0000);
  // 0.2 units = 20 pixels, centred on (50, 100).
  EXPECT_EQ(b.x0, 40);
  EXPECT_EQ(b.x1, 59);
  EXPECT_EQ(b.y0, 90);
  EXPECT_EQ(b.y1, 109);
  EXPECT_EQ(b.count, 400);
  EXPECT_EQ(At(5, 5), 0x000000u);
}

TEST_F(RenderFixture, WorldPositionsMapUpAndRight) {
  AddSquare("red", {0.3f, -0.5f, 0}, 0.1f, {1, 0, 0, 1});
  Frame();
  const Box b = Find(0xFF0000);
  // Centre at (50 + 30, 100 + 50): screen y grows upwards, output rows downwards.
  EXPECT_EQ((b.x0 + b.x1 + 1) / 2, 80);
  EXPECT_EQ((b.y0 + b.y1 + 1) / 2, 150);
}

TEST_F(RenderFixture, CameraConversionsAreInverse) {
  camera->SetPosition({1.5f, -2, -10});
  camera->transform().SetEulerAngles({0, 0, 30});
  camera->SetOrthographicSize(2.5f);
  const Vector3 screenPoints[] = {{0, 0, 10}, {50, 100, 10}, {99, 199, 3}, {-20, 350, 0}};
  for (const Vector3& s : screenPoints) {
    const Vector3 back = camera->WorldToScreenPoint(camera->ScreenToWorldPoint(s));
    EXPECT_NEAR(back.x, s.x, 1e-3f);
    EXPECT_NEAR(back.y, s.y, 1e-3f);
    EXPECT_NEAR(back.z, s.z, 1e-4f);
  }
  const Vector3 worldPoints[] = {{0, 0, 0}, {3, 4, 1}, {-7.5f, 0.25f, 0}};
  for (const Vector3& w : worldPoints) {
    const Vector3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(w));
    EXPECT_NEAR(back.x, w.x, 1e-4f);
    EXPECT_NEAR(back.y, w.y, 1e-4f);
    EXPECT_NEAR(back.z, w.z, 1e-4f);
  }
  // The camera's position is the screen centre.
  const Vector3 c = camera->WorldToScreenPoint({1.5f, -2, 0});
  EXPECT_NEAR(c.x, 50, 1e-3f);
  EXPECT_NEAR(c.y, 100, 1e-3f);
  EXPECT_NEAR(c.z, 10, 1e-4f);
}

TEST_F(RenderFixture, AlphaBlendsOverWhatIsBelow) {
  AddSquare("red", {0, 0, 0}, 0.5f, {1, 0, 0, 1});
  SpriteRenderer* blue = AddSquare("blue", {0, 0, 0}, 0.5f, {0, 0, 1, 1});
  blue->SetColor({0, 0, 1, 0.5f});
  Frame();
  const uint32_t c = At(50, 100);
  const int r = static_cast<int>(c >> 16), g = static_cast<int>((c >> 8) & 0xFF), b = static_cast<int>(c & 0xFF);
  EXPECT_NEAR(r, 128, 2);
  EXPECT_EQ(g, 0);
  EXPECT_NEAR(b, 128, 2);
}

TEST_F(RenderFixture, SortingOrderWinsOverSceneOrderAndZ) {
  SpriteRenderer* green = AddSquare("green", {0, 0, -5}, 0.5f, {0, 1, 0, 1});  // nearer, earlier
  SpriteRenderer* red = AddSquare("red", {0.1f, 0, 0}, 0.5f, {1, 0, 0, 1});
  green->SetSortingOrder(1);
  Frame();
  EXPECT_EQ(At(50, 100), 0x00FF00u);
  // Equal orders: the farther one (larger z) is drawn first, so green stays on top.
  green->SetSortingOrder(0);
  Frame();
  EXPECT_EQ(At(50, 100), 0x00FF00u);
  // Equal orders and z: the later in the scene draws on top.
  green->transform().SetPosition({0, 0, 0});
  Frame();
  EXPECT_EQ(At(50, 100), 0xFF0000u);
  red->SetSortingOrder(-1);
  Frame();
  EXPECT_EQ(At(50, 100), 0x00FF00u);
}

TEST_F(RenderFixture, DisabledOrInactiveRenderersAreNotDrawn) {
  SpriteRenderer* red = AddSquare("red", {0, 0, 0}, 0.2f, {1, 0, 0, 1});
  red->SetEnabled(false);
  Frame();
  EXPECT_EQ(Find(0xFF0000).count, 0);
  red->SetEnabled(true);
  red->sceneObject()->SetActive(false);
  Frame();
  EXPECT_EQ(Find(0xFF0000).count, 0);
  red->sceneObject()->SetActive(true);
  Frame();
  EXPECT_EQ(Find(0xFF0000).count, 400);
}

TEST_F(RenderFixture, MaskClipsInsideAndOutside) {
  // The mask covers the left half of the square.
  SceneObject* maskObject = scene->CreateObject("mask");
  maskObject->transform().SetPosition({-0.25f, 0, 0});
  maskObject->AddComponent<SpriteMask>()->SetSprite(MakeRectSprite("m", {0.5f, 1}, Color::white()));
  SpriteRenderer* red = AddSquare("red", {0, 0, 0}, 0.4f, {1, 0, 0, 1});
  red->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
  Frame();
  Box b = Find(0xFF0000);
  EXPECT_EQ(b.x0, 30);
  EXPECT_EQ(b.x1, 49);
  EXPECT_EQ(b.count, 20 * 40);

  red->SetMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
  Frame();
  b = Find(0xFF0000);
  EXPECT_EQ(b.x0, 50);
  EXPECT_EQ(b.x1, 69);
  EXPECT_EQ(b.count, 20 * 40);

  red->SetMaskInteraction(SpriteMaskInteraction::None);
  Frame();
  EXPECT_EQ(Find(0xFF0000).count, 40 * 40);
}

TEST_F(RenderFixture, RoundMaskClipsToACircle) {
  SceneObject* maskObject = scene->CreateObject("mask");
  maskObject->AddComponent<SpriteMask>()->SetSprite(MakeEllipseSprite("m", {0.4f, 0.4f}, Color::white()));
  SpriteRenderer* red = AddSquare("red", {0, 0, 0}, 1, {1, 0, 0, 1});
  red->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
  Frame();
  const Box b = Find(0xFF0000);
  EXPECT_NEAR(b.count, 3.14159 * 20 * 20, 40);  // a disc of radius 20 pixels
  EXPECT_EQ(At(50, 100), 0xFF0000u);
  EXPECT_EQ(At(33, 83), 0x000000u);  // the square's corner region is cut away
}

TEST_F(RenderFixture, HugeOrBrokenTransformsDoNotBreakTheFrame) {
  SpriteRenderer* huge = AddSquare("huge", {0, 0, 0}, 1, {1, 0, 0, 1});
  huge->transform().SetLocalScale({1e12f, 1e12f, 1});
  SpriteRenderer* broken = AddSquare("broken", {std::nanf(""), 0, 0}, 1, {0, 1, 0, 1});
  broken->SetSortingOrder(1);
  Frame();
  EXPECT_EQ(Find(0xFF0000).count, width * height);  // covers the whole screen
  EXPECT_EQ(Find(0x00FF00).count, 0);               // a position that is not a number draws nothing
}

TEST_F(RenderFixture, TiledSpriteFillsItsSize) {
  SpriteRenderer* r = AddSquare("tile", {0, 0, 0}, 0.1f, {1, 0, 0, 1});
  r->SetDrawMode(SpriteDrawMode::Tiled);
  r->SetSize({0.36f, 0.2f});  // 3.6 tiles: the partial ones at both ends are cut
  Frame();
  const Box b = Find(0xFF0000);
  EXPECT_EQ(b.x0, 32);
  EXPECT_EQ(b.x1, 67);
  EXPECT_EQ(b.y1 - b.y0 + 1, 20);
  EXPECT_EQ(b.count, 36 * 20);
}

TEST_F(RenderFixture, VectorShapesAndOutlinesDraw) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "target";
  sprite->size = {0.6f, 0.6f};
  Shape disc;
  disc.type = ShapeKind::Ellipse;
  disc.size = {0.6f, 0.6f};
  disc.color = {0, 0, 1, 1};
  disc.outline = {{1, 1, 1, 1}, 0.05f};
  Shape tri;
  tri.type = ShapeKind::Polygon;
  tri.points = {{-0.1f, -0.1f}, {0.1f, -0.1f}, {0, 0.1f}};
  tri.color = {0, 1, 0, 1};
  Shape line;
  line.type = ShapeKind::Polyline;
  line.points = {{-0.3f, 0.2f}, {0.3f, 0.2f}};
  line.width = 0.04f;
  line.color = {1, 0, 0, 1};
  sprite->shapes = {disc, tri, line};
  SceneObject* o = scene->CreateObject("target");
  o->AddComponent<SpriteRenderer>()->SetSprite(sprite);
  Frame();
  EXPECT_EQ(At(50, 100), 0x00FF00u);  // the triangle on top of the disc
  EXPECT_EQ(At(50, 120), 0x0000FFu);  // the disc
  EXPECT_EQ(At(50, 128), 0xFFFFFFu);  // its outline, 5 pixels inside the edge at 30
  EXPECT_EQ(At(50, 80), 0xFF0000u);   // the line across the top
  EXPECT_EQ(At(50, 135), 0x000000u);  // outside
}

TEST_F(RenderFixture, FlipMirrorsAboutThePivot) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "half";
  sprite->size = {0.4f, 0.2f};
  Shape right;
  right.center = {0.1f, 0};
  right.size = {0.2f, 0.2f};
  right.color = {1, 0, 0, 1};
  sprite->shapes = {right};
  SceneObject* o = scene->CreateObject("half");
  auto* r = o->AddComponent<SpriteRenderer>();
  r->SetSprite(sprite);
  Frame();
  EXPECT_EQ(Find(0xFF0000).x0, 50);
  r->SetFlipX(true);
  Frame();
  EXPECT_EQ(Find(0xFF0000).x1, 49);
}

TEST_F(RenderFixture, TrailFollowsTheObjectAndClears) {
  SceneObject* o = scene->CreateObject("bullet");
  auto* trail = o->AddComponent<TrailRenderer>();
  trail->SetWidthMultiplier(0.1f);
  trail->SetTime(10);
  for (int i = 0; i <= 5; ++i) {
    o->transform().SetPosition({-0.4f + 0.16f * static_cast<float>(i), 0, 0});
    Frame();
  }
  EXPECT_EQ(trail->positionCount(), 6);
  EXPECT_EQ(At(40, 100), 0xFFFFFFu);  // along the path
  EXPECT_EQ(At(40, 90), 0x000000u);   // beside it (half width is 5 pixels)
  trail->SetMaterialColor({1, 1, 1, 0});
  Frame();
  EXPECT_EQ(At(40, 100), 0x000000u);  // a transparent material hides it
  trail->SetMaterialColor(Color::white());
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  Frame();
  EXPECT_EQ(At(40, 100), 0x000000u);
}

TEST_F(RenderFixture, TrailPointsExpireAfterTheirTime) {
  SceneObject* o = scene->CreateObject("bullet");
  auto* trail = o->AddComponent<TrailRenderer>();
  trail->SetTime(0.5f);
  for (int i = 0; i < 10; ++i) {
    o->transform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
    engine.Tick(0.1f);
  }
  // Points live 0.5 s: at most the last five remain.
  EXPECT_LE(trail->positionCount(), 5);
  EXPECT_GE(trail->positionCount(), 4);
  trail->SetEmitting(false);
  for (int i = 0; i < 6; ++i) engine.Tick(0.1f);
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(RenderFixture, ParticlesEmitAtTheirRateAndStopGracefully) {
  SceneObject* o = scene->CreateObject("sparks");
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->main.startLifetime = 1;
  ps->emission.rateOverTime = 20;
  ps->main.startColor = {1, 1, 0, 1};
  ps->main.startSize = 0.1f;
  ps->Play();
  for (int i = 0; i < 25; ++i) engine.Tick(0.02f);  // 0.5 s
  EXPECT_NEAR(ps->particleCount(), 10, 1);
  Frame();
  EXPECT_GT(Find(0xFFFF00).count, 0);
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  const int before = ps->particleCount();
  engine.Tick(0.02f);
  EXPECT_LE(ps->particleCount(), before);  // no new ones
  EXPECT_GT(ps->particleCount(), 0);       // the old ones live on
  for (int i = 0; i < 60; ++i) engine.Tick(0.02f);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  engine.Tick(0.1f);
  EXPECT_GT(ps->particleCount(), 0);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderFixture, LetterboxesAWiderOutput) {
  // A 200x200 output showing a 100x200 logical screen: bars left and right.
  Engine e2;
  RenderOptions o;
  o.backend = RenderBackend::Software;
  o.width = 200;
  o.height = 200;
  o.logicalWidth = 100;
  o.logicalHeight = 200;
  Renderer& r = InstallRenderer(e2, o);
  Scene* s = e2.CreateScene("box");
  auto* cam = s->CreateObject("cam")->AddComponent<Camera>();
  cam->SetOrthographicSize(1);
  cam->SetBackgroundColor({0, 0, 1, 1});
  e2.Tick(0.016f);
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(r.ReadPixels(px, w, h));
  EXPECT_EQ(px[100 * 200 + 10] >> 8, 0x000000u);   // bar
  EXPECT_EQ(px[100 * 200 + 100] >> 8, 0x0000FFu);  // the screen, centred
  EXPECT_EQ(px[100 * 200 + 190] >> 8, 0x000000u);
  EXPECT_EQ(r.screenWidth(), 100);
  const Vector2 centre = r.WindowToScreen(100, 100);
  EXPECT_NEAR(centre.x, 50, 1e-3f);
  EXPECT_NEAR(centre.y, 100, 1e-3f);
  // A browser page maps its canvas through the output's pixels, both ways:
  // the screen's bottom-left corner is where the left bar ends, at the bottom.
  const Vector2 corner = r.ScreenToOutput({0, 0});
  EXPECT_NEAR(corner.x, 50, 1e-3f);
  EXPECT_NEAR(corner.y, 200, 1e-3f);
  const Vector2 back = r.OutputToScreen(r.ScreenToOutput({12.5f, 150}));
  EXPECT_NEAR(back.x, 12.5f, 1e-3f);
  EXPECT_NEAR(back.y, 150, 1e-3f);
  // The frame as a canvas's bytes: R, G, B, A per pixel; only at the output's size.
  std::vector<uint8_t> bytes(static_cast<size_t>(w) * h * 4);
  ASSERT_TRUE(r.ReadPixelsRgba32(bytes.data(), w, h));
  const size_t inside = (100 * 200 + 100) * 4;
  EXPECT_EQ((std::vector<uint8_t>{bytes[inside], bytes[inside + 1], bytes[inside + 2], bytes[inside + 3]}),
            (std::vector<uint8_t>{0, 0, 255, 255}));
  EXPECT_FALSE(r.ReadPixelsRgba32(bytes.data(), 100, 100));
}

TEST(RendererNone, DrawsNothingButKeepsTheScreenAndCameras) {
  Engine e;
  Renderer& r = InstallRenderer(e, RenderBackend::None);
  EXPECT_FALSE(r.hasOutput());
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
  Scene* s = e.CreateScene("s");
  auto* cam = s->CreateObject("cam")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  // The default camera: 100 pixels per unit, so the top-right corner is (5.4, 9.6).
  EXPECT_NEAR(cam->ScreenToWorldPoint({1080, 1920, 0}).y, 9.6f, 1e-4f);
  EXPECT_NEAR(cam->ScreenToWorldPoint({1080, 1920, 0}).x, 5.4f, 1e-4f);
  e.Tick(0.016f);
  EXPECT_EQ(r.stats().drawCalls, 0);
  cam->sceneObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_FALSE(SaveScreenshot("/tmp/never.png"));
}

// Records the platform events the engine hands to systems.
class EventLog final : public System {
 public:
  void OnPlatformEvent(const PlatformEvent& e) override { events.push_back(e); }
  std::vector<PlatformEvent> events;
};

TEST(RendererWindow, OpensAWindowAndTurnsItsEventsIntoPlatformEvents) {
  // The tests run with SDL's dummy video driver: a real window back end
  // without a display.
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
  Engine e;
  Renderer& r = InstallRenderer(e, RenderBackend::Window);
  ASSERT_TRUE(r.hasOutput());
  EXPECT_EQ(r.screenWidth(), 1080);  // logical size over a 540x960 window
  EXPECT_EQ(r.screenHeight(), 1920);
  auto* log = e.Add(std::make_unique<EventLog>());
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 270;  // window pixels, origin top-left
  down.button.y = 240;
  SDL_PushEvent(&down);
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&up);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  PumpPlatformEvents(e);
  e.Tick(0.016f);
  ASSERT_EQ(log->events.size(), 3u);
  EXPECT_EQ(log->events[0].kind, PlatformEvent::Kind::PointerDown);
  EXPECT_EQ(log->events[1].kind, PlatformEvent::Kind::PointerUp);
  EXPECT_EQ(log->events[2].kind, PlatformEvent::Kind::Back);
  // Half-size window: (270, 240) from the top-left is (540, 1440) from the bottom-left.
  EXPECT_NEAR(log->events[0].position.x, 540, 1e-3f);
  EXPECT_NEAR(log->events[0].position.y, 1440, 1e-3f);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  PumpPlatformEvents(e);
  e.Tick(0.016f);
  EXPECT_TRUE(e.quitRequested());
}

// A lost graphics device (a browser's WebGL context): made again when it can
// be, else the frames go on in software, drawn as before. The dummy video
// driver has no accelerated renderer, so the reset fails as a browser's
// would that cannot restore its context.
TEST(RendererWindow, ADeviceThatCannotBeMadeAgainFallsBackToSoftwareAndDrawsTheSame) {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
  Engine e;
  Renderer& r = InstallRenderer(e, RenderBackend::Window);
  ASSERT_TRUE(r.hasOutput());
  Scene* s = e.CreateScene("device");
  s->CreateObject("cam")->AddComponent<Camera>()->SetBackgroundColor({0, 0, 1, 1});
  s->CreateObject("square")->AddComponent<SpriteRenderer>()->SetSprite(MakeRectSprite("square", {1, 1}, {1, 0, 0, 1}));
  const auto centreAndCorner = [&] { return std::pair{r.ReadScreenPixel({540, 960}), r.ReadScreenPixel({20, 20})}; };
  e.Tick(0.016f);
  const auto before = centreAndCorner();
  EXPECT_EQ(before.first, (Color{1, 0, 0, 1}));
  EXPECT_EQ(before.second, (Color{0, 0, 1, 1}));

  Log::ClearLines();
  EXPECT_FALSE(r.ResetDevice());
  EXPECT_TRUE(Log::Contains("the graphics device could not be made again"));
  EXPECT_FALSE(r.hasOutput());
  e.Tick(0.016f);  // nothing to draw with: the frame goes on without drawing

  ASSERT_TRUE(r.SwitchToSoftware());
  EXPECT_EQ(r.backend(), RenderBackend::Software);
  ASSERT_TRUE(r.hasOutput());
  e.Tick(0.016f);
  EXPECT_EQ(centreAndCorner(), before);
  EXPECT_EQ(r.screenWidth(), 1080);
  EXPECT_EQ(r.screenHeight(), 1920);
}

TEST(RendererScreenshot, SavesTheFrameAsPng) {
  Engine e;
  RenderOptions o;
  o.backend = RenderBackend::Software;
  o.width = 54;
  o.height = 96;
  Renderer& r = InstallRenderer(e, o);
  Scene* s = e.CreateScene("shot");
  s->CreateObject("cam")->AddComponent<Camera>()->SetBackgroundColor({0, 1, 0, 1});
  e.Tick(0.016f);
  const std::string path = ::testing::TempDir() + "render_shot.png";
  ASSERT_TRUE(SaveScreenshot(path));
  SDL_Surface* png = IMG_Load(path.c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, 54);
  EXPECT_EQ(png->h, 96);
  SDL_FreeSurface(png);
  EXPECT_FALSE(r.SaveScreenshot("/nonexistent-dir/x.png"));
}

}  // namespace
}  // namespace engine
