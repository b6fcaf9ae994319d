#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/wav.h"
#include "engine/log/log.h"

namespace engine {
namespace {

constexpr int kSampleRate = 44100;
// Small buffers keep latency low and make a loop's last pass end close to
// where it should (the mixer halts channels only between buffers).
constexpr int kBufferFrames = 512;
constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;

int ToMixVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(bool headless, std::string& error) {
  int opened = 0;
  if (Mix_QuerySpec(nullptr, nullptr, &opened) != 0) {
    error = "the mixer is already open; one audio device per process";
    return nullptr;
  }
  // A default-priority hint: an SDL_AUDIODRIVER in the environment still wins.
  if (headless) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_DEFAULT);
  const int init = SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (headless) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (init != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int rate = kSampleRate;
  Mix_QuerySpec(&rate, nullptr, nullptr);
  Mix_AllocateChannels(kFirstChannels);
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Infof("[ Audio ] opened {} at {} Hz", driver ? driver : "?", rate);
  return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(driver ? driver : "", kBufferFrames, rate));
}

SdlAudioBackend::SdlAudioBackend(std::string driver, int bufferFrames, int sampleRate)
    : driver_(std::move(driver)),
      bufferMs_(static_cast<int>(std::ceil(1000.0 * bufferFrames / std::max(sampleRate, 1)))),
      owner_(kFirstChannels, 0) {}

SdlAudioBackend::~SdlAudioBackend() {
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioBackend::MixerVoicesPlaying() const { return Mix_Playing(-1); }

bool SdlAudioBackend::Prepare(const WavData& wav, std::string_view, std::shared_ptr<void>& playable,
                              std::string& error) {
  // The mixer converts a WAV to the device's format as it loads it.
  const std::vector<uint8_t> bytes = EncodeWav(wav);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    error = Mix_GetError();
    return false;
  }
  playable = std::shared_ptr<void>(chunk, [](void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(p)); });
  return true;
}

bool SdlAudioBackend::PrepareStream(const std::string& path, std::string_view, std::shared_ptr<void>& playable,
                                    std::string& error) {
  Mix_Music* music = Mix_LoadMUS(path.c_str());
  if (!music) {
    error = Mix_GetError();
    return false;
  }
  playable = std::shared_ptr<void>(music, [](void* p) { Mix_FreeMusic(static_cast<Mix_Music*>(p)); });
  return true;
}

bool SdlAudioBackend::MusicPlaying() const { return musicOwner_ != 0 && Mix_PlayingMusic(); }

void SdlAudioBackend::StartMusic(const VoiceStart& start) {
  auto* music = static_cast<Mix_Music*>(start.clip->playable());
  const bool repeat = !start.oneShot && start.loop;
  Mix_VolumeMusic(ToMixVolume(start.gain));
  if (Mix_PlayMusic(music, repeat ? -1 : 0) < 0) {
    Log::Warningf("[ Audio ] cannot play \"{}\": {}", start.clip->name(), Mix_GetError());
    return;
  }
  musicOwner_ = start.id;
  Track(start, kMusicChannel, music, repeat);
}

void SdlAudioBackend::Track(const VoiceStart& start, int channel, void* sound, bool repeat) {
  Voice v;
  v.channel = channel;
  v.chunk = sound;
  v.length = start.clip->length();
  v.startTicks = SDL_GetTicks64();
  v.loopingInMixer = repeat;
  voices_[start.id] = v;
}

int SdlAudioBackend::FreeChannel() {
  for (size_t i = 0; i < owner_.size(); ++i) {
    const int ch = static_cast<int>(i);
    // A channel whose voice the timeline still counts stays reserved even
    // after the mixer finished with it: a loop may still restart there.
    if (!Mix_Playing(ch) && (owner_[i] == 0 || voices_.count(owner_[i]) == 0)) return ch;
  }
  if (owner_.size() >= static_cast<size_t>(kMostChannels)) return -1;
  const int first = static_cast<int>(owner_.size());
  owner_.resize(owner_.size() * 2, 0);
  Mix_AllocateChannels(static_cast<int>(owner_.size()));
  return first;
}

bool SdlAudioBackend::Owns(VoiceId id, const Voice& v) const {
  if (v.channel == kMusicChannel) return musicOwner_ == id;
  return v.channel >= 0 && static_cast<size_t>(v.channel) < owner_.size() &&
         owner_[static_cast<size_t>(v.channel)] == id;
}

void SdlAudioBackend::Start(const VoiceStart& start) {
  if (!start.clip || !start.clip->playable()) return;
  if (start.clip->streamed()) {
    StartMusic(start);
    return;
  }
  auto* chunk = static_cast<Mix_Chunk*>(start.clip->playable());
  const int ch = FreeChannel();
  if (ch < 0) {
    Log::Warningf("[ Audio ] every mixer channel is busy; \"{}\" is not heard", start.clip->name());
    return;
  }
  const bool repeat = !start.oneShot && start.loop;
  Mix_Volume(ch, ToMixVolume(start.gain));
  if (Mix_PlayChannel(ch, chunk, repeat ? -1 : 0) < 0) {
    Log::Warningf("[ Audio ] cannot play \"{}\": {}", start.clip->name(), Mix_GetError());
    return;
  }
  owner_[static_cast<size_t>(ch)] = start.id;
  Track(start, ch, chunk, repeat);
}

void SdlAudioBackend::SetLoop(VoiceId id, bool loop, double) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  Voice& v = it->second;
  if (!Owns(id, v)) return;
  if (v.channel == kMusicChannel) {
    // The mixer's music cannot be told to stop after this pass: a looping
    // stream is halted when the timeline ends it (Ended), and a stream that
    // was to play once is restarted as it ends (Update).
    v.wantsLoop = loop && !v.loopingInMixer;
    return;
  }
  if (loop) {
    if (v.loopingInMixer) {
      Mix_ExpireChannel(v.channel, -1);  // a pass that was to be the last is not any more
    } else {
      v.wantsLoop = true;  // restarted repeating when this pass ends (Update)
    }
    return;
  }
  v.wantsLoop = false;
  if (!v.loopingInMixer || v.length <= 0) return;
  // Halt at the end of the pass in progress, a buffer early rather than a buffer late:
  // the tail of a pass is quiet, the head of the next one is not.
  const double elapsed = static_cast<double>(SDL_GetTicks64() - v.startTicks) / 1000.0;
  const double remaining = v.length - std::fmod(elapsed, v.length);
  const int ms = std::max(1, static_cast<int>(remaining * 1000.0) - bufferMs_);
  Mix_ExpireChannel(v.channel, ms);
}

void SdlAudioBackend::SetGain(VoiceId id, float gain) {
  auto it = voices_.find(id);
  if (it == voices_.end() || !Owns(id, it->second)) return;
  if (it->second.channel == kMusicChannel) {
    Mix_VolumeMusic(ToMixVolume(gain));
  } else {
    Mix_Volume(it->second.channel, ToMixVolume(gain));
  }
}

void SdlAudioBackend::Stop(VoiceId id, double) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  if (Owns(id, it->second)) {
    if (it->second.channel == kMusicChannel) {
      Mix_HaltMusic();
      musicOwner_ = 0;
    } else {
      Mix_HaltChannel(it->second.channel);
      owner_[static_cast<size_t>(it->second.channel)] = 0;
    }
  }
  voices_.erase(it);
}

void SdlAudioBackend::Ended(VoiceId id, double) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  if (Owns(id, it->second)) {
    if (it->second.channel == kMusicChannel) {
      Mix_HaltMusic();  // a looping stream whose loop was turned off
      musicOwner_ = 0;
    } else {
      owner_[static_cast<size_t>(it->second.channel)] = 0;
    }
  }
  voices_.erase(it);
}

void SdlAudioBackend::Update(double) {
  // Loops switched on after a start that did not repeat: go on repeating
  // from where the mixer finished (a gap of at most a frame).
  for (auto& [id, v] : voices_) {
    if (!v.wantsLoop || !Owns(id, v)) continue;
    if (v.channel == kMusicChannel) {
      if (Mix_PlayingMusic()) continue;
      Mix_PlayMusic(static_cast<Mix_Music*>(v.chunk), -1);
    } else {
      if (Mix_Playing(v.channel)) continue;
      Mix_PlayChannel(v.channel, static_cast<Mix_Chunk*>(v.chunk), -1);
    }
    v.startTicks = SDL_GetTicks64();
    v.loopingInMixer = true;
    v.wantsLoop = false;
  }
}

void SdlAudioBackend::Pause(bool paused) {
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

}  // namespace engine
