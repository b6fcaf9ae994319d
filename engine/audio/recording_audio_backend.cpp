/*
 * Writes down what each voice did instead of sounding it. Start appends a record, and the later
 * calls find it by voice id and update it in place; an id with no record is ignored. Finished
 * voices stay listed, so a test can look at them afterwards.
 */
#include "engine/audio/recording_audio_backend.h"

namespace engine {

std::vector<RecordedPlay> RecordingAudioBackend::PlaysOf(std::string_view clip) const {
  std::vector<RecordedPlay> out;
  for (const RecordedPlay& p : plays_)
    if (p.clip == clip) out.push_back(p);
  return out;
}

int RecordingAudioBackend::SoundingCount() const {
  int n = 0;
  for (const RecordedPlay& p : plays_) n += p.sounding() ? 1 : 0;
  return n;
}

bool RecordingAudioBackend::Prepare(const WavData&, std::string_view, std::shared_ptr<void>& playable, std::string&) {
  playable = nullptr;
  return true;
}

void RecordingAudioBackend::Start(const VoiceStart& v) {
  RecordedPlay p;
  p.voice = v.id;
  p.channel = std::string(v.channel);
  p.clip = v.clip ? v.clip->name() : std::string();
  p.oneShot = v.oneShot;
  p.start = v.time;
  p.loop = v.loop;
  // Judged once, at the start: SetGain changes gain but not this.
  p.silent = v.gain <= 0;
  p.gain = v.gain;
  plays_.push_back(std::move(p));
}

// The pointer is into plays_, so it is good only until the next Start, which may move the records.
RecordedPlay* RecordingAudioBackend::Find(VoiceId id) {
  // Recent voices are the ones still changing.
  for (auto it = plays_.rbegin(); it != plays_.rend(); ++it)
    if (it->voice == id) return &*it;
  return nullptr;
}

void RecordingAudioBackend::SetLoop(VoiceId id, bool loop, double) {
  if (RecordedPlay* p = Find(id)) p->loop = loop;
}

void RecordingAudioBackend::SetGain(VoiceId id, float gain) {
  if (RecordedPlay* p = Find(id)) p->gain = gain;
}

void RecordingAudioBackend::Stop(VoiceId id, double time) {
  // Only a voice still sounding is changed, so the first end time stands.
  if (RecordedPlay* p = Find(id); p && p->sounding()) {
    p->end = time;
    p->stopped = true;
  }
}

void RecordingAudioBackend::Ended(VoiceId id, double time) {
  // Leaves stopped false, which tells a voice that played out from one cut short.
  if (RecordedPlay* p = Find(id); p && p->sounding()) p->end = time;
}

void RecordingAudioBackend::NewPasses(VoiceId id, int passes, double) {
  // Adds to the first pass, which is already counted: a loop heard three times has 1 + 2.
  if (RecordedPlay* p = Find(id)) p->passes += passes;
}

}  // namespace engine
