// The channels' timeline, heard through the recording back end while the
// real engine loop runs at 60 frames per second.
#include "engine/audio/audio.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/wav.h"
#include "engine/log/log.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60;
// Frame times are sums of float steps; a start lands on the first frame at or after its due time.
constexpr double kSlack = 1e-4;

class AudioTest : public ::testing::Test {
 protected:
  // Adds a silent clip of the given length at WavData's default rate. Only the number of samples
  // matters here, as the recorder never looks at their values.
  AudioClipRef MakeClip(const std::string& name, double seconds) {
    WavData wav;
    wav.samples.assign(static_cast<size_t>(std::lround(seconds * wav.sampleRate)), 0);
    return audio.AddClip(name, wav);
  }
  void Run(double seconds) {
    // Rounded, not truncated: kFrame is a float slightly above 1/60, so 0.1 / kFrame comes out
    // just under 6 and truncation would run 5 frames.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }
  double Now() { return engine.timeState().realtimeSinceStartup; }
  // Returns copies of the records as they stand now. A list taken before a Run doesn't change with
  // it, so tests call this again after moving time on.
  std::vector<RecordedPlay> Plays(const std::string& clip) const { return rec.PlaysOf(clip); }

  // The order of these members matters, since they are initialized from top to bottom: audio is
  // installed into engine, and rec and effects are then taken from audio.
  Engine engine;
  Audio& audio = InstallAudio(engine, AudioBackendKind::Recording, {QUORL_SOURCE_DIR "/assets", true});
  RecordingAudioBackend& rec = *audio.recorder();
  AudioChannel& effects = audio.effects();
};

// The starts fall at 0.1, 0.3 and 0.3 s and each voice lasts 0.5 s. At 0.4 s all three sound, at
// 0.7 s the first (due to end at 0.6) is gone, and by 1.2 s the other two, due at 0.8, are gone as
// well.
TEST_F(AudioTest, OneShotsOverlapAndEachPlaysToItsEnd) {
  const AudioClipRef shot = MakeClip("shot", 0.5);
  Run(0.1);
  const double first = Now();
  effects.PlayOneShot(shot);
  Run(0.2);
  const double second = Now();
  effects.PlayOneShot(shot);
  effects.PlayOneShot(shot, 0.5f);

  Run(0.1);
  EXPECT_EQ(effects.oneShotCount(), 3);
  Run(0.3);  // past the first one's end only
  EXPECT_EQ(effects.oneShotCount(), 2);
  Run(0.5);
  EXPECT_EQ(effects.oneShotCount(), 0);

  const auto plays = Plays("shot");
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_DOUBLE_EQ(plays[0].start, first);
  // The recorded end is the start plus the clip's length, not the time of the frame that noticed
  // it, so the tolerance can be far smaller than a frame.
  EXPECT_NEAR(plays[0].end, first + 0.5, 1e-9);
  for (int i : {1, 2}) {
    EXPECT_DOUBLE_EQ(plays[static_cast<size_t>(i)].start, second);
    EXPECT_NEAR(plays[static_cast<size_t>(i)].end, second + 0.5, 1e-9);
  }
  for (const auto& p : plays) {
    EXPECT_TRUE(p.oneShot);
    EXPECT_FALSE(p.stopped);
    EXPECT_EQ(p.channel, "effects");
  }
  EXPECT_FLOAT_EQ(plays[2].gain, 0.5f);
}

// At 0.5 s the 0.3 s loop is in its second pass while the 0.1 s one-shot is long over. A single
// record for the loop shows that the one-shot neither stopped nor restarted it.
TEST_F(AudioTest, OneShotsLeaveTheMainClipAlone) {
  effects.SetLoop(true);
  effects.SetClip(MakeClip("loop", 0.3));
  effects.Play();
  effects.PlayOneShot(MakeClip("ping", 0.1));
  Run(0.5);
  ASSERT_EQ(Plays("loop").size(), 1u);
  EXPECT_TRUE(Plays("loop")[0].sounding());
  EXPECT_FALSE(Plays("ping")[0].sounding());
  EXPECT_TRUE(effects.isPlaying());
}

struct DelayCase {
  const char* name;
  bool paused;
};

// Runs the same delayed start with game time running and with it paused; both must give the same
// result, because the delay counts real time.
class DelayedStart : public AudioTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedStart, StartsAfterItsDelayOnRealTime) {
  // Only the address is used: it names the holder of the pause, so HoldPause and ReleasePause have
  // to be given the same one.
  const int owner = 0;
  if (GetParam().paused) Time::HoldPause(&owner);
  const AudioClipRef monster = MakeClip("monster", 0.4);
  Run(0.1);
  const double asked = Now();
  effects.SetClip(monster);
  effects.PlayDelayed(0.2f);

  // The 0.2 s delay is 12 frames. This stops after 9, with the start still pending, and the next
  // Run goes on to frame 15, past the due time.
  Run(0.15);
  EXPECT_TRUE(Plays("monster").empty());
  EXPECT_TRUE(effects.isStartPending());
  EXPECT_TRUE(effects.isPlaying());  // waiting counts as playing
  Run(0.1);
  const auto plays = Plays("monster");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_GE(plays[0].start, asked + 0.2 - kSlack);
  EXPECT_LT(plays[0].start, asked + 0.2 + kFrame);
  EXPECT_FALSE(plays[0].oneShot);
  EXPECT_FALSE(effects.isStartPending());
  if (GetParam().paused) {
    EXPECT_EQ(engine.timeState().time, 0.0);  // game time stood still throughout
  }
  Time::ReleasePause(&owner);
}

INSTANTIATE_TEST_SUITE_P(Audio, DelayedStart, ::testing::Values(DelayCase{"Running", false}, DelayCase{"Paused", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first start would be due at 0.2 s and the second, asked for at 0.1 s, at 0.3 s. If the first
// were still pending it would fire early, and the check on the start time would catch it.
TEST_F(AudioTest, ASecondDelayedStartReplacesAPendingOne) {
  const AudioClipRef first = MakeClip("first", 0.3);
  const AudioClipRef second = MakeClip("second", 0.3);
  effects.SetClip(first);
  effects.PlayDelayed(0.2f);
  Run(0.1);
  const double asked = Now();
  effects.SetClip(second);
  effects.PlayDelayed(0.2f);
  Run(0.5);
  EXPECT_TRUE(Plays("first").empty());
  ASSERT_EQ(Plays("second").size(), 1u);
  EXPECT_GE(Plays("second")[0].start, asked + 0.2 - kSlack);
}

// The second call has no clip to start, yet it must not leave the first one's pending start alive:
// neither "old" nor anything else may sound.
TEST_F(AudioTest, DelayedStartWithNoClipPlaysNothing) {
  effects.SetClip(MakeClip("old", 0.3));
  effects.PlayDelayed(0.1f);
  effects.SetClip(nullptr);  // an id the table does not know
  effects.PlayDelayed(0.1f);
  Run(0.5);
  EXPECT_TRUE(rec.plays().empty());
  EXPECT_FALSE(effects.isPlaying());
}

struct MuteCase {
  const char* name;
  const char* channel;
  bool oneShot;
};

class MutedChannel : public AudioTest, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(MutedChannel, PlaysSilentlyAndUnmutingMakesItAudibleMidSound) {
  AudioChannel& ch = audio.Channel(GetParam().channel);
  // The channel that is not under test. Comparing addresses works because Channel(name) returns
  // the same object as music() or effects().
  AudioChannel& other = &ch == &audio.music() ? audio.effects() : audio.music();
  const AudioClipRef clip = MakeClip("tone", 1.0);
  ch.SetVolume(0.8f);
  ch.SetMute(true);
  if (GetParam().oneShot) {
    ch.PlayOneShot(clip);
  } else {
    ch.SetClip(clip);
    ch.Play();
  }
  other.PlayOneShot(clip);
  Run(0.3);
  // Records are kept in the order the voices started, so plays[0] is the muted channel's voice and
  // plays[1] the other channel's.
  auto plays = Plays("tone");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].channel, GetParam().channel);
  EXPECT_TRUE(plays[0].silent);
  EXPECT_EQ(plays[0].gain, 0.0f);
  EXPECT_TRUE(plays[0].sounding());
  EXPECT_FALSE(plays[1].silent);  // the other channel is not muted

  ch.SetMute(false);
  Run(0.3);
  plays = Plays("tone");
  ASSERT_EQ(plays.size(), 2u);  // the same voice goes on; nothing restarted
  // The gain goes from 0 to the channel's volume of 0.8. The silent flag is no use for this check,
  // as the recorder sets it when the voice starts and SetGain leaves it alone.
  EXPECT_FLOAT_EQ(plays[0].gain, 0.8f);
  EXPECT_TRUE(plays[0].sounding());
  // Brings the total to 1.1 s, just past the end of the 1.0 s clip.
  Run(0.5);
  EXPECT_FALSE(Plays("tone")[0].sounding());
  EXPECT_FALSE(Plays("tone")[0].stopped);  // it played out its full length
  EXPECT_NEAR(Plays("tone")[0].end - Plays("tone")[0].start, 1.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Audio, MutedChannel,
                         ::testing::Values(MuteCase{"EffectOneShot", "effects", true},
                                           MuteCase{"EffectMainClip", "effects", false},
                                           MuteCase{"Music", "music", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The channel is muted from 0.2 to 1.2 s, so the second and third passes both begin while nothing
// can be heard; they must be counted all the same.
TEST_F(AudioTest, MutedLoopKeepsRunning) {
  AudioChannel& music = audio.music();
  music.SetLoop(true);
  music.SetClip(MakeClip("bgm", 0.5));
  music.Play();
  Run(0.2);
  music.SetMute(true);
  Run(1.0);
  EXPECT_TRUE(music.isPlaying());
  music.SetMute(false);
  const auto plays = Plays("bgm");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_TRUE(plays[0].sounding());
  EXPECT_EQ(plays[0].passes, 3);  // began at 0, 0.5 and 1.0
  EXPECT_FLOAT_EQ(plays[0].gain, 1.0f);
}

// The flag goes off at +1.0, inside the third pass. The checks at +1.1 and +1.3 lie on either side
// of that pass's end at +1.2, which is three lengths of 0.4 s after the start.
TEST_F(AudioTest, TurningTheLoopOffLetsTheCurrentPassFinish) {
  const AudioClipRef loop = MakeClip("alarm", 0.4);
  effects.SetLoop(true);
  effects.SetClip(loop);
  Run(0.05);
  effects.Play();
  const double start = Now();
  Run(1.0);  // passes begin at +0, +0.4, +0.8
  effects.SetLoop(false);
  EXPECT_TRUE(effects.isPlaying());
  Run(0.1);
  EXPECT_TRUE(effects.isPlaying());  // the third pass runs to +1.2
  Run(0.2);
  EXPECT_FALSE(effects.isPlaying());

  const auto plays = Plays("alarm");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].passes, 3);
  EXPECT_FALSE(plays[0].stopped);
  EXPECT_NEAR(plays[0].end, start + 1.2, 1e-9);
}

// The flag is off only from 0.1 to 0.2 s, well inside the first pass, so it is on again when that
// pass ends at 0.4 s.
TEST_F(AudioTest, TurningTheLoopBackOnBeforeThePassEndsKeepsLooping) {
  effects.SetLoop(true);
  effects.SetClip(MakeClip("hum", 0.4));
  effects.Play();
  Run(0.1);
  effects.SetLoop(false);
  Run(0.1);
  effects.SetLoop(true);
  Run(1.0);
  ASSERT_EQ(Plays("hum").size(), 1u);
  EXPECT_TRUE(Plays("hum")[0].sounding());
  // A lower bound, because the run ends at 1.2 s, right where a fourth pass would begin, and the
  // rounding of the summed frame times decides whether it is counted.
  EXPECT_GE(Plays("hum")[0].passes, 3);
}

TEST_F(AudioTest, StopEndsEveryVoiceAndAPendingStart) {
  const AudioClipRef clip = MakeClip("clip", 1.0);
  audio.music().SetClip(clip);
  audio.music().Play();
  effects.PlayOneShot(clip);
  effects.PlayOneShot(clip);
  effects.SetLoop(true);
  effects.SetClip(clip);
  effects.Play();
  Run(0.2);
  effects.PlayDelayed(0.3f);  // would restart it
  effects.Stop();
  // No Tick has run since Stop, so the clock still shows the time at which the voices were cut.
  const double stoppedAt = Now();
  Run(1.0);

  int onEffects = 0;
  for (const RecordedPlay& p : rec.plays()) {
    if (p.channel != "effects") continue;
    ++onEffects;
    EXPECT_TRUE(p.stopped);
    EXPECT_DOUBLE_EQ(p.end, stoppedAt);
  }
  // Two one-shots and the main clip. The delayed start was due at 0.5 s, well within the last Run,
  // and would have made a fourth.
  EXPECT_EQ(onEffects, 3);  // the delayed start never came
  EXPECT_FALSE(effects.isPlaying());
  EXPECT_EQ(effects.oneShotCount(), 0);
  EXPECT_TRUE(effects.loop());  // Stop leaves the flag; the caller clears it
  // The music started first, so its record is at the front. Its 1.0 s clip has ended by now, but
  // by playing out, which leaves stopped false.
  const auto music = rec.plays().front();
  EXPECT_EQ(music.channel, "music");
  EXPECT_FALSE(music.stopped);  // another channel
}

TEST_F(AudioTest, ANewMainClipStopsTheOldOneAndPlayRestarts) {
  const AudioClipRef a = MakeClip("a", 1.0);
  effects.SetClip(a);
  effects.Play();
  Run(0.2);
  effects.Play();  // restart
  Run(0.2);
  effects.SetClip(a);  // the same clip: no change
  Run(0.2);
  effects.SetClip(MakeClip("b", 1.0));
  ASSERT_EQ(Plays("a").size(), 2u);
  EXPECT_TRUE(Plays("a")[0].stopped);
  EXPECT_TRUE(Plays("a")[1].stopped);
  // The second voice runs from 0.2 to 0.6 s. Had setting the same clip again cut it off, this
  // would be 0.2. Both ends fall on frame times, hence the wider tolerance.
  EXPECT_NEAR(Plays("a")[1].end - Plays("a")[1].start, 0.4, 1e-3);
  EXPECT_TRUE(Plays("b").empty());  // set, not started
  EXPECT_FALSE(effects.isPlaying());
}

TEST_F(AudioTest, ClipsLoadByNameFromTheAssetsFolder) {
  const AudioClipRef click = audio.Clip("click");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->name(), "click");
  EXPECT_GT(click->length(), 0.01);
  EXPECT_LT(click->length(), 0.5);
  EXPECT_EQ(audio.Clip("click"), click);  // cached
  EXPECT_EQ(audio.Clip(SoundName{"click"}), click);
  // An empty name gives a null clip, as a name that can't be loaded does.
  EXPECT_EQ(audio.Clip(SoundName{}), nullptr);
}

// Gives each test a sounds folder of its own under the system's temporary directory. The folder
// carries the test's name, so tests with different names don't see each other's files.
class ClipFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("quorl_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir / "sounds");
    // LinesWith searches the whole log, so lines left by an earlier test would spoil its counts.
    Log::ClearLines();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const std::string& name, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // test loads it. Binary mode keeps the bytes as given.
    std::ofstream(dir / "sounds" / (name + ".wav"), std::ios::binary) << bytes;
  }
  // Counts matching lines, not matches: a line that holds the fragment twice counts once.
  size_t LinesWith(std::string_view fragment) {
    size_t n = 0;
    for (const std::string& l : Log::Lines()) n += l.find(fragment) != std::string::npos ? 1 : 0;
    return n;
  }
  std::filesystem::path dir;
};

TEST_F(ClipFiles, BadClipsAreLoggedOnceAndPlayNothing) {
  Engine engine;
  Audio& audio = InstallAudio(engine, AudioBackendKind::Recording, {dir.string(), true});
  // The length is passed because the text holds zero bytes, and without it the string would end at
  // the first. The 16 bytes are RIFF, a 4-byte size, WAVE and 4 bytes of a chunk header that needs
  // 8.
  Write("broken", std::string("RIFF\x10\0\0\0WAVEjunk", 16));  // a chunk header cut short
  // Opening a FIFO for reading would wait for a writer for ever.
  ASSERT_EQ(mkfifo((dir / "sounds" / "pipe.wav").c_str(), 0644), 0);
  struct Case {
    const char* name;
    const char* logged;
  } cases[] = {
      {"absent", "no sound \"absent\""},        {"broken", "cannot read sound \"broken\""},
      {"pipe", "pipe.wav: not a regular file"}, {"../secret", "refused sound name \"../secret\""},
      {"", "refused sound name \"\""},
  };
  // Each name is asked for twice but may be logged only once, so a failed lookup has to be
  // remembered just as a loaded clip is.
  for (const Case& c : cases) {
    EXPECT_EQ(audio.Clip(c.name), nullptr) << c.name;
    EXPECT_EQ(audio.Clip(c.name), nullptr) << c.name;
    EXPECT_EQ(LinesWith(c.logged), 1u) << c.name;
  }
  // A caller may pass on a failed lookup unchecked: a null clip starts no voice.
  audio.effects().PlayOneShot(audio.Clip("absent"));
  engine.Tick(kFrame);
  EXPECT_TRUE(audio.recorder()->plays().empty());
}

TEST_F(ClipFiles, AWellFormedFileLoadsWithItsLength) {
  Engine engine;
  WavData wav;
  wav.sampleRate = 22050;
  wav.samples.assign(11025, 100);
  std::string error;
  ASSERT_TRUE(WriteWavFile((dir / "sounds" / "half.wav").string(), wav, error)) << error;
  Audio& audio = InstallAudio(engine, AudioBackendKind::Recording, {dir.string(), true});
  const AudioClipRef clip = audio.Clip("half");
  ASSERT_NE(clip, nullptr);
  // 11025 samples at 22050 per second. The length has to follow the file's own rate.
  EXPECT_DOUBLE_EQ(clip->length(), 0.5);
}

TEST(AudioInstall, CurrentGivesASilentAudioWhenNoneIsInstalled) {
  Engine engine;
  Log::ClearLines();
  Audio& audio = Audio::Current();
  EXPECT_EQ(audio.backendKind(), AudioBackendKind::None);
  // The first call installed the silent Audio in the engine; later calls must find that one and
  // not make another.
  EXPECT_EQ(&Audio::Current(), &audio);
  EXPECT_EQ(audio.recorder(), nullptr);
  EXPECT_TRUE(Log::Contains("no audio installed"));
  // The timeline still runs without a back end that sounds.
  WavData wav;
  wav.samples.assign(4410, 0);
  audio.effects().PlayOneShot(audio.AddClip("tick", wav));
  EXPECT_EQ(audio.effects().oneShotCount(), 1);
  // 4410 samples last 0.1 s at the default rate, or 6 frames, so 10 frames take the one-shot past
  // its end.
  for (int i = 0; i < 10; ++i) engine.Tick(kFrame);
  EXPECT_EQ(audio.effects().oneShotCount(), 0);
}

TEST(AudioInstall, WithoutSoundClipsAreKnownByTheLengthInTheirHeader) {
  // A back end that makes no sound needs no samples: the same timeline,
  // the same lengths, from a few bytes of each file.
  Engine silent;
  // Two engines are alive at once here, so each Audio is used through the reference its install
  // returned and not through Audio::Current().
  Audio& none = InstallAudio(silent, AudioBackendKind::None, {QUORL_SOURCE_DIR "/assets", true});
  Engine recorded;
  Audio& recording = InstallAudio(recorded, AudioBackendKind::Recording, {QUORL_SOURCE_DIR "/assets", true});
  for (const char* name : {"click", "shoot", "bgm"}) {
    SCOPED_TRACE(name);
    const AudioClipRef a = none.Clip(name);
    const AudioClipRef b = recording.Clip(name);
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(a->length(), b->length(), 1e-9);
    EXPECT_FALSE(a->streamed());
    EXPECT_EQ(a->playable(), nullptr);
  }
  EXPECT_EQ(none.Clip("no_such_sound"), nullptr);
}

// The kind asked for the second time is ignored, so a caller that needs a certain back end has to
// install it first.
TEST(AudioInstall, InstallingTwiceKeepsTheFirst) {
  Engine engine;
  Audio& first = InstallAudio(engine, AudioBackendKind::Recording);
  Audio& second = InstallAudio(engine, AudioBackendKind::None);
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.backendKind(), AudioBackendKind::Recording);
}

}  // namespace
}  // namespace engine
