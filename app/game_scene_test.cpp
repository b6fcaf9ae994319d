// The shipped game scene as a player sees it: rendered pixels of the aim
// lines over several aims.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "app/game_scene_world.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_target.h"
#include "game/shooting/aim_hint.h"
#include "game/targets/target_behaviour.h"

namespace quorl::app {
namespace {

constexpr uint32_t kLineCore = 0xFF2E4DFF;  // the default rifle's line, RGBA

using testing::GameSceneWorld;

// How many pixel rows of the output column at x show the line's bright core:
// rows that the line's renderer changes (the frame drawn with and without
// it) to the core's colour, whatever the art behind.
int CoreRows(GameSceneWorld& g, engine::SpriteRenderer& line, int x, uint32_t core) {
  engine::Renderer* r = g.renderer();
  std::vector<uint32_t> with, without;
  int w = 0, h = 0;
  line.SetEnabled(false);
  r->RenderFrame(false);
  r->ReadPixels(without, w, h);
  line.SetEnabled(true);
  r->RenderFrame(false);
  r->ReadPixels(with, w, h);
  const auto near = [](uint32_t a, uint32_t b) {
    for (int shift = 8; shift < 32; shift += 8) {
      const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
      if (d > 0x30 || d < -0x30) return false;
    }
    return true;
  };
  int rows = 0;
  for (int y = 0; y < h; ++y) {
    const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    rows += with[i] != without[i] && near(with[i], core);
  }
  return rows;
}

TEST(GameSceneTest, TheSwayingLineIsDrawnAsWideOnTheFifthAimAsOnTheFirst) {
  GameSceneWorld g;
  ASSERT_NE(g.scene, nullptr);
  ASSERT_TRUE(g.StartPlaying());
  std::vector<int> widths;
  for (int aim = 1; aim <= 5; ++aim) {
    SCOPED_TRACE("aim " + std::to_string(aim));
    g.world.Step(60);  // past the fade-in and the camera pan to the stage
    auto* line = const_cast<AimLine*>(g.scope()->HorizontalAim())->spriteRenderer();
    ASSERT_NE(line, nullptr);
    widths.push_back(CoreRows(g, *line, 270, kLineCore));
    g.LockBoth();
    if (aim < 5) {
      ASSERT_TRUE(g.NextAim());
    }
  }
  // At 540 x 960 the band is about 6 px; where it falls on the pixel grid
  // moves it by one.
  EXPECT_GE(widths[0], 5) << "the bright band, not a hairline";
  for (size_t i = 1; i < widths.size(); ++i) EXPECT_NEAR(widths[i], widths[0], 1) << "aim " << i + 1;
}

TEST(GameSceneTest, InTheBackgroundTheSwayingLineStandsAndGoesOnFromWhereItWas) {
  GameSceneWorld g(engine::RenderBackend::None);
  ASSERT_TRUE(g.StartPlaying());
  g.world.Step(20);
  const AimLine* line = g.scope()->HorizontalAim();
  g.world.AppPause(true);
  g.world.Step(1);  // the frame that hears it
  const engine::Vector2 before = line->CurrentPosition();
  const double gameTime = engine::Time::time();
  g.world.Step(120);
  EXPECT_EQ(line->CurrentPosition().y, before.y);
  EXPECT_EQ(engine::Time::time(), gameTime);
  EXPECT_TRUE(line->IsSwaying()) << "still aiming, only stopped";
  g.world.AppPause(false);
  g.world.Step(3);
  EXPECT_NE(line->CurrentPosition().y, before.y);
  EXPECT_LT(engine::Time::time() - gameTime, 0.1) << "a few frames on, not the two seconds spent away";
}

TEST(GameSceneTest, TheAimingHintShowsOnlyWhileALineSways) {
  GameSceneWorld g(engine::RenderBackend::None);
  auto* hint = g.Find<engine::Text>("Hint");
  ASSERT_NE(hint, nullptr);
  const auto shown = [&] { return hint->enabled() && hint->sceneObject()->activeInHierarchy(); };
  g.world.Step(30);
  EXPECT_FALSE(shown()) << "the title and its tutorial";
  ASSERT_TRUE(g.StartPlaying());
  EXPECT_TRUE(g.world.StepUntil(shown, 120)) << "once the camera rests on the stage";
  g.world.Tap(GameSceneWorld::kPlayField);
  g.world.Step(2);
  EXPECT_TRUE(shown()) << "the second line sways";
  g.world.Tap(GameSceneWorld::kPlayField);
  g.world.Step(2);
  ASSERT_EQ(g.scope()->GetStatus(), Scope::Status::Ready);
  // From the shot until the next aim sways (a miss) or for the whole result
  // panel (a hit), hidden every frame.
  int hiddenFrames = 0;
  g.world.StepUntil(
      [&] {
        if (g.AimingHorizontally()) return true;
        EXPECT_FALSE(shown()) << "frame " << hiddenFrames << " after the shot, status " << static_cast<int>(g.status());
        return ++hiddenFrames > 240;
      },
      300);
  EXPECT_GT(hiddenFrames, 20);
}

TEST(GameSceneTest, TheAimLinesAreDrawnOnlyInsideTheScopesCircle) {
  GameSceneWorld g;
  ASSERT_TRUE(g.StartPlaying());
  g.world.Step(60);
  engine::Renderer* r = g.renderer();
  // The view's circle in output pixels: the scope's centre and radius
  // (world units, as the content draws them) through the camera.
  constexpr float kScopeRadius = 5.3f, kScopeCentreY = 0.8f;
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const engine::Vector3 cam = camera->transform().position();
  const engine::Vector3 c = camera->WorldToScreenPoint({cam.x, cam.y + kScopeCentreY, 0});
  const engine::Vector3 e = camera->WorldToScreenPoint({cam.x + kScopeRadius, cam.y + kScopeCentreY, 0});
  const engine::Vector2 centre = r->screenToOutput().Apply({c.x, c.y});
  const float radius = r->screenToOutput().Apply({e.x, e.y}).x - centre.x;
  for (const AimLine* line : {g.scope()->HorizontalAim(), g.scope()->VerticalAim()}) {
    SCOPED_TRACE(line->sceneObject()->name());
    if (line == g.scope()->VerticalAim()) {
      g.world.Tap(GameSceneWorld::kPlayField);
      g.world.Step(40);
    }
    auto* sprite = const_cast<AimLine*>(line)->spriteRenderer();
    std::vector<uint32_t> with, without;
    int w = 0, h = 0;
    sprite->SetEnabled(false);
    r->RenderFrame(false);
    r->ReadPixels(without, w, h);
    sprite->SetEnabled(true);
    r->RenderFrame(false);
    r->ReadPixels(with, w, h);
    int inside = 0, outside = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
        if (with[i] == without[i]) continue;
        const float d = std::hypot(static_cast<float>(x) + 0.5f - centre.x, static_cast<float>(y) + 0.5f - centre.y);
        (d <= radius + 1 ? inside : outside) += 1;
      }
    EXPECT_GT(inside, 100) << "the line is drawn";
    EXPECT_EQ(outside, 0) << "nothing of it beyond the ring";
  }
}

// Every text of the game scene, on every stage, fits its box at the size it
// is drawn: UI texts (with best fit where they have it) and the boxed texts
// of the stage art (signs, speech bubbles).
TEST(GameSceneTest, EveryVisibleTextFitsItsBoxOnEveryStage) {
  GameSceneWorld g;
  ASSERT_NE(g.scene, nullptr);
  g.world.Step(2);
  engine::Renderer* r = g.renderer();
  auto* controller = g.Find<StageController>("StageController");
  ASSERT_NE(controller, nullptr);
  int boxedTexts = 0;
  for (const auto& stageRef : controller->GetStageDesignGo()) {
    engine::SceneObject* stage = stageRef.get();
    ASSERT_NE(stage, nullptr);
    SCOPED_TRACE(stage->name());
    for (engine::SpriteRenderer* sr : stage->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
      if (!sr->sprite()) continue;
      for (const engine::Shape& s : sr->sprite()->shapes) {
        if (s.type != engine::ShapeKind::Text || s.box.x <= 0) continue;
        ++boxedTexts;
        engine::TextLayout layout;
        layout.Update(r->glyphs(), engine::ShapeTextInput(s, *engine::FindFont(s.font), 64));
        EXPECT_TRUE(layout.fitsBox()) << sr->sprite()->name << ": \"" << s.text << "\"";
      }
    }
  }
  EXPECT_GE(boxedTexts, 20) << "the signs and bubbles have boxes";

  // The UI, with the longest texts it takes: every stage's target name on
  // the result card.
  std::vector<std::string> names;
  for (const auto& stageRef : controller->GetStageDesignGo())
    for (auto* t : stageRef->GetComponentsInChildren<TargetBehaviour>(true)) {
      std::string name = t->Info().name;
      for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      names.push_back(fmt::format("{} {}m", name, t->Info().mDistance));
    }
  ASSERT_FALSE(names.empty());
  std::vector<engine::Text*> texts;
  for (size_t i = 0; i < g.scene->rootCount(); ++i)
    for (engine::Text* t : g.scene->root(i)->GetComponentsInChildren<engine::Text>(true)) texts.push_back(t);
  ASSERT_GT(texts.size(), 10u);
  for (engine::Text* t : texts) {
    SCOPED_TRACE(t->sceneObject()->name() + ": \"" + t->text() + "\"");
    EXPECT_TRUE(t->FitsRect());
    if (t->sceneObject()->name() != "TargetName") continue;
    const std::string authored = t->text();
    for (const std::string& name : names) {
      t->SetText(name);
      EXPECT_TRUE(t->FitsRect()) << name;
    }
    t->SetText(authored);
  }
}

}  // namespace
}  // namespace quorl::app
