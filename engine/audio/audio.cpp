/*
 * Keeps a timeline for each channel on the engine's real-time clock and tells the back end what to
 * start, stop, loop or make quieter, naming voices by id. Public calls that change a channel first
 * advance it to the present, so ends and loop passes that are already due are settled under the
 * old state. Audio owns the back end, the channels and two caches of clips by name. At the end of
 * each frame it advances the channels and then updates the back end.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_backend.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/audio/wav.h"
#include "engine/audio/wav_stream.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// Clips shorter than this are treated as ending at once, so a looping empty
// clip cannot spin the timeline.
constexpr double kShortestPass = 1e-3;

// Also the divisor for loop passes and for time(), so it must not be zero: a clip of 0 s counts as
// 0.001 s.
double PassLength(const AudioClip& clip) { return std::max(clip.length(), kShortestPass); }

// Sound names come from scenes and design data: keep them to plain file names.
bool IsSafeName(std::string_view name) {
  // With no dots or slashes allowed, names such as "../x" or "a/b" are refused and the path built
  // from a name stays directly in the sounds folder.
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

// ---- AudioChannel ----

AudioChannel::AudioChannel(Audio& audio, std::string name) : audio_(audio), name_(std::move(name)) {}

double AudioChannel::Now() const { return audio_.Now(); }

// The product is clamped, not the scale: volume 0.5 with scale 1.5 gives 0.75, and with scale 3
// gives 1. Muting leaves the stored volume as it was.
float AudioChannel::Gain(float scale) const { return mute_ ? 0.0f : std::clamp(volume_ * scale, 0.0f, 1.0f); }

// Handles one-shots, then the main clip, then a due start. A main clip that has already played out
// is thus reported as ended before a delayed start could stop it.
void AudioChannel::Advance(double now) {
  for (size_t i = 0; i < oneShots_.size();) {
    const double end = oneShots_[i].start + PassLength(*oneShots_[i].clip);
    if (now >= end) {
      // Reports the moment the clip ran out, not the later frame that noticed it.
      audio_.backend().Ended(oneShots_[i].id, end);
      // The next voice slides into slot i, so the index moves on only when nothing is erased.
      oneShots_.erase(oneShots_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  if (hasMain_) {
    const double pass = PassLength(*main_.clip);
    const double end = main_.start + pass;
    if (now >= end) {
      if (loop_) {
        // One long frame may cover several passes. With a 2 s clip started at 10 and now at 15,
        // floor(5 / 2) is 2 passes and the current one began at 14.
        const int passes = static_cast<int>(std::floor((now - main_.start) / pass));
        main_.start += passes * pass;
        audio_.backend().NewPasses(main_.id, passes, main_.start);
      } else {
        audio_.backend().Ended(main_.id, end);
        // main_ keeps its old values here, so other code must test hasMain_ before reading it.
        hasMain_ = false;
      }
    }
  }
  // The clip starts at the time of this call, not at the due time: due at 5.00 and noticed at
  // 5.01, it starts at 5.01.
  if (pendingStart_ >= 0 && now >= pendingStart_) {
    pendingStart_ = -1;
    StartMain(now);
  }
}

void AudioChannel::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
  const double now = Now();
  Advance(now);
  if (!clip) return;
  Voice v;
  v.id = audio_.NextVoiceId();
  v.clip = clip;
  v.start = now;
  // Negative scales become 0. Scales above 1 are kept, because the channel volume may bring the
  // product back into range.
  v.scale = std::max(volumeScale, 0.0f);
  // This copy holds a shared reference to the clip for as long as the voice lasts; the back end is
  // handed only a raw pointer.
  oneShots_.push_back(v);
  VoiceStart start;
  start.id = v.id;
  start.clip = clip.get();
  start.channel = name_;
  start.oneShot = true;
  start.gain = Gain(v.scale);
  start.time = now;
  audio_.backend().Start(start);
}

void AudioChannel::SetClip(AudioClipRef clip) {
  const double now = Now();
  Advance(now);
  // Compares clip objects, not names, so a clip re-registered under the same name counts as
  // different. Null is accepted and just stops the main clip.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  pendingStart_ = -1;
  StopMain(now);
}

void AudioChannel::Play() {
  const double now = Now();
  Advance(now);
  // Drops a delayed start, which would otherwise restart the clip later.
  pendingStart_ = -1;
  StartMain(now);
}

void AudioChannel::PlayDelayed(float seconds) {
  // Written as a negated test so that NaN also plays at once rather than becoming a due time that
  // never arrives.
  if (!(seconds > 0)) {
    Play();
    return;
  }
  const double now = Now();
  Advance(now);
  pendingStart_ = now + seconds;
}

void AudioChannel::SetLoop(bool loop) {
  const double now = Now();
  // Must come before the flag changes. A looping 2 s clip started at 0 has its start moved to 4
  // when the time is 5, so clearing the loop lets it finish at 6. With the start still at 0, it
  // would be ended at the next advance.
  Advance(now);
  if (loop == loop_) return;
  loop_ = loop;
  // With nothing sounding there is no voice to tell; StartMain passes the flag on later.
  if (hasMain_) audio_.backend().SetLoop(main_.id, loop_, now);
}

void AudioChannel::Stop() {
  const double now = Now();
  // One-shots that have played out are reported as ended and removed here, so they are not also
  // stopped below.
  Advance(now);
  pendingStart_ = -1;
  StopMain(now);
  for (const Voice& v : oneShots_) audio_.backend().Stop(v.id, now);
  oneShots_.clear();
}

void AudioChannel::SetMute(bool mute) {
  Advance(Now());
  if (mute == mute_) return;
  mute_ = mute;
  ApplyGains();
}

void AudioChannel::SetVolume(float volume) {
  Advance(Now());
  // NaN and both infinities become full volume; NaN would otherwise pass through the clamp.
  const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  if (v == volume_) return;
  volume_ = v;
  ApplyGains();
}

// Sends gains only, so positions and ends are unaffected. Each voice keeps its own scale, which is
// multiplied by the channel volume again here.
void AudioChannel::ApplyGains() {
  if (hasMain_) audio_.backend().SetGain(main_.id, Gain(main_.scale));
  for (const Voice& v : oneShots_) audio_.backend().SetGain(v.id, Gain(v.scale));
}

// Ends the old voice before the new one gets its id, so the back end sees the stop first. Without
// a clip the channel is simply left silent.
void AudioChannel::StartMain(double now) {
  StopMain(now);
  if (!clip_) return;
  main_ = Voice{audio_.NextVoiceId(), clip_, now, 1.0f};
  hasMain_ = true;
  VoiceStart start;
  start.id = main_.id;
  start.clip = clip_.get();
  start.channel = name_;
  start.oneShot = false;
  start.loop = loop_;
  start.gain = Gain(1.0f);
  start.time = now;
  audio_.backend().Start(start);
}

void AudioChannel::StopMain(double now) {
  if (!hasMain_) return;
  // The back end is told before main_ is reset, since the reset drops this voice's reference to
  // the clip.
  audio_.backend().Stop(main_.id, now);
  hasMain_ = false;
  main_ = Voice{};
}

// The queries don't advance the timeline; they compare with the clock. Between frames a clip that
// has run out already reads as not playing, even while hasMain_ is still set.
bool AudioChannel::isPlaying() const {
  if (pendingStart_ >= 0) return true;
  if (!hasMain_) return false;
  return loop_ || Now() < main_.start + PassLength(*main_.clip);
}

int AudioChannel::oneShotCount() const {
  const double now = Now();
  int n = 0;
  for (const Voice& v : oneShots_) n += now < v.start + PassLength(*v.clip) ? 1 : 0;
  return n;
}

double AudioChannel::time() const {
  if (!hasMain_) return 0;
  const double pass = PassLength(*main_.clip);
  const double t = std::max(Now() - main_.start, 0.0);
  if (!loop_ && t >= pass) return 0;
  // The remainder covers loop passes not yet advanced over: 5 s into a 2 s looping clip gives 1 s.
  return std::fmod(t, pass);
}

// ---- Audio ----

Audio::Audio(Engine& engine, std::unique_ptr<AudioBackend> backend, AudioBackendKind kind, AudioOptions options)
    : engine_(engine),
      backend_(std::move(backend)),
      kind_(kind),
      options_(std::move(options)),
      deferredDevice_(options_.deferDevice && kind_ == AudioBackendKind::None) {
  // The order is fixed: effects() and music() read slots 0 and 1.
  channels_.push_back(std::make_unique<AudioChannel>(*this, "effects"));
  channels_.push_back(std::make_unique<AudioChannel>(*this, "music"));
}

// Stop reads the engine's clock, so the engine's time state must still exist when this runs.
Audio::~Audio() {
  // Voices and clips go before the back end that plays them.
  for (auto& c : channels_) c->Stop();
  channels_.clear();
  clips_.clear();
  streams_.clear();
}

// The silent audio installed here stays, because InstallAudio keeps the first one. Install the
// real one before anything calls Current.
Audio& Audio::Current() {
  Engine& e = Engine::Current();
  if (Audio* a = e.Get<Audio>()) return *a;
  Log::Warning("[ Audio ] no audio installed; sounds are silent");
  return InstallAudio(e, AudioBackendKind::None);
}

double Audio::Now() const { return engine_.timeState().realtimeSinceStartup; }

bool Audio::CheckName(std::string_view name) const {
  if (IsSafeName(name)) return true;
  Log::Warningf("[ Audio ] refused sound name \"{}\": letters, digits, '_' and '-' only", name);
  return false;
}

std::string Audio::PathOf(std::string_view name) const {
  return options_.assetsDir + "/sounds/" + std::string(name) + ".wav";
}

// The lookup in clips_ skips null entries, so a name that failed to load whole can still be tried
// as a stream.
AudioClipRef Audio::Stream(std::string_view name) {
  const std::string key(name);
  // A clip made in code or already loaded whole is in memory anyway.
  if (auto it = clips_.find(key); it != clips_.end() && it->second) return it->second;
  if (auto it = streams_.find(key); it != streams_.end()) return it->second;
  AudioClipRef clip = CheckName(name) ? LoadFromHeader(key, /*streamed=*/true) : nullptr;
  streams_[key] = clip;  // a miss is remembered too, so it is logged once
  return clip;
}

// Reads the length without decoding samples. PrepareStream is reached only for streamed clips;
// otherwise playable stays null, which is enough for a back end that needs no samples.
AudioClipRef Audio::LoadFromHeader(const std::string& key, bool streamed) {
  const std::string path = PathOf(key);
  WavStreamInfo info;
  std::string error;
  std::shared_ptr<void> playable;
  if (!ReadWavStreamInfo(path, info, error)) {
    Log::Warningf("[ Audio ] cannot read sound \"{}\" at {}: {}", key, path, error);
    return nullptr;
  }
  if (streamed && !backend_->PrepareStream(path, key, playable, error)) {
    Log::Warningf("[ Audio ] cannot play sound \"{}\" at {}: {}", key, path, error);
    return nullptr;
  }
  return std::make_shared<AudioClip>(key, info.lengthSeconds, std::move(playable), streamed);
}

AudioClipRef Audio::Stream(const SoundName& sound) { return sound.empty() ? nullptr : Stream(sound.name); }

AudioClipRef Audio::Clip(std::string_view name) {
  const std::string key(name);
  // Comes before the name check, so clips registered through AddClip are found whatever characters
  // their names have. A remembered miss returns null without another log line.
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  AudioClipRef clip;
  if (!CheckName(name)) {
    // refused, logged
  } else if (!backend_->NeedsSamples()) {
    clip = LoadFromHeader(key, /*streamed=*/false);  // only the timeline: the length is enough
  } else {
    const std::string path = PathOf(name);
    std::vector<uint8_t> bytes;
    WavData wav;
    std::string error;
    std::shared_ptr<void> playable;
    // The steps run in order, and the first failure logs its own message and leaves clip null.
    if (!ReadFileBytes(path, bytes, error)) {
      Log::Warningf("[ Audio ] no sound \"{}\" at {}: {}", key, path, error);
    } else if (!ParseWav(bytes, wav, error)) {
      Log::Warningf("[ Audio ] cannot read sound \"{}\" at {}: {}", key, path, error);
    } else if (!backend_->Prepare(wav, key, playable, error)) {
      Log::Warningf("[ Audio ] cannot play sound \"{}\" at {}: {}", key, path, error);
    } else {
      clip = std::make_shared<AudioClip>(key, wav.lengthSeconds(), std::move(playable));
    }
  }
  clips_[key] = clip;  // a miss is remembered too, so it is logged once
  return clip;
}

AudioClipRef Audio::Clip(const SoundName& sound) { return sound.empty() ? nullptr : Clip(sound.name); }

AudioClipRef Audio::AddClip(std::string name, const WavData& wav) {
  std::shared_ptr<void> playable;
  std::string error;
  if (!backend_->Prepare(wav, name, playable, error)) {
    Log::Warningf("[ Audio ] cannot play sound \"{}\": {}", name, error);
    // A failed registration also replaces an earlier clip of that name, so later lookups return
    // null and don't try a file.
    clips_[name] = nullptr;
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(name, wav.lengthSeconds(), std::move(playable));
  // The name may be moved only now, after the clip has taken its copy. A channel holding the
  // replaced clip keeps it through its own reference.
  clips_[std::move(name)] = clip;
  return clip;
}

AudioChannel& Audio::Channel(std::string_view name) {
  for (auto& c : channels_)
    if (c->name() == name) return *c;
  // Channels are held by pointer, so references returned earlier stay valid when the vector grows.
  channels_.push_back(std::make_unique<AudioChannel>(*this, std::string(name)));
  return *channels_.back();
}

void Audio::StopAll() {
  for (auto& c : channels_) c->Stop();
}

RecordingAudioBackend* Audio::recorder() {
  // The cast relies on kind_ matching the real type of the back end; change the two together.
  return kind_ == AudioBackendKind::Recording ? static_cast<RecordingAudioBackend*>(backend_.get()) : nullptr;
}

void Audio::OnEndOfFrame() {
  // One reading of the clock serves every channel, and the back end updates only after it has
  // received their changes.
  const double now = Now();
  for (auto& c : channels_) c->Advance(now);
  backend_->Update(now);
}

void Audio::OnAppPause(bool paused) { backend_->Pause(paused); }

bool Audio::OpenDeferredDevice() {
  if (!deferredDevice_) return kind_ == AudioBackendKind::Sdl;
  // Cleared before the attempt, so the device is tried once. After a failure, later calls return
  // false from the line above.
  deferredDevice_ = false;
  std::string error;
  std::unique_ptr<AudioBackend> device = SdlAudioBackend::Open(options_.headless.value_or(false), error);
  if (!device) {
    Log::Errorf("[ Audio ] cannot open the audio device ({}); sounds are silent", error);
    return false;
  }
  // The clips were known by their length only: loaded again, with samples.
  clips_.clear();
  streams_.clear();
  backend_ = std::move(device);
  kind_ = AudioBackendKind::Sdl;
  // Must follow the swap and the cleared caches: the channels look their clips up again, and those
  // have to be prepared by the new back end.
  for (auto& c : channels_) c->MoveToNewBackend();
  return true;
}

// The old voices are dropped without Stop calls, because the back end that knew their ids is gone.
// A pending delayed start is kept and will play the reloaded clip.
void AudioChannel::MoveToNewBackend() {
  const bool sounding = hasMain_;
  hasMain_ = false;
  main_ = Voice{};
  oneShots_.clear();
  if (!clip_) return;
  clip_ = clip_->streamed() ? audio_.Stream(clip_->name()) : audio_.Clip(clip_->name());
  // If the clip could not be loaded again, clip_ is null and StartMain leaves the channel silent.
  if (sounding) StartMain(Now());
}

Audio& InstallAudio(Engine& engine, AudioBackendKind kind, AudioOptions options) {
  if (Audio* existing = engine.Get<Audio>()) {
    Log::Warning("[ Audio ] audio is already installed; keeping the first");
    return *existing;
  }
  // Fills in the value before it is dereferenced below, and keeps it for a device opened later.
  if (!options.headless) options.headless = engine.config().headless;
  if (kind == AudioBackendKind::Sdl && options.deferDevice) {
    kind = AudioBackendKind::None;  // until OpenDeferredDevice
  } else {
    // The flag stays set only when an SDL device was really put off. Otherwise the constructor
    // would take a plain None back end for a deferred one.
    options.deferDevice = false;
  }
  std::unique_ptr<AudioBackend> backend;
  switch (kind) {
    case AudioBackendKind::Recording:
      backend = std::make_unique<RecordingAudioBackend>();
      break;
    case AudioBackendKind::Sdl: {
      std::string error;
      backend = SdlAudioBackend::Open(*options.headless, error);
      if (!backend) {
        Log::Errorf("[ Audio ] cannot open the audio device ({}); sounds are silent", error);
        // The kind changes along with the back end, so backendKind() reports what is really in
        // use.
        kind = AudioBackendKind::None;
        backend = std::make_unique<NullAudioBackend>();
      }
      break;
    }
    case AudioBackendKind::None:
      backend = std::make_unique<NullAudioBackend>();
      break;
  }
  return *engine.Add(std::make_unique<Audio>(engine, std::move(backend), kind, std::move(options)));
}

}  // namespace engine
