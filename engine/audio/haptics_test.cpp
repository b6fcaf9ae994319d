/*
 * Checks haptics through the recorder and through the silent default. Each test makes its own
 * Engine first, since Haptics::Current() works on the current engine and installs into it when it
 * has no haptics yet.
 */
#include "engine/audio/haptics.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Haptics, TheRecorderListsEachPulseWithItsTime) {
  Engine engine;
  Haptics& haptics = InstallHaptics(engine, HapticsBackendKind::Recording);
  ASSERT_NE(haptics.recorder(), nullptr);
  haptics.Play(HapticType::Warning);
  // Steps of 0.25 are exact in binary, so the summed times can be compared without a tolerance.
  engine.Tick(0.25f);
  Haptics::Current().Play(HapticType::HeavyImpact);
  engine.Tick(0.25f);
  Haptics::Current().Play(HapticType::Success);

  const auto& pulses = haptics.recorder()->pulses();
  ASSERT_EQ(pulses.size(), 3u);
  EXPECT_EQ(pulses[0].type, HapticType::Warning);
  EXPECT_EQ(pulses[1].type, HapticType::HeavyImpact);
  EXPECT_EQ(pulses[2].type, HapticType::Success);
  EXPECT_DOUBLE_EQ(pulses[0].time, 0.0);
  EXPECT_DOUBLE_EQ(pulses[1].time, 0.25);
  EXPECT_DOUBLE_EQ(pulses[2].time, 0.5);
}

TEST(Haptics, DesktopHasNothingToBuzz) {
  Engine engine;
  Haptics& haptics = Haptics::Current();  // none installed: the desktop default
  EXPECT_EQ(haptics.kind(), HapticsBackendKind::None);
  EXPECT_EQ(haptics.recorder(), nullptr);
  haptics.Play(HapticType::Success);  // and nothing happens
  // Current() has already installed the silent kind, so this request for a recorder gets the
  // existing system back.
  EXPECT_EQ(&InstallHaptics(engine, HapticsBackendKind::Recording), &haptics);
}

TEST(Haptics, TypesHaveNames) {
  EXPECT_STREQ(HapticTypeName(HapticType::Warning), "warning");
  EXPECT_STREQ(HapticTypeName(HapticType::Success), "success");
  EXPECT_STREQ(HapticTypeName(HapticType::HeavyImpact), "heavy impact");
}

}  // namespace
}  // namespace engine
