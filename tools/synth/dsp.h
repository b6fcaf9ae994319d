// Small building blocks for synthesising the game's sounds: oscillators,
// noise, envelopes, a state-variable filter, a room reverb, and buffer helpers.
// Everything is deterministic (seeded noise), so regenerating gives the same
// files bit for bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

size_t ToSamples(double seconds);
Buffer MakeBuffer(double seconds);
double TimeOf(size_t sample);
// Equal-tempered pitch: MIDI note 69 is A4, 440 Hz.
double NoteHz(double midiNote);

// White noise in [-1, 1] from a 32-bit xorshift.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float Next();
  // Uniform in [lo, hi).
  double Uniform(double lo, double hi);

 private:
  uint32_t state_;
};

// Oscillators whose frequency may change every sample. Square and saw have
// their edges smoothed (PolyBLEP) so high notes do not alias into hiss.
enum class Wave { Sine, Triangle, Square, Saw };

class Oscillator {
 public:
  explicit Oscillator(Wave wave, double phase = 0) : wave_(wave), phase_(phase) {}
  float Next(double hz);

 private:
  Wave wave_;
  double phase_;  // in cycles, [0, 1)
};

// Topology-preserving state-variable filter: stable under fast cutoff sweeps.
class Svf {
 public:
  enum class Mode { Low, Band, High };
  Svf(Mode mode, double q) : mode_(mode), k_(1.0 / q) {}
  float Process(float x, double cutoffHz);

 private:
  Mode mode_;
  double k_;
  double ic1_ = 0, ic2_ = 0;
};

// Schroeder-style room: parallel damped combs into series all-passes.
class Reverb {
 public:
  Reverb(double roomSize, double damping);
  float Process(float x);

 private:
  struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> line;
    size_t pos = 0;
  };
  std::vector<Comb> combs_;
  std::vector<AllPass> allPasses_;
  float feedback_;
  float damping_;
};

// Envelopes, as functions of time in seconds.
// Linear attack, then exponential decay with time constant `tau`.
double Percussive(double t, double attack, double tau);
// Linear attack and release around a flat hold; 0 outside [0, attack + hold + release].
double Gate(double t, double attack, double hold, double release);
// Exponential glide from `from` to `to` over `duration`, then held.
double Glide(double t, double from, double to, double duration);
// Smooth 0 -> 1 -> 0 bump over [0, duration] (a raised sine).
double Bump(double t, double duration);

// Adds `src` into `dst` starting at `at` seconds, growing `dst` when needed.
void MixInto(Buffer& dst, const Buffer& src, double at, float gain = 1.0f);
// Adds `src` into `dst` as a loop of dst's length: what runs past the end wraps to the start.
void MixWrapped(Buffer& dst, const Buffer& src, double at, float gain = 1.0f);
// Short fades at both ends so a clip never starts or stops on a click.
void FadeEdges(Buffer& b, double inSeconds, double outSeconds);
// Removes DC and sub-audible rumble (a 20 Hz high-pass).
void RemoveDc(Buffer& b);
// Trims trailing samples below -80 dBFS relative to the peak, keeping `keep` seconds of margin.
void TrimTail(Buffer& b, double keep);
// Scales so the largest sample sits at `peakDb` dBFS.
void Normalize(Buffer& b, double peakDb);
// Runs the buffer through a reverb and mixes it back; the result is longer by `tail` seconds.
Buffer WithReverb(const Buffer& dry, double roomSize, double damping, float wet, double tail);

double PeakDb(const Buffer& b);
double RmsDb(const Buffer& b);
// The loudest stretch: the largest RMS over any window of `window` seconds (short-term loudness).
double LoudestDb(const Buffer& b, double window);
// Cuts the buffer to `seconds`, fading out over the last `fade` seconds.
void Fit(Buffer& b, double seconds, double fade);

// 16-bit samples, rounded, clamped.
std::vector<int16_t> ToPcm16(const Buffer& b);

}  // namespace synth
