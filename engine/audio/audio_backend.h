// What an audio back end is told to do. Audio and AudioChannel decide when
// voices start, loop and end; a back end only makes (or records) the sound.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio.h"

namespace engine {

struct VoiceStart {
  VoiceId id = 0;
  const AudioClip* clip = nullptr;
  std::string_view channel;
  bool oneShot = true;  // false: the channel's main clip
  bool loop = false;
  float gain = 1;  // 0 on a muted channel
  double time = 0;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Makes the back end's playable form of a clip's samples (null when it
  // needs none). False, with a reason, when it cannot.
  virtual bool Prepare(const WavData& wav, std::string_view name, std::shared_ptr<void>& playable,
                       std::string& error) = 0;
  // The same for a clip streamed from its file as it sounds (the music);
  // back ends that make no sound need nothing.
  virtual bool PrepareStream(const std::string& /*path*/, std::string_view /*name*/, std::shared_ptr<void>& playable,
                             std::string& /*error*/) {
    playable = nullptr;
    return true;
  }
  // False for a back end that makes no sound: clips are then known by their
  // length alone, read from the file's header.
  virtual bool NeedsSamples() const { return true; }
  virtual void Start(const VoiceStart& voice) = 0;
  // A main clip's loop flag changed while it sounds.
  virtual void SetLoop(VoiceId id, bool loop, double time) = 0;
  virtual void SetGain(VoiceId id, float gain) = 0;
  // Cut short.
  virtual void Stop(VoiceId id, double time) = 0;
  // The timeline says the voice played out at `time`.
  virtual void Ended(VoiceId /*id*/, double /*time*/) {}
  // A looping voice began `passes` more passes, the last at `time`.
  virtual void NewPasses(VoiceId /*id*/, int /*passes*/, double /*time*/) {}
  // Once per frame, after the channels advanced.
  virtual void Update(double /*time*/) {}
  virtual void Pause(bool /*paused*/) {}
};

// Plays nothing.
class NullAudioBackend final : public AudioBackend {
 public:
  bool NeedsSamples() const override { return false; }
  bool Prepare(const WavData&, std::string_view, std::shared_ptr<void>& playable, std::string&) override {
    playable = nullptr;
    return true;
  }
  void Start(const VoiceStart&) override {}
  void SetLoop(VoiceId, bool, double) override {}
  void SetGain(VoiceId, float) override {}
  void Stop(VoiceId, double) override {}
};

}  // namespace engine
