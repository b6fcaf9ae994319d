/*
 * Drives SoundPlayer inside an engine whose audio and haptics backends record requests, then
 * checks what was recorded. Most tests build a Rig, which leaves the scene open so that Prefs,
 * objects and components can still be prepared; Start() closes the build, and the player is called
 * only after that. Results are read from the recorded plays and pulses, the state of the two
 * channels, Prefs and the log. The on-demand test does without Rig because its scene must hold no
 * player.
 */
#include "lib/sound/sound_player.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/audio/recording_audio_backend.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"

namespace Orvo::Sound {
namespace {

// The pointers are borrowed from the engine and its scene and are filled in by the constructor;
// nothing here deletes them, and they are of no use once e is gone.
struct Rig {
  explicit Rig(bool withMusic = true, std::vector<SoundPlayer::Effect> table = DefaultTable()) {
    engine::InstallPrefs(e);
    engine::AudioOptions options;
    options.assetsDir = std::string(QUORL_SOURCE_DIR) + "/assets";
    audio = &engine::InstallAudio(e, engine::AudioBackendKind::Recording, options);
    haptics = &engine::InstallHaptics(e, engine::HapticsBackendKind::Recording);
    scene = e.CreateScene("t");
    // The build is still open when the constructor returns, so a test can write Prefs or add
    // objects that must be in place at Start().
    scene->BeginBuild();
    player = scene->CreateObject("SoundPlayer")->AddComponent<SoundPlayer>();
    player->effectAudioSource = "effects";
    if (withMusic) player->bgmAudioSource = "music";
    player->effects = std::move(table);
  }
  void Start() { scene->EndBuild(); }
  static std::vector<SoundPlayer::Effect> DefaultTable() {
    // The second "click" entry names another clip, so a lookup that took the last match would show
    // up as "wrong" in the recording. "loop" has an id that differs from its clip, and "empty" has
    // no clip to draw.
    return {{"click", {{"click"}}},
            {"click", {{"wrong"}}},
            {"hits", {{"hit"}, {"miss"}}},
            {"empty", {}},
            {"loop", {{"bell"}}}};
  }
  const std::vector<engine::RecordedPlay>& plays() const { return audio->recorder()->plays(); }
  void Tick(float seconds) {
    // Half a step is added so that the cast rounds to the nearest count: 0.5 s gives 50.5, cut to
    // 50 ticks of 0.01 s.
    for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) e.Tick(0.01f);
  }

  engine::Engine e;
  engine::Audio* audio = nullptr;
  engine::Haptics* haptics = nullptr;
  engine::Scene* scene = nullptr;
  SoundPlayer* player = nullptr;
};

TEST(SoundPlayerTest, LookupIsExactAndTheFirstEntryWins) {
  Rig r;
  r.Start();
  for (int i = 0; i < 3; ++i) r.player->PlayOneShotEffect("click", 0);
  // Differs from "click" only in case and must add no play, like the unknown id after it; the
  // three recorded plays all come from the loop.
  r.player->PlayOneShotEffect("Click", 0);
  r.player->PlayOneShotEffect("unknown", 0);
  ASSERT_EQ(r.plays().size(), 3u);
  for (const auto& p : r.plays()) EXPECT_EQ(p.clip, "click");
}

TEST(SoundPlayerTest, TheCacheStillDrawsAVariantEachTime) {
  Rig r;
  r.Start();
  std::set<std::string> seen;
  // With a uniform draw, the chance that 40 calls show only one of the two clips is 2 in 2^40. A
  // cache that kept the clip instead of the entry would leave one name in the set.
  for (int i = 0; i < 40; ++i) seen.insert(r.player->GetAudioClip("hits")->name());
  EXPECT_EQ(seen, (std::set<std::string>{"hit", "miss"}));
}

TEST(SoundPlayerTest, AnEntryWithoutClipsLogsAndPlaysNothing) {
  Rig r;
  r.Start();
  // Cleared after Start(), so the line found below must come from the play request.
  engine::Log::ClearLines();
  r.player->PlayOneShotEffect("empty", 0);
  EXPECT_TRUE(r.plays().empty());
  EXPECT_TRUE(engine::Log::Contains("effect \"empty\" has no clips"));
}

TEST(SoundPlayerTest, OneShotOverALoopEndsTheLoopAfterItsPass) {
  Rig r;
  r.Start();
  r.player->PlayLoopEffect("loop");
  r.Tick(0.1f);
  ASSERT_TRUE(r.audio->effects().loop());
  // The one-shot takes the loop flag off the channel but does not cut the sound; only StopEffect()
  // below does that.
  r.player->PlayOneShotEffect("click", 0);
  EXPECT_FALSE(r.audio->effects().loop());
  EXPECT_TRUE(r.audio->effects().isPlaying()) << "the pass in progress finishes";
  EXPECT_EQ(r.audio->recorder()->PlaysOf("click").size(), 1u);
  r.player->StopEffect();
  EXPECT_FALSE(r.audio->effects().isPlaying());
}

TEST(SoundPlayerTest, DelayedEffectsReplaceTheMainClip) {
  Rig r;
  r.Start();
  r.player->PlayOneShotEffect("click", 0.2f);
  // Both bookings use the channel's one main clip, so the second replaces the first before its 0.2
  // s have passed and "click" is never heard.
  r.player->PlayOneShotEffect("hits", 0.2f);  // before the first started
  r.Tick(0.5f);
  EXPECT_TRUE(r.audio->recorder()->PlaysOf("click").empty());
  // "hits" may draw either of its clips, so the plays of both names are added up.
  size_t hits = r.audio->recorder()->PlaysOf("hit").size() + r.audio->recorder()->PlaysOf("miss").size();
  EXPECT_EQ(hits, 1u);
  r.player->PlayOneShotEffect("nothing", 0.2f);
  EXPECT_EQ(r.audio->effects().clip(), nullptr) << "an unknown id leaves no main clip";
}

TEST(SoundPlayerTest, StoredSwitches) {
  struct Case {
    int effect, haptic;
    bool effectMuted, hapticOff;
  };
  // The value 2 tells the two rules apart: the effect switch is muted only by exactly 1, while
  // haptics are off for anything but 0.
  const Case cases[] = {{0, 0, false, false}, {1, 1, true, true}, {2, 2, false, true}};
  for (const Case& c : cases) {
    Rig r;
    // Written before Start(), because the player applies the stored effect switch to the channel
    // when it is created.
    engine::Prefs::SetInt("orvo_effect", c.effect);
    engine::Prefs::SetInt("orvo_haptic", c.haptic);
    r.Start();
    EXPECT_EQ(r.player->MuteEffect(), c.effectMuted) << c.effect;
    EXPECT_EQ(r.audio->effects().mute(), c.effectMuted);
    EXPECT_EQ(r.player->MuteHaptic(), c.hapticOff) << c.haptic;
    r.player->PlayHaptic(engine::HapticType::Success);
    EXPECT_EQ(r.haptics->recorder()->pulses().size(), c.hapticOff ? 0u : 1u);
  }
  // Absent keys must read as on. The last case stored 2 for haptics, which reads as off, so a
  // value carried over from that Rig would fail here.
  Rig fresh;
  fresh.Start();
  EXPECT_FALSE(fresh.player->MuteEffect());
  EXPECT_FALSE(fresh.player->MuteBGM());
  EXPECT_FALSE(fresh.player->MuteHaptic());
}

TEST(SoundPlayerTest, MutingALoopSilencesItWithoutStoppingIt) {
  Rig r;
  r.Start();
  r.player->PlayLoopEffect("loop");
  r.player->SetMuteEffect(true);
  EXPECT_EQ(engine::Prefs::GetInt("orvo_effect"), 1);
  r.Tick(0.1f);
  EXPECT_TRUE(r.audio->effects().isPlaying());
  EXPECT_TRUE(r.audio->effects().mute());
  r.player->SetMuteEffect(false);
  EXPECT_FALSE(r.audio->effects().mute());
  EXPECT_TRUE(r.audio->effects().isPlaying());
}

TEST(SoundPlayerTest, WithoutAMusicChannelMuteBGMReadsFalseAndIgnoresWrites) {
  Rig r(false);
  r.Start();
  r.player->SetMuteBGM(true);
  EXPECT_FALSE(r.player->MuteBGM());
  // The ignored write must not leave a key behind either, or a later run with a music channel
  // would start muted.
  EXPECT_FALSE(engine::Prefs::HasKey("orvo_bgm"));
}

TEST(SoundPlayerTest, AnAdMuteIsTemporaryAndNeverStored) {
  Rig r;
  r.Start();
  // Music is muted and effects are not, so the release has to bring the two channels back to
  // different states.
  r.player->SetMuteBGM(true);  // the player's own choice
  // Only the address of this variable is used, as the owner's identity; the release must pass the
  // same one.
  int ad = 0;
  r.player->HoldMute(&ad);
  EXPECT_TRUE(r.audio->effects().mute());
  EXPECT_TRUE(r.audio->music().mute());
  EXPECT_FALSE(r.player->MuteEffect()) << "the player's switch is unchanged";
  EXPECT_EQ(engine::Prefs::GetInt("orvo_effect", 0), 0);
  r.player->ReleaseMute(&ad);
  EXPECT_FALSE(r.audio->effects().mute());
  EXPECT_TRUE(r.audio->music().mute()) << "back to the player's own switch";
  EXPECT_EQ(engine::Prefs::GetInt("orvo_bgm"), 1);
}

TEST(SoundPlayerTest, AnInstanceMadeOnDemandLogsAndPlaysNothing) {
  engine::Engine e;
  engine::InstallPrefs(e);
  engine::AudioOptions options;
  options.assetsDir = std::string(QUORL_SOURCE_DIR) + "/assets";
  engine::Audio& audio = engine::InstallAudio(e, engine::AudioBackendKind::Recording, options);
  // The scene is left empty, so Instance() has to make the player itself, without channel names.
  e.CreateScene("t");
  engine::Log::ClearLines();
  SoundPlayer* player = SoundPlayer::Instance();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->sceneObject()->name(), "Orvo.Sound.SoundPlayer");
  player->PlayOneShotEffect("click", 0);
  player->PlayOneShotEffect("click", 0);
  EXPECT_TRUE(audio.recorder()->plays().empty());
  // Counted, not just searched for, because two play requests must leave a single line.
  int lines = 0;
  for (const auto& l : engine::Log::Lines())
    if (l.find("no effect channel") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

TEST(SoundPlayerTest, EnableFxSoundPlayerPlaysOnEachActivation) {
  Rig r;
  engine::SceneObject* popup = r.scene->CreateObject("Popup");
  popup->AddComponent<EnableFxSoundPlayer>()->clipId = "click";
  r.Start();
  popup->SetActive(false);
  popup->SetActive(true);
  // One play comes from the activation at Start() and one from SetActive(true); deactivating adds
  // none.
  EXPECT_EQ(r.audio->recorder()->PlaysOf("click").size(), 2u);
}

}  // namespace
}  // namespace Orvo::Sound
