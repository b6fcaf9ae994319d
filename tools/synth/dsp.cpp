/*
 * Generates audio signals sample by sample, then mixes, shapes, measures and converts buffers of
 * them. Oscillators, noise, filter and reverb carry state between calls, so one instance serves
 * one continuous signal and is called once per sample, in order. The envelopes keep no state and
 * depend on their arguments alone. Helpers that take seconds convert them through ToSamples, so
 * times round alike.
 */
#include "tools/synth/dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {

// Rounds to the nearest sample, so 0.01 s gives 441. Zero and negative times return 0 before the
// unsigned cast.
size_t ToSamples(double seconds) { return seconds <= 0 ? 0 : static_cast<size_t>(std::lround(seconds * kSampleRate)); }
Buffer MakeBuffer(double seconds) { return Buffer(ToSamples(seconds), 0.0f); }
double TimeOf(size_t sample) { return static_cast<double>(sample) / kSampleRate; }
double NoteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

float Noise::Next() {
  // Xorshift never leaves a zero state, which is why the constructor replaces a zero seed.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ / 2147483648.0 - 1.0);
}

double Noise::Uniform(double lo, double hi) { return lo + (hi - lo) * (0.5 + 0.5 * Next()); }

namespace {

// Correction for a unit step at phase 0 of a naive waveform, spread over one sample each side.
double PolyBlep(double t, double dt) {
  // Just after the wrap the correction runs from -1 up to 0. A saw at phase 0 thus gives -1 - (-1)
  // = 0, the middle of its jump. With dt 0 neither branch runs, so nothing divides by zero.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

float Oscillator::Next(double hz) {
  // At most half a cycle per sample, so the single subtraction after the phase step is enough to
  // wrap it.
  const double dt = std::clamp(hz / kSampleRate, 0.0, 0.5);
  double v = 0;
  switch (wave_) {
    case Wave::Sine:
      v = std::sin(2.0 * kPi * phase_);
      break;
    case Wave::Saw:
      v = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
      break;
    case Wave::Triangle:
      // Its harmonics fall off fast enough that the naive form does not alias audibly.
      v = 4.0 * std::fabs(phase_ - 0.5) - 1.0;
      break;
    case Wave::Square:
      // The square rises at phase 0 and falls at 0.5, hence a second, subtracted correction
      // shifted by half a cycle.
      v = (phase_ < 0.5 ? 1.0 : -1.0) + PolyBlep(phase_, dt) - PolyBlep(std::fmod(phase_ + 0.5, 1.0), dt);
      break;
  }
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return static_cast<float>(v);
}

float Svf::Process(float x, double cutoffHz) {
  // The upper limit, 19845 Hz, stays below half the sample rate, where tan() would blow up.
  const double fc = std::clamp(cutoffHz, 10.0, kSampleRate * 0.45);
  const double g = std::tan(kPi * fc / kSampleRate);
  const double a1 = 1.0 / (1.0 + g * (g + k_));
  const double a2 = g * a1;
  const double a3 = g * a2;
  const double v3 = x - ic2_;
  const double v1 = a1 * ic1_ + a2 * v3;
  const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
  // Only these two integrator states persist. Coefficients are recomputed on each call, so the
  // cutoff can move without resetting the filter.
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  switch (mode_) {
    case Mode::Low:
      return static_cast<float>(v2);
    case Mode::Band:
      return static_cast<float>(v1);
    case Mode::High:
      return static_cast<float>(x - k_ * v1 - v2);
  }
  return 0.0f;
}

// Feedback spans 0.7 to 0.98; staying below 1 makes the echoes die away. A roomSize of 0.5 gives
// 0.84.
Reverb::Reverb(double roomSize, double damping)
    : feedback_(static_cast<float>(0.7 + 0.28 * std::clamp(roomSize, 0.0, 1.0))),
      damping_(static_cast<float>(std::clamp(damping, 0.0, 1.0))) {
  // Mutually prime delays (in samples at 44.1 kHz) so the echoes do not pile up into a pitch.
  for (int len : {1116, 1188, 1277, 1356, 1422, 1491}) combs_.push_back({std::vector<float>(len, 0.0f)});
  for (int len : {556, 441, 341}) allPasses_.push_back({std::vector<float>(len, 0.0f)});
}

float Reverb::Process(float x) {
  float sum = 0;
  for (Comb& c : combs_) {
    const float out = c.line[c.pos];
    // A one-pole low-pass inside the loop: each pass loses more treble, and higher damping darkens
    // the tail faster.
    c.store = out * (1.0f - damping_) + c.store * damping_;
    c.line[c.pos] = x + c.store * feedback_;
    if (++c.pos == c.line.size()) c.pos = 0;
    sum += out;
  }
  float y = sum / static_cast<float>(combs_.size());
  for (AllPass& a : allPasses_) {
    const float buffered = a.line[a.pos];
    // Store before y is replaced: the line needs this stage's input, not its output.
    a.line[a.pos] = y + buffered * 0.5f;
    y = buffered - y;
    if (++a.pos == a.line.size()) a.pos = 0;
  }
  return y;
}

// A zero attack skips the division and starts at full level. One tau after the attack the level is
// about 0.37.
double Percussive(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

double Gate(double t, double attack, double hold, double release) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  if (t < attack + hold) return 1;
  const double r = t - attack - hold;
  return r < release ? 1.0 - r / release : 0.0;
}

// Equal times give equal ratios: 100 to 400 passes 200 halfway. Both ends must be nonzero and
// share a sign.
double Glide(double t, double from, double to, double duration) {
  if (t <= 0) return from;
  if (t >= duration) return to;
  return from * std::pow(to / from, t / duration);
}

double Bump(double t, double duration) {
  if (t <= 0 || t >= duration) return 0;
  const double s = std::sin(kPi * t / duration);
  return s * s;
}

void MixInto(Buffer& dst, const Buffer& src, double at, float gain) {
  const size_t start = ToSamples(at);
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

// A source longer than dst wraps repeatedly and overlaps itself. The empty check prevents a modulo
// by zero.
void MixWrapped(Buffer& dst, const Buffer& src, double at, float gain) {
  if (dst.empty()) return;
  const size_t start = ToSamples(at);
  for (size_t i = 0; i < src.size(); ++i) dst[(start + i) % dst.size()] += src[i] * gain;
}

void FadeEdges(Buffer& b, double inSeconds, double outSeconds) {
  const size_t in = std::min(ToSamples(inSeconds), b.size());
  const size_t out = std::min(ToSamples(outSeconds), b.size());
  for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void RemoveDc(Buffer& b) {
  // One-pole high-pass at 20 Hz.
  const double r = std::exp(-2.0 * kPi * 20.0 / kSampleRate);
  double prevIn = 0, prevOut = 0;
  for (float& s : b) {
    // A constant input cancels in s - prevIn, leaving only r * prevOut, which decays towards zero.
    const double y = s - prevIn + r * prevOut;
    prevIn = s;
    prevOut = y;
    s = static_cast<float>(y);
  }
}

void TrimTail(Buffer& b, double keep) {
  float peak = 0;
  for (float s : b) peak = std::max(peak, std::fabs(s));
  const float floor = peak * 1e-4f;  // -80 dB
  size_t last = 0;
  // In a silent buffer nothing exceeds the floor, so last stays 0 and one sample plus the margin
  // is kept at most.
  for (size_t i = 0; i < b.size(); ++i)
    if (std::fabs(b[i]) > floor) last = i;
  b.resize(std::min(b.size(), last + 1 + ToSamples(keep)));
}

void Normalize(Buffer& b, double peakDb) {
  float peak = 0;
  for (float s : b) peak = std::max(peak, std::fabs(s));
  // Silence has no peak to scale by and stays as it is.
  if (peak <= 0) return;
  const float gain = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
  for (float& s : b) s *= gain;
}

Buffer WithReverb(const Buffer& dry, double roomSize, double damping, float wet, double tail) {
  Reverb room(roomSize, damping);
  Buffer out(dry.size() + ToSamples(tail), 0.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    // Past the dry end the reverb is fed zeros, so its echoes ring out into the tail.
    const float x = i < dry.size() ? dry[i] : 0.0f;
    out[i] = x + wet * room.Process(x);
  }
  return out;
}

double PeakDb(const Buffer& b) {
  float peak = 0;
  for (float s : b) peak = std::max(peak, std::fabs(s));
  return peak > 0 ? 20.0 * std::log10(peak) : -200.0;
}

double RmsDb(const Buffer& b) {
  if (b.empty()) return -200.0;
  double sum = 0;
  for (float s : b) sum += static_cast<double>(s) * s;
  const double rms = std::sqrt(sum / static_cast<double>(b.size()));
  return rms > 0 ? 20.0 * std::log10(rms) : -200.0;
}

double LoudestDb(const Buffer& b, double window) {
  const size_t n = std::max<size_t>(1, ToSamples(window));
  double sum = 0, best = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    sum += static_cast<double>(b[i]) * b[i];
    // Drops the sample leaving the window, so one pass covers every position. Squares are kept in
    // double to limit rounding drift.
    if (i >= n) sum -= static_cast<double>(b[i - n]) * b[i - n];
    best = std::max(best, sum);
  }
  const double rms = std::sqrt(best / static_cast<double>(std::min(n, std::max<size_t>(1, b.size()))));
  return rms > 0 ? 20.0 * std::log10(rms) : -200.0;
}

void Fit(Buffer& b, double seconds, double fade) {
  // Cut first so the fade lands on the new end. A shorter buffer is not padded but still fades.
  if (b.size() > ToSamples(seconds)) b.resize(ToSamples(seconds));
  const size_t n = std::min(ToSamples(fade), b.size());
  for (size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(n);  // 0 at the very end
    b[b.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * x));
  }
}

std::vector<int16_t> ToPcm16(const Buffer& b) {
  std::vector<int16_t> out(b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    const long v = std::lround(static_cast<double>(b[i]) * 32767.0);
    // Clamp before narrowing, or loud samples would wrap: 1.5 becomes 49151 and is held at 32767.
    out[i] = static_cast<int16_t>(std::clamp(v, -32768L, 32767L));
  }
  return out;
}

}  // namespace synth
