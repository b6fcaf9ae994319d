#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/audio/wav.h"
#include "tools/synth/sounds.h"

namespace synth {
namespace {

const char* const kGameSounds[] = {
    "click",    "wrong", "gacha", "stage_transition", "reload", "target_paper", "aim",     "shoot",        "hit",
    "miss",     "alarm", "clank", "erase_folder",     "bell",   "xmas",         "monster", "monster_boom", "spray",
    "pendulum", "bgm"};

// Each recipe rendered once for the whole program (rendering is the slow part).
const Buffer& Rendered(const Recipe& r) {
  static std::map<std::string, Buffer> cache;
  auto it = cache.find(r.name);
  if (it == cache.end()) it = cache.emplace(r.name, RenderFinished(r)).first;
  return it->second;
}

TEST(Synth, HasEverySoundTheGamePlays) {
  for (const char* name : kGameSounds) EXPECT_NE(FindRecipe(name), nullptr) << name;
}

TEST(Synth, RendersAreRepeatable) {
  for (const Recipe& r : Recipes()) EXPECT_EQ(RenderFinished(r), Rendered(r)) << r.name;
}

TEST(Synth, EffectsAreShortGentleAndStartAndEndInSilence) {
  for (const Recipe& r : Recipes()) {
    if (r.loop) continue;
    const Buffer& b = Rendered(r);
    const double seconds = static_cast<double>(b.size()) / kSampleRate;
    EXPECT_GT(seconds, 0.04) << r.name;
    EXPECT_LT(seconds, 1.5) << r.name;
    // Peaks at kPeakDb, lower only where a dense sound is held to kLoudestDb.
    EXPECT_LE(PeakDb(b), kPeakDb + 0.05) << r.name;
    EXPECT_GE(PeakDb(b), kPeakDb - 6) << r.name;
    EXPECT_LE(LoudestDb(b, 0.1), kLoudestDb + 0.05) << r.name;
    // Faded edges: no click when a clip starts or is cut at its end.
    EXPECT_LT(std::fabs(b.front()), 1e-3f) << r.name;
    EXPECT_LT(std::fabs(b.back()), 1e-3f) << r.name;
  }
}

TEST(Synth, MusicLoopsWithoutASeam) {
  const Recipe* bgm = FindRecipe("bgm");
  ASSERT_NE(bgm, nullptr);
  const Buffer& b = Rendered(*bgm);
  EXPECT_NEAR(PeakDb(b), kPeakDb, 0.05);
  EXPECT_GT(static_cast<double>(b.size()) / kSampleRate, 8.0);
  // The step from the last sample back to the first is an ordinary one.
  std::vector<float> steps;
  for (size_t i = 1; i < b.size(); ++i) steps.push_back(std::fabs(b[i] - b[i - 1]));
  std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
  const float p99 = steps[steps.size() * 99 / 100];
  EXPECT_LE(std::fabs(b.front() - b.back()), p99);
}

// The committed WAVs are what the recipes make (regenerate with the `sounds` target).
TEST(Synth, AssetsMatchTheRecipes) {
  for (const Recipe& r : Recipes()) {
    const std::string path = std::string(QUORL_SOURCE_DIR) + "/assets/sounds/" + r.name + ".wav";
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(engine::ReadFileBytes(path, bytes, error)) << path << ": " << error;
    engine::WavData wav;
    ASSERT_TRUE(engine::ParseWav(bytes, wav, error)) << path << ": " << error;
    EXPECT_EQ(wav.sampleRate, kSampleRate) << r.name;
    EXPECT_EQ(wav.channels, 1) << r.name;
    const std::vector<int16_t> expected = ToPcm16(Rendered(r));
    ASSERT_EQ(wav.samples.size(), expected.size()) << r.name;
    int worst = 0;
    for (size_t i = 0; i < expected.size(); ++i) worst = std::max(worst, std::abs(wav.samples[i] - expected[i]));
    EXPECT_LE(worst, 2) << r.name << " differs from its recipe; regenerate the sounds";
  }
}

}  // namespace
}  // namespace synth
