// The shipped game scene as a player sees it: rendered pixels of the aim
// lines over several aims.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_scene_world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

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

}  // namespace
}  // namespace quorl::app
