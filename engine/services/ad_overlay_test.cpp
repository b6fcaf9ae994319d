// The window's ad overlay, drawn in software and tapped as a player would.
#include "engine/services/ad_overlay.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/scene/scene_object.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

// The tests read pixels back, so the world has to be drawn, here without a GPU.
testing::WorldOptions Drawn() {
  testing::WorldOptions o;
  o.render = RenderBackend::Software;
  return o;
}

// The close button is anchored at half the width and 240 up from the bottom edge; 540 is half of a
// 1080-wide screen.
constexpr Vector2 kClose{540, 240};  // logical screen pixels, origin bottom-left

TEST(AdOverlay, CoversTheGameTakesTapsAndClosesOnlyAfterItsCountdown) {
  testing::World world(Drawn());
  world.scene();
  AdOverlay overlay(world.engine());
  std::optional<bool> watched;
  overlay.PresentFullscreen(AdFormat::Interstitial, 3, [&](bool w) { watched = w; });
  world.Step();
  ASSERT_NE(overlay.fullscreen(), nullptr);
  // The interstitial creative is blue (red 0.22, blue 0.93) and the rewarded one orange, so the
  // two checks below also tell the formats apart.
  const Color centre = world.Pixel(540, 960);
  EXPECT_GT(centre.b, 0.8f) << "the creative fills the middle of the screen";
  EXPECT_LT(centre.r, 0.4f);

  world.Tap(kClose);  // the close button is not there yet: the backdrop takes the tap
  world.Step();
  EXPECT_FALSE(watched.has_value());
  // Slightly more than the 3 seconds asked for, so that the countdown has passed zero and the
  // button is active.
  world.StepSeconds(3.1f);
  world.Tap(kClose);
  world.Step(2);
  ASSERT_TRUE(watched.has_value());
  EXPECT_TRUE(*watched);
  EXPECT_EQ(overlay.fullscreen(), nullptr);
}

TEST(AdOverlay, ARewardedAdSkippedEarlyIsNotWatched) {
  testing::World world(Drawn());
  world.scene();
  AdOverlay overlay(world.engine());
  std::optional<bool> watched;
  overlay.PresentFullscreen(AdFormat::Rewarded, 5, [&](bool w) { watched = w; });
  // About 4 of the 5 seconds remain, so Close reports false, yet the button already works because
  // the format is Rewarded.
  world.StepSeconds(1);
  world.Tap(kClose);
  world.Step(2);
  ASSERT_TRUE(watched.has_value());
  EXPECT_FALSE(*watched);
}

TEST(AdOverlay, TheBannerStripSitsAtItsPositionAndOutlivesTheScene) {
  testing::World world(Drawn());
  Scene* game = world.scene();
  AdOverlay overlay(world.engine());
  overlay.ShowBanner(BannerPosition::BottomCenter);
  // The banner's root is in the persistent scene, so unloading the game scene must not take it
  // along.
  world.engine().UnloadScene(game);
  world.Step();
  ASSERT_NE(overlay.banner(), nullptr);
  // The strip covers heights 0 to 160, so 40 falls inside it and 800 well above it.
  const Color strip = world.Pixel(540, 40);
  const Color above = world.Pixel(540, 800);
  EXPECT_NE(strip, above);
  overlay.HideBanner();
  world.Step();
  EXPECT_EQ(overlay.banner(), nullptr);
}

}  // namespace
}  // namespace engine
