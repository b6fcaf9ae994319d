// SDL2_mixer back end: one mixer channel per sounding voice.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class SdlAudioBackend final : public AudioBackend {
 public:
  // Opens the audio device (the dummy driver when headless, unless
  // SDL_AUDIODRIVER names another). Null, with the reason, when it cannot.
  static std::unique_ptr<SdlAudioBackend> Open(bool headless, std::string& error);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  // The driver SDL opened ("dummy", "pulseaudio", ...).
  const std::string& driver() const { return driver_; }
  // Voices the mixer is playing right now.
  int MixerVoicesPlaying() const;

  bool Prepare(const WavData& wav, std::string_view name, std::shared_ptr<void>& playable, std::string& error) override;
  // Mix_LoadMUS: the mixer's music reads the file as it plays.
  bool PrepareStream(const std::string& path, std::string_view name, std::shared_ptr<void>& playable,
                     std::string& error) override;
  // The streamed voice sounding, if any.
  bool MusicPlaying() const;
  void Start(const VoiceStart& voice) override;
  void SetLoop(VoiceId id, bool loop, double time) override;
  void SetGain(VoiceId id, float gain) override;
  void Stop(VoiceId id, double time) override;
  void Ended(VoiceId id, double time) override;
  void Update(double time) override;
  void Pause(bool paused) override;

 private:
  SdlAudioBackend(std::string driver, int bufferFrames, int sampleRate);

  // The channel of the one streamed voice (the mixer's music).
  static constexpr int kMusicChannel = -2;

  struct Voice {
    int channel = -1;       // or kMusicChannel
    void* chunk = nullptr;  // Mix_Chunk (Mix_Music for the stream), owned by its clip
    double length = 0;
    uint64_t startTicks = 0;      // SDL_GetTicks64 at the start
    bool loopingInMixer = false;  // started to repeat endlessly
    bool wantsLoop = false;       // loop turned on after a start that did not repeat
  };
  int FreeChannel();
  void StartMusic(const VoiceStart& voice);
  // Keeps the voice that started on `channel` (or the stream).
  void Track(const VoiceStart& start, int channel, void* sound, bool repeat);
  bool Owns(VoiceId id, const Voice& v) const;

  std::string driver_;
  int bufferMs_;
  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<VoiceId> owner_;  // per mixer channel: the voice last started there
  VoiceId musicOwner_ = 0;      // the streamed voice last started
};

}  // namespace engine
