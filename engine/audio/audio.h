// Sound: clips loaded by name and the channels that play them.
//
// A channel plays any number of one-shots on top of each other, plus one main
// clip that can loop or start after a delay. The engine runs two channels from
// the start, "effects" and "music"; more are made on first use by name.
//
//   engine::Audio& audio = engine::Audio::Current();
//   audio.effects().PlayOneShot(audio.Clip("click"));
//   audio.music().SetClip(audio.Clip("bgm"));
//   audio.music().SetLoop(true);
//   audio.music().Play();
//
// Delays, loop passes and the ends of clips are kept on real time
// (Time::realtimeSinceStartup), so sounds run on while the game is paused.
// What the channels do is decided here, the same for every back end; the
// back end only voices it (SDL2_mixer, a recorder for tests, or nothing).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/fields.h"

namespace engine {

class Audio;
class AudioBackend;
class RecordingAudioBackend;
struct WavData;

// A loaded sound, shared and immutable.
class AudioClip {
 public:
  AudioClip(std::string name, double length, std::shared_ptr<void> playable, bool streamed = false)
      : name_(std::move(name)), length_(length), playable_(std::move(playable)), streamed_(streamed) {}
  const std::string& name() const { return name_; }
  // Seconds.
  double length() const { return length_; }
  // Played from its file as it sounds, never held in memory (Audio::Stream).
  bool streamed() const { return streamed_; }
  // The back end's own form of the samples (null for back ends that need none).
  void* playable() const { return playable_.get(); }

 private:
  std::string name_;
  double length_;
  std::shared_ptr<void> playable_;
  bool streamed_ = false;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;
using VoiceId = uint64_t;

class AudioChannel {
 public:
  AudioChannel(Audio& audio, std::string name);
  AudioChannel(const AudioChannel&) = delete;
  AudioChannel& operator=(const AudioChannel&) = delete;

  const std::string& name() const { return name_; }

  // Plays `clip` once over whatever the channel is sounding. The main clip,
  // the loop flag and delayed starts leave it alone; Stop ends it. Null plays
  // nothing.
  void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);

  // The main clip. Setting a different clip stops the one sounding and drops
  // a pending start; setting the same clip changes nothing.
  void SetClip(AudioClipRef clip);
  const AudioClipRef& clip() const { return clip_; }
  // Starts the main clip from its beginning (restarting it if it sounds).
  void Play();
  // Starts the main clip after `seconds` of real time, replacing a start
  // still pending; the clip sounding meanwhile goes on until then. 0 or less
  // is Play().
  void PlayDelayed(float seconds);
  // While set, the main clip begins a new pass each time it ends. Cleared
  // while it sounds, the pass in progress finishes and the clip stops.
  void SetLoop(bool loop);
  bool loop() const { return loop_; }
  // Stops the main clip, a pending start and every one-shot.
  void Stop();

  // A muted channel keeps playing, silently: unmuting makes whatever is still
  // running audible again, mid-sound.
  void SetMute(bool mute);
  bool mute() const { return mute_; }
  // 0..1 (clamped).
  void SetVolume(float volume);
  float volume() const { return volume_; }

  // The main clip is sounding (audibly or muted) or waiting for a delayed start.
  bool isPlaying() const;
  bool isStartPending() const { return pendingStart_ >= 0; }
  // One-shots still sounding.
  int oneShotCount() const;
  // Seconds into the main clip's current pass (0 when it is not sounding).
  double time() const;

  // Brings the timeline up to `now`: ends what played out, begins loop
  // passes, runs due starts. Audio calls it every frame.
  void Advance(double now);

 private:
  friend class Audio;
  // A new back end took over (Audio::OpenDeferredDevice): the main clip is
  // looked up again for it and, when it was sounding, starts over, heard;
  // the one-shots of the silent back end are dropped.
  void MoveToNewBackend();
  struct Voice {
    VoiceId id = 0;
    AudioClipRef clip;
    double start = 0;  // start of the current pass
    float scale = 1;
  };
  double Now() const;
  float Gain(float scale) const;
  void StartMain(double now);
  void StopMain(double now);
  void ApplyGains();

  Audio& audio_;
  std::string name_;
  AudioClipRef clip_;
  bool loop_ = false;
  bool mute_ = false;
  float volume_ = 1;
  bool hasMain_ = false;
  Voice main_;
  double pendingStart_ = -1;  // real time of a delayed start, -1 for none
  std::vector<Voice> oneShots_;
};

enum class AudioBackendKind {
  None,       // keeps the timeline, plays nothing
  Recording,  // lists what played when, for tests
  Sdl,        // SDL2_mixer; the dummy driver when headless
};

struct AudioOptions {
  // Clips are read from <assetsDir>/sounds/<name>.wav.
  std::string assetsDir = "assets";
  // Headless runs open SDL's dummy driver unless SDL_AUDIODRIVER says
  // otherwise; unset follows the engine's config.
  std::optional<bool> headless;
  // The SDL device is not opened at install but by Audio::OpenDeferredDevice
  // (a browser page opens it at the first tap: browsers let a page sound
  // only after a gesture). Until then the sounds keep their timeline silently.
  bool deferDevice = false;
};

class Audio final : public System {
 public:
  Audio(Engine& engine, std::unique_ptr<AudioBackend> backend, AudioBackendKind kind, AudioOptions options);
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // The running engine's audio. An engine without one gets a silent one
  // (logged), so game code never has to ask.
  static Audio& Current();

  // The clip <assets>/sounds/<name>.wav, loaded on first use. Null when the
  // name is unsafe or the file is missing or unreadable (logged once).
  AudioClipRef Clip(std::string_view name);
  // An authored sound field; an empty one is no clip, without a log line.
  AudioClipRef Clip(const SoundName& sound);
  // The same file as a streamed clip: only its header is read now, and the
  // back end plays it from the file (a few kilobytes instead of the whole
  // decoded piece). For long sounds on the main clip of a channel - the
  // music; one streamed clip sounds at a time. A clip of that name already
  // in memory (AddClip, Clip) is returned instead.
  AudioClipRef Stream(std::string_view name);
  AudioClipRef Stream(const SoundName& sound);
  // Registers a clip made in memory (tests, sounds rendered at start-up),
  // replacing any clip of that name.
  AudioClipRef AddClip(std::string name, const WavData& wav);

  AudioChannel& effects() { return *channels_[0]; }
  AudioChannel& music() { return *channels_[1]; }
  // The channel of that name, made on first use.
  AudioChannel& Channel(std::string_view name);
  // Every channel stops everything.
  void StopAll();

  AudioBackendKind backendKind() const { return kind_; }
  // Opens the SDL device left closed at install (AudioOptions::deferDevice):
  // it replaces the silent back end, clips load again with their samples,
  // and a channel's main clip that was sounding (the music) starts over.
  // True when the SDL device plays; false when it could not open (logged
  // once, the sounds stay silent) or none was deferred and none is open.
  bool OpenDeferredDevice();
  AudioBackend& backend() { return *backend_; }
  // The recorder, with the recording back end; null otherwise.
  RecordingAudioBackend* recorder();

  // Real seconds since start-up: the clock of every channel.
  double Now() const;
  VoiceId NextVoiceId() { return ++lastVoice_; }

  void OnEndOfFrame() override;
  void OnAppPause(bool paused) override;

 private:
  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  AudioBackendKind kind_;
  AudioOptions options_;
  std::vector<std::unique_ptr<AudioChannel>> channels_;
  // Whether a name is fit to be a file name, logged when it is not.
  bool CheckName(std::string_view name) const;
  std::string PathOf(std::string_view name) const;
  // A clip known by its file's header (null, logged, when unreadable).
  AudioClipRef LoadFromHeader(const std::string& key, bool streamed);

  std::unordered_map<std::string, AudioClipRef> clips_;    // null: known to be missing
  std::unordered_map<std::string, AudioClipRef> streams_;  // the same, for streamed clips
  VoiceId lastVoice_ = 0;
  bool deferredDevice_ = false;
};

// Adds the audio system to an engine and returns it. An SDL back end that
// cannot open a device is logged and replaced by None, so the game goes on
// silently. Installing twice keeps the first.
Audio& InstallAudio(Engine& engine, AudioBackendKind kind, AudioOptions options = {});

}  // namespace engine
