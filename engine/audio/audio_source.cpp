/*
 * Ties an object's activation to one audio channel, looked up by name on the current Audio at each
 * use. With playOnEnable set, enabling configures and starts the channel and disabling stops it;
 * otherwise neither hook touches it.
 */
#include "engine/audio/audio_source.h"

namespace engine {

void AudioSource::Describe(Fields<AudioSource>& f) {
  f("channel", &AudioSource::channelName)("clip", &AudioSource::clip)("loop", &AudioSource::loop)(
      "playOnEnable", &AudioSource::playOnEnable)("volume", &AudioSource::volume);
}

AudioChannel& AudioSource::channel() const { return Audio::Current().Channel(channelName); }

void AudioSource::onEnable() {
  if (!playOnEnable) return;
  Audio& audio = Audio::Current();
  AudioChannel& ch = audio.Channel(channelName);
  ch.SetVolume(volume);
  ch.SetLoop(loop);
  // The music is long: it is streamed from its file, not held decoded.
  ch.SetClip(channelName == "music" ? audio.Stream(clip) : audio.Clip(clip));
  ch.Play();
}

void AudioSource::onDisable() {
  // Stop ends the channel's one-shots too, whoever started them, along with its main clip.
  if (playOnEnable) channel().Stop();
}

void RegisterAudioComponents(ComponentRegistry& registry) { registry.Register<AudioSource>("AudioSource"); }

}  // namespace engine
