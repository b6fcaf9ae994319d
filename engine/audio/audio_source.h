// A scene's handle on one of the audio channels, authored in the scene:
//
//   {"type": "AudioSource", "channel": "music", "clip": "sound:bgm",
//    "loop": true, "playOnEnable": true}
//
// With playOnEnable the channel takes the clip, loop flag and volume and
// starts playing when the object becomes active, and stops when it is
// deactivated. On the "music" channel the clip is streamed from its file
// (Audio::Stream). Game code reaches the channel through channel().
#pragma once

#include <string>

#include "engine/audio/audio.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::string channelName = "effects";
  SoundName clip;
  bool loop = false;
  bool playOnEnable = false;
  float volume = 1;

  static void Describe(Fields<AudioSource>& f);

  AudioChannel& channel() const;

  void onEnable() override;
  void onDisable() override;
};

void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
