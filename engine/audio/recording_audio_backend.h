// The test back end: a list of every voice, with when it started and ended,
// on which channel, and whether it could be heard.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

struct RecordedPlay {
  VoiceId voice = 0;
  std::string channel;
  std::string clip;
  bool oneShot = true;   // false: the channel's main clip
  double start = 0;      // real seconds since start-up
  double end = -1;       // when it played out or was stopped; -1 while it sounds
  bool stopped = false;  // cut short rather than played out
  bool loop = false;     // the loop flag as it stands now
  int passes = 1;        // loop passes begun
  bool silent = false;   // began on a muted channel or at zero volume
  float gain = 1;        // the gain as it stands now (0 while muted)

  bool sounding() const { return end < 0; }
};

class RecordingAudioBackend final : public AudioBackend {
 public:
  // Every voice in the order it started.
  const std::vector<RecordedPlay>& plays() const { return plays_; }
  // The plays of one clip, in order.
  std::vector<RecordedPlay> PlaysOf(std::string_view clip) const;
  // Voices sounding at the last update.
  int SoundingCount() const;
  void Clear() { plays_.clear(); }

  bool Prepare(const WavData&, std::string_view, std::shared_ptr<void>& playable, std::string&) override;
  void Start(const VoiceStart& voice) override;
  void SetLoop(VoiceId id, bool loop, double time) override;
  void SetGain(VoiceId id, float gain) override;
  void Stop(VoiceId id, double time) override;
  void Ended(VoiceId id, double time) override;
  void NewPasses(VoiceId id, int passes, double time) override;

 private:
  RecordedPlay* Find(VoiceId id);
  std::vector<RecordedPlay> plays_;
};

}  // namespace engine
