/*
 * Plays effects by id on one audio channel, and keeps the mute choices for effects, music and
 * haptics in Prefs. The effect and music choices are also held in fields, which ApplyMutes
 * combines with the list of temporary holds and writes to the channels. onCreate loads the saved
 * choices before anything is played. An effect request finds its entry by id, picks one of its
 * clips at random and hands that to the effect channel.
 */
#include "lib/sound/sound_player.h"

#include <algorithm>

#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "lib/test/logger.h"

namespace Orvo::Sound {

namespace {
constexpr const char* kTag = "[ SoundPlayer ]";
}

void SoundPlayer::Effect::Describe(engine::Fields<Effect>& f) { f("id", &Effect::id)("clip", &Effect::clip); }

void SoundPlayer::Describe(engine::Fields<SoundPlayer>& f) {
  f("effectAudioSource", &SoundPlayer::effectAudioSource)("bgmAudioSource", &SoundPlayer::bgmAudioSource)(
      "effects", &SoundPlayer::effects);
}

engine::AudioClipRef SoundPlayer::Effect::RandomClip() const {
  if (clip.empty()) {
    Orvo::Test::Logger::Error("effect \"" + id + "\" has no clips", kTag);
    return nullptr;
  }
  // The indexing relies on Range leaving out its upper bound: 3 clips must give 0, 1 or 2.
  const auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clip.size())));
  return engine::Audio::Current().Clip(clip[index].name);
}

void SoundPlayer::onCreate() { LoadFromSave(); }

void SoundPlayer::onDestroy() {
  // A destroyed player must not leave the channels muted for an ad.
  muteHolds.clear();
  ApplyMutes();
}

engine::AudioChannel* SoundPlayer::EffectChannel() {
  if (effectAudioSource.empty()) return nullptr;
  return &engine::Audio::Current().Channel(effectAudioSource);
}

engine::AudioChannel* SoundPlayer::BgmChannel() {
  if (bgmAudioSource.empty()) return nullptr;
  return &engine::Audio::Current().Channel(bgmAudioSource);
}

const engine::AudioChannel* SoundPlayer::BgmChannel() const { return const_cast<SoundPlayer*>(this)->BgmChannel(); }

void SoundPlayer::ApplyMutes() {
  // Holds are combined with the saved choices and never change them, so the last release brings
  // back what the user had set.
  const bool held = !muteHolds.empty();
  if (auto* fx = EffectChannel()) fx->SetMute(muteEffect || held);
  if (auto* bgm = BgmChannel()) bgm->SetMute(muteBGM || held);
}

void SoundPlayer::ReportNoEffectChannel() {
  if (reportedNoChannel) return;
  reportedNoChannel = true;
  Orvo::Test::Logger::Error("no effect channel is authored on this sound player: effects are not played", kTag);
}

bool SoundPlayer::MuteEffect() const { return muteEffect; }

void SoundPlayer::SetMuteEffect(bool mute) {
  // Set before ApplyMutes, which reads it. Unmuting during a hold is saved, but the channel stays
  // muted until the hold ends.
  muteEffect = mute;
  ApplyMutes();
  engine::Prefs::SetInt(prefMuteEffect, mute ? Mute : Unmute);
}

bool SoundPlayer::MuteBGM() const { return BgmChannel() != nullptr && muteBGM; }

void SoundPlayer::SetMuteBGM(bool mute) {
  // Without a music channel neither the field nor the saved choice is touched.
  if (!BgmChannel()) return;
  muteBGM = mute;
  ApplyMutes();
  engine::Prefs::SetInt(prefMuteBGM, mute ? Mute : Unmute);
}

bool SoundPlayer::MuteHaptic() const { return engine::Prefs::GetInt(prefMuteHaptic, Unmute) != Unmute; }

void SoundPlayer::SetMuteHaptic(bool mute) { engine::Prefs::SetInt(prefMuteHaptic, mute ? Mute : Unmute); }

void SoundPlayer::LoadFromSave() {
  // Going through the setters applies the choice to the channel and writes it back; a stored value
  // other than Mute becomes Unmute.
  SetMuteEffect(engine::Prefs::GetInt(prefMuteEffect, Unmute) == Mute);
  SetMuteBGM(engine::Prefs::GetInt(prefMuteBGM, Unmute) == Mute);
}

engine::AudioClipRef SoundPlayer::GetAudioClip(const std::string& id) {
  // The cached index is trusted only while it is in range and still has this id; otherwise the
  // search runs again. Where ids repeat, the search takes the first.
  if (cache && *cache < effects.size() && effects[*cache].id == id) return effects[*cache].RandomClip();
  for (size_t i = 0; i < effects.size(); ++i) {
    if (effects[i].id == id) {
      cache = i;
      return effects[i].RandomClip();
    }
  }
  return nullptr;
}

void SoundPlayer::PlayOneShotEffect(const std::string& id, float delay) {
  engine::AudioChannel* fx = EffectChannel();
  if (!fx) {
    ReportNoEffectChannel();
    return;
  }
  // A running loop finishes its pass and stops.
  if (fx->loop()) fx->SetLoop(false);
  engine::AudioClipRef clip = GetAudioClip(id);
  // A delayed effect replaces the channel's own clip, while an immediate one leaves it in place.
  // An unknown id plays nothing on either path.
  if (delay != 0) {
    fx->SetClip(clip);
    if (clip) fx->PlayDelayed(delay);
    return;
  }
  if (clip) fx->PlayOneShot(clip);
}

void SoundPlayer::PlayLoopEffect(const std::string& id) {
  engine::AudioChannel* fx = EffectChannel();
  if (!fx) {
    ReportNoEffectChannel();
    return;
  }
  fx->SetLoop(true);
  if (engine::AudioClipRef clip = GetAudioClip(id)) {
    fx->SetClip(clip);
    fx->Play();
  }
}

void SoundPlayer::StopEffect() {
  if (engine::AudioChannel* fx = EffectChannel()) {
    fx->SetLoop(false);
    fx->Stop();
  }
}

void SoundPlayer::PlayHaptic(engine::HapticType type) const {
  if (!MuteHaptic()) engine::Haptics::Current().Play(type);
}

void SoundPlayer::HoldMute(const void* owner) {
  // An owner is listed once however often it holds, so a single release is enough.
  if (std::find(muteHolds.begin(), muteHolds.end(), owner) == muteHolds.end()) muteHolds.push_back(owner);
  ApplyMutes();
}

void SoundPlayer::ReleaseMute(const void* owner) {
  // Other owners' holds stay, and an owner that is not listed changes nothing.
  muteHolds.erase(std::remove(muteHolds.begin(), muteHolds.end(), owner), muteHolds.end());
  ApplyMutes();
}

void EnableFxSoundPlayer::onEnable() {
  if (auto* player = SoundPlayer::Instance()) player->PlayOneShotEffect(clipId, 0);
}

}  // namespace Orvo::Sound
