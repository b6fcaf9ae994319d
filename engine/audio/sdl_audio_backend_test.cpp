// The SDL2_mixer back end on the dummy driver: it opens headless and the
// mixer really plays clips through to their end.
#include "engine/audio/sdl_audio_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/log/log.h"

namespace engine {
namespace {

// Gives each test its own engine with the SDL back end installed, plus helpers for letting real
// time pass and for reading the log. The mixer plays in real time, apart from the engine's frames,
// so the tests wait on conditions rather than on a fixed number of ticks.
class SdlAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture's members are built before SetUp runs, so whatever opening the device logged is
    // dropped here as well.
    Log::ClearLines();
    // This must stay ahead of the cast below: static_cast checks nothing, and using another back
    // end through it would be undefined. A fatal failure here also keeps the test body from
    // running.
    ASSERT_EQ(audio.backendKind(), AudioBackendKind::Sdl) << "the dummy driver did not open";
    sdl = static_cast<SdlAudioBackend*>(&audio.backend());
  }
  // Runs frames on the wall clock until `done` holds; false after `limit` seconds.
  template <class F>
  bool RunUntil(F done, double limit = 5.0) {
    const auto begin = std::chrono::steady_clock::now();
    // The condition is tested before the first frame, so one that already holds returns true
    // without a tick.
    while (!done()) {
      if (std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() > limit) return false;
      // The sleep gives the mixer real time to play. It may last longer than 5 ms while the tick
      // stays at 5 ms, so the ticked time can fall behind the clock.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      engine.Tick(0.005f);
    }
    return true;
  }
  bool NoAudioErrors() {
    // A line with the audio tag counts as an error unless it contains "opened", the word in the
    // back end's success message.
    for (const std::string& line : Log::Lines())
      if (line.find("[ Audio ]") != std::string::npos && line.find("opened") == std::string::npos) return false;
    return true;
  }

  Engine engine;
  // Declared after the engine because its initializer uses it; members are built in declaration
  // order.
  Audio& audio = InstallAudio(engine, AudioBackendKind::Sdl, {QUORL_SOURCE_DIR "/assets", true});
  SdlAudioBackend* sdl = nullptr;
};

TEST_F(SdlAudio, OpensHeadlessAndPlaysAClipToItsEnd) {
  EXPECT_EQ(sdl->driver(), "dummy");
  const AudioClipRef click = audio.Clip("click");
  ASSERT_NE(click, nullptr);
  ASSERT_NE(click->playable(), nullptr);
  audio.effects().PlayOneShot(click);
  // The first click still occupies its channel, so FreeChannel has to pick another and the count
  // below is 2.
  audio.effects().PlayOneShot(click);
  EXPECT_EQ(sdl->MixerVoicesPlaying(), 2);
  EXPECT_TRUE(RunUntil([&] { return sdl->MixerVoicesPlaying() == 0; }));
  EXPECT_TRUE(NoAudioErrors());
}

TEST_F(SdlAudio, ALoopTurnedOffStopsInTheMixerAndMuteKeepsItPlaying) {
  AudioChannel& fx = audio.effects();
  // Looping is on before Play, so the voice can start as an endless repeat in the mixer; turning
  // it off later then takes the expiry path of SetLoop.
  fx.SetLoop(true);
  fx.SetClip(audio.Clip("aim"));
  fx.SetMute(true);
  fx.Play();
  // Longer than a pass: still going, silently.
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_TRUE(RunUntil([&] { return std::chrono::steady_clock::now() - begin > std::chrono::milliseconds(300); }));
  EXPECT_EQ(sdl->MixerVoicesPlaying(), 1);
  fx.SetMute(false);
  // The mixer is told to halt just before the current pass ends. For a 0.25 s clip at 0.31 s, 0.06
  // s of the second pass is gone and 190 ms remain; less the 12 ms a 512-frame buffer lasts at
  // 44100 Hz, the channel expires in about 178 ms.
  fx.SetLoop(false);
  // Both are awaited because the mixer's expiry and the channel's own end are separate events, and
  // either may come first.
  EXPECT_TRUE(RunUntil([&] { return sdl->MixerVoicesPlaying() == 0 && !fx.isPlaying(); }));
  EXPECT_TRUE(NoAudioErrors());
}

TEST_F(SdlAudio, TheMusicStreamsFromItsFileAndStopsWhenTheChannelDoes) {
  const AudioClipRef bgm = audio.Stream("bgm");
  ASSERT_NE(bgm, nullptr);
  EXPECT_TRUE(bgm->streamed());
  EXPECT_NEAR(bgm->length(), audio.Clip("bgm")->length(), 1e-6) << "the header's length is the samples' length";
  AudioChannel& music = audio.music();
  music.SetLoop(true);
  music.SetClip(bgm);
  music.Play();
  EXPECT_TRUE(sdl->MusicPlaying());
  EXPECT_EQ(sdl->MixerVoicesPlaying(), 0) << "no mixer channel holds the stream";
  engine.Tick(0.01f);
  music.Stop();
  // No frame runs between the stop and this check: Stop halts the music and clears its owner at
  // once.
  EXPECT_FALSE(sdl->MusicPlaying());
  EXPECT_TRUE(NoAudioErrors());
}

// A browser page opens the device at the first tap: until then the sounds
// keep their timeline silently; then the music sounding starts over, heard,
// and clips load with their samples.
TEST(SdlAudioDeferred, TheDeviceOpensWhenAskedAndTheMusicSoundingStartsOverHeard) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "no audio device in node (web/browser-test.js opens one in a browser)";
#endif
  Log::ClearLines();
  Engine engine;
  AudioOptions options{QUORL_SOURCE_DIR "/assets", true};
  options.deferDevice = true;
  Audio& audio = InstallAudio(engine, AudioBackendKind::Sdl, options);
  EXPECT_EQ(audio.backendKind(), AudioBackendKind::None);
  AudioChannel& music = audio.music();
  music.SetLoop(true);
  music.SetClip(audio.Stream("bgm"));
  music.Play();
  ASSERT_NE(audio.Clip("click"), nullptr);
  EXPECT_EQ(audio.Clip("click")->playable(), nullptr) << "no samples before the device";
  engine.Tick(0.01f);

  ASSERT_TRUE(audio.OpenDeferredDevice());
  ASSERT_EQ(audio.backendKind(), AudioBackendKind::Sdl);
  auto* sdl = static_cast<SdlAudioBackend*>(&audio.backend());
  EXPECT_TRUE(sdl->MusicPlaying());
  EXPECT_TRUE(music.isPlaying());
  // Looked up again, since the clip checked before the device opened had nothing to play.
  const AudioClipRef click = audio.Clip("click");
  ASSERT_NE(click, nullptr);
  EXPECT_NE(click->playable(), nullptr);
  audio.effects().PlayOneShot(click);
  // Only the click is counted; the music sounds outside the mixer's channels.
  EXPECT_EQ(sdl->MixerVoicesPlaying(), 1);
  EXPECT_TRUE(audio.OpenDeferredDevice()) << "asked again, the open device stays";
  EXPECT_EQ(&audio.backend(), sdl);
}

TEST(SdlAudioDeferred, ADeviceThatCannotOpenLeavesTheSoundSilentWithOneLine) {
  Log::ClearLines();
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // Copied because setenv may invalidate the pointer getenv returned; afterwards the pointer
  // serves only to tell set from unset.
  const std::string saved = before ? before : "";
  // The headless hint has default priority, so this variable wins over it and SDL fails to find a
  // driver.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    Engine engine;
    AudioOptions options{QUORL_SOURCE_DIR "/assets", true};
    options.deferDevice = true;
    Audio& audio = InstallAudio(engine, AudioBackendKind::Sdl, options);
    EXPECT_FALSE(audio.OpenDeferredDevice());
    // The repeated attempt must fail without logging again, or the count at the end would be 2.
    EXPECT_FALSE(audio.OpenDeferredDevice());
    EXPECT_EQ(audio.backendKind(), AudioBackendKind::None);
    audio.effects().PlayOneShot(audio.Clip("click"));
    engine.Tick(0.01f);
  }
  // Later tests in this process need the dummy driver, so the variable goes back to its value, or
  // to being unset if it was.
  if (before) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  int lines = 0;
  for (const std::string& line : Log::Lines()) lines += line.find("[ Audio ]") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace engine
