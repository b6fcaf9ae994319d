// The scene's player of sound effects by name and the keeper of the player's
// three switches (effects, music, haptics), each kept in Prefs as an int:
//   "orvo_effect", "orvo_bgm", "orvo_haptic": 1 = muted / off, 0 or absent = on.
//
// Effects are addressed by id ("click", "wrong", ...); each id has one or more
// interchangeable clips. The music plays on its own channel from the start;
// the player only mutes and unmutes it. Haptic pulses are requested by the
// gameplay code, which asks MuteHaptic() first.
//
// Channels are engine::Audio channels named by the authored
// effectAudioSource / bgmAudioSource ("effects", "music"). An instance made
// on demand (Instance() with none in the scene) has no channels: it logs once
// and plays nothing.
//
// Ads mute both channels for a while through HoldMute/ReleaseMute: that mute
// is never stored, and the player's own switches are unchanged by it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/haptics.h"
#include "engine/scene/fields.h"
#include "lib/persistence/singleton.h"

namespace Orvo::Sound {

class SoundPlayer : public Orvo::Pattern::Singleton<SoundPlayer> {
 public:
  struct Effect {
    std::string id;
    std::vector<engine::SoundName> clip;
    // One of the clips, uniformly; null (with a log line) when the entry has
    // none or its clip cannot be loaded.
    engine::AudioClipRef RandomClip() const;
    static void Describe(engine::Fields<Effect>& f);
  };

  // Authored. Channel names of engine::Audio; empty for none.
  std::string effectAudioSource;
  std::string bgmAudioSource;
  std::vector<Effect> effects;

  const std::string prefMuteEffect = "orvo_effect";
  const std::string prefMuteBGM = "orvo_bgm";
  const std::string prefMuteHaptic = "orvo_haptic";
  static constexpr int32_t Mute = 1;
  static constexpr int32_t Unmute = 0;

  void onCreate() override;
  void onDestroy() override;

  // The player's effect switch; setting it also stores it.
  bool MuteEffect() const;
  void SetMuteEffect(bool mute);
  // False without a music channel, which also ignores writes.
  bool MuteBGM() const;
  void SetMuteBGM(bool mute);
  // Read from Prefs on every call: anything but Unmute counts as off.
  bool MuteHaptic() const;
  void SetMuteHaptic(bool mute);

  // Applies the stored effect and music switches to the channels.
  void LoadFromSave();

  // Delay in seconds, 0 for now. A delayed effect replaces the effect
  // channel's main clip.
  void PlayOneShotEffect(const std::string& id, float delay);
  // One random variant of `id`; null when the table has no such id.
  engine::AudioClipRef GetAudioClip(const std::string& id);
  void PlayLoopEffect(const std::string& id);
  void StopEffect();

  // A haptic pulse, unless the player switched haptics off.
  void PlayHaptic(engine::HapticType type) const;

  // A temporary mute of both channels (full-screen ads), never stored. The
  // channels follow the player's switches again when every holder released.
  void HoldMute(const void* owner);
  void ReleaseMute(const void* owner);
  bool IsMuteHeld() const { return !muteHolds.empty(); }

  static void Describe(engine::Fields<SoundPlayer>& f);

 private:
  engine::AudioChannel* EffectChannel();
  engine::AudioChannel* BgmChannel();
  const engine::AudioChannel* BgmChannel() const;
  void ApplyMutes();
  // Logs once that this instance has no effect channel.
  void ReportNoEffectChannel();

  std::optional<size_t> cache;  // index into effects
  bool muteEffect = false;
  bool muteBGM = false;
  std::vector<const void*> muteHolds;
  bool reportedNoChannel = false;
};

// Plays `clipId` once each time its object becomes active.
class EnableFxSoundPlayer : public engine::Component {
 public:
  std::string clipId;  // authored
  void onEnable() override;
  static void Describe(engine::Fields<EnableFxSoundPlayer>& f) { f("clipId", &EnableFxSoundPlayer::clipId); }
};

}  // namespace Orvo::Sound
