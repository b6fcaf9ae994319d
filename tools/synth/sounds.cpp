#include "tools/synth/sounds.h"

#include <cmath>

namespace synth {
namespace {

template <class F>
Buffer Render(double seconds, F&& sample) {
  Buffer b = MakeBuffer(seconds);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(sample(TimeOf(i)));
  return b;
}

// A struck object rings as a set of decaying sine modes.
struct Mode {
  double hz;
  double amp;
  double tau;
};

Buffer Modal(const std::vector<Mode>& modes, double seconds, double attack, uint32_t seed) {
  Noise rng(seed);
  std::vector<double> phases;
  for (size_t m = 0; m < modes.size(); ++m) phases.push_back(rng.Uniform(0, 1));
  return Render(seconds, [&](double t) {
    double v = 0;
    for (size_t m = 0; m < modes.size(); ++m)
      v += modes[m].amp * Percussive(t, attack, modes[m].tau) * std::sin(2 * kPi * (modes[m].hz * t + phases[m]));
    return v;
  });
}

// Noise through a state-variable filter; cutoff and envelope are functions of time.
template <class Cutoff, class Env>
Buffer FilteredNoise(uint32_t seed, double seconds, Svf::Mode mode, double q, Cutoff cutoff, Env env) {
  Noise noise(seed);
  Svf filter(mode, q);
  return Render(seconds, [&](double t) { return filter.Process(noise.Next(), cutoff(t)) * env(t); });
}

// A very short filtered noise tick: the contact sound of a hard impact.
Buffer Tick(uint32_t seed, double hz, double q, double tau) {
  return FilteredNoise(
      seed, tau * 8, Svf::Mode::Band, q, [hz](double) { return hz; },
      [tau](double t) { return Percussive(t, 0.0002, tau); });
}

// A sine whose pitch glides, under a percussive envelope.
Buffer Thump(double fromHz, double toHz, double glide, double tau) {
  Oscillator osc(Wave::Sine);
  return Render(tau * 7, [&](double t) { return osc.Next(Glide(t, fromHz, toHz, glide)) * Percussive(t, 0.001, tau); });
}

// A soft mallet note: a sine with a little of its octave and twelfth.
Buffer Pluck(double hz, double tau, double brightness) {
  return Render(tau * 6, [&](double t) {
    const double e = Percussive(t, 0.003, tau);
    const double e2 = Percussive(t, 0.002, tau * 0.4);
    return e * std::sin(2 * kPi * hz * t) +
           brightness * e2 * (0.35 * std::sin(2 * kPi * 2 * hz * t) + 0.15 * std::sin(2 * kPi * 3 * hz * t));
  });
}

// Folds everything past `seconds` back onto the start, so the buffer loops without a seam.
void FoldLoop(Buffer& b, double seconds) {
  const size_t n = ToSamples(seconds);
  for (size_t i = n; i < b.size(); ++i) b[i % n] += b[i];
  b.resize(n);
}

// ---------------------------------------------------------------- effects

// A button press: a short wooden "tok" with a crisp edge.
Buffer Click() {
  Buffer out = MakeBuffer(0.07);
  Oscillator body(Wave::Sine);
  MixInto(out,
          Render(0.07, [&](double t) { return body.Next(Glide(t, 1500, 1000, 0.01)) * Percussive(t, 0.0005, 0.011); }),
          0);
  MixInto(out, Tick(11, 3600, 1.5, 0.003), 0, 0.6f);
  MixInto(out, Thump(480, 380, 0.02, 0.012), 0, 0.35f);
  return out;
}

// A refused step: two low buzzer notes falling a fourth.
Buffer Wrong() {
  Buffer out = MakeBuffer(0.4);
  auto note = [](double hz, double hold) {
    Oscillator a(Wave::Triangle), b(Wave::Square, 0.3);
    Svf lp(Svf::Mode::Low, 0.8);
    return Render(hold + 0.06, [&, hz](double t) {
      const double v = a.Next(hz) + 0.35 * b.Next(hz * 0.996);
      return lp.Process(static_cast<float>(v), 1100) * Gate(t, 0.005, hold, 0.045);
    });
  };
  MixInto(out, note(NoteHz(58), 0.085), 0);    // A#3
  MixInto(out, note(NoteHz(53), 0.16), 0.15);  // F3, after a short break
  return out;
}

// A prize: a bright rising arpeggio that blooms into a shimmering chord.
Buffer Gacha() {
  Buffer dry = MakeBuffer(1.0);
  const double notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
  for (int i = 0; i < 4; ++i) MixInto(dry, Pluck(NoteHz(notes[i]), 0.22, 0.8), 0.07 * i, 0.55f);
  for (double n : {96.0, 100.0, 103.0}) {
    const double hz = NoteHz(n);
    MixInto(dry,
            Render(0.9,
                   [hz](double t) {
                     const double tremolo = 0.75 + 0.25 * std::sin(2 * kPi * 11 * t);
                     return std::sin(2 * kPi * hz * t) * Percussive(t, 0.015, 0.3) * tremolo;
                   }),
            0.29, 0.22f);
  }
  Noise rng(31);
  for (int i = 0; i < 14; ++i) {
    const double hz = rng.Uniform(3500, 7500);
    MixInto(dry, Render(0.12, [hz](double t) { return std::sin(2 * kPi * hz * t) * Percussive(t, 0.001, 0.025); }),
            0.25 + rng.Uniform(0, 0.6), 0.12f);
  }
  Buffer out = WithReverb(dry, 0.55, 0.4, 0.3f, 0.4);
  Fit(out, 1.35, 0.35);
  return out;
}

// The stage swap: an airy whoosh that rises and falls.
Buffer StageTransition() {
  const double len = 0.85;
  Buffer out = FilteredNoise(
      41, len, Svf::Mode::Band, 1.3, [len](double t) { return 300 + 2600 * std::pow(std::sin(kPi * t / len), 1.6); },
      [len](double t) { return Bump(t, len); });
  MixInto(out,
          FilteredNoise(
              42, len, Svf::Mode::Low, 0.7, [](double) { return 450.0; }, [len](double t) { return Bump(t, len); }),
          0, 0.6f);
  Oscillator swell(Wave::Sine);
  MixInto(out, Render(len, [&](double t) { return swell.Next(Glide(t, 180, 420, len)) * Bump(t, len); }), 0, 0.12f);
  return out;
}

// A bolt worked back and forward: latch, slide, and a heavier clack home.
Buffer Reload() {
  Buffer out = MakeBuffer(0.45);
  MixInto(out, Tick(51, 3000, 4, 0.006), 0);
  MixInto(out, Modal({{2400, 0.4, 0.02}, {3900, 0.3, 0.015}, {5600, 0.2, 0.01}}, 0.12, 0.0003, 52), 0, 0.6f);
  MixInto(out,
          FilteredNoise(
              53, 0.14, Svf::Mode::Band, 1.5, [](double t) { return Glide(t, 1400, 2200, 0.12); },
              [](double t) { return Gate(t, 0.015, 0.07, 0.04); }),
          0.03, 0.22f);
  MixInto(out, Tick(54, 2000, 3, 0.01), 0.2);
  MixInto(out, Modal({{1500, 0.35, 0.035}, {2600, 0.3, 0.025}, {4100, 0.2, 0.018}, {6100, 0.1, 0.01}}, 0.2, 0.0003, 55),
          0.2, 0.7f);
  MixInto(out, Thump(170, 140, 0.03, 0.03), 0.2, 0.5f);
  MixInto(out, Tick(56, 4200, 4, 0.004), 0.245, 0.35f);
  return out;
}

// A paper target swinging into view: a fluttering rustle over a soft flap.
Buffer TargetPaper() {
  const double len = 0.42;
  Noise rng(61);
  // Irregular flutter: a train of short rustle grains at random intervals.
  std::vector<std::pair<double, double>> grains;
  for (double t = 0; t < 0.3; t += rng.Uniform(0.015, 0.04)) grains.push_back({t, rng.Uniform(0.4, 1.0)});
  auto flutter = [grains](double t) {
    double a = 0.15;
    for (const auto& [at, amp] : grains) a += amp * Percussive(t - at, 0.002, 0.014);
    return a;
  };
  Buffer out = FilteredNoise(
      62, len, Svf::Mode::Band, 0.8, [](double) { return 2300.0; },
      [flutter](double t) { return flutter(t) * Gate(t, 0.01, 0.2, 0.18); });
  MixInto(out,
          FilteredNoise(
              63, 0.25, Svf::Mode::Low, 0.7, [](double) { return 320.0; },
              [](double t) { return Percussive(t, 0.006, 0.05); }),
          0, 1.2f);
  return out;
}

// An aim line locking: a fine click and a soft high blip.
Buffer Aim() {
  Buffer out = MakeBuffer(0.18);
  MixInto(out, Tick(71, 5000, 3, 0.004), 0, 0.5f);
  Oscillator tone(Wave::Sine), octave(Wave::Sine);
  MixInto(out,
          Render(0.18,
                 [&](double t) {
                   const double hz = Glide(t, 1600, 1760, 0.015);
                   return (tone.Next(hz) + 0.25 * octave.Next(2 * hz)) * Percussive(t, 0.002, 0.04);
                 }),
          0, 0.8f);
  return out;
}

// A rifle shot, rounded off for a phone speaker: crack, low boom, short room.
Buffer Shoot() {
  Buffer dry = MakeBuffer(0.45);
  MixInto(dry,
          FilteredNoise(
              81, 0.15, Svf::Mode::Low, 0.9, [](double t) { return Glide(t, 9000, 800, 0.08); },
              [](double t) { return Percussive(t, 0.0003, 0.018); }),
          0);
  MixInto(dry, Thump(120, 42, 0.18, 0.12), 0, 0.9f);
  MixInto(dry,
          FilteredNoise(
              82, 0.45, Svf::Mode::Low, 0.7, [](double) { return 700.0; },
              [](double t) { return Percussive(t, 0.002, 0.13); }),
          0, 0.5f);
  Buffer out = WithReverb(dry, 0.6, 0.5, 0.25f, 0.35);
  Fit(out, 0.9, 0.3);
  return out;
}

// The bullet striking a steel target: a thud and a bright ring.
Buffer Hit() {
  Buffer dry = MakeBuffer(0.6);
  MixInto(dry,
          FilteredNoise(
              91, 0.1, Svf::Mode::Low, 0.8, [](double) { return 900.0; },
              [](double t) { return Percussive(t, 0.0005, 0.02); }),
          0, 0.6f);
  MixInto(dry, Thump(190, 160, 0.02, 0.04), 0, 0.4f);
  MixInto(dry, Modal({{900, 0.6, 0.28}, {2088, 0.35, 0.16}, {3825, 0.2, 0.09}, {5967, 0.12, 0.05}}, 0.6, 0.0008, 92), 0,
          0.8f);
  return WithReverb(dry, 0.4, 0.5, 0.15f, 0.2);
}

// A miss: the bullet whines off in a falling ricochet.
Buffer Miss() {
  const double len = 0.5;
  Oscillator whine(Wave::Triangle);
  Svf air(Svf::Mode::Band, 4);
  Noise noise(101);
  return Render(len, [&](double t) {
    const double hz = Glide(t, 2400, 700, 0.4);
    const double env = Percussive(t, 0.004, 0.16);
    const double vibrato = 1.0 + 0.015 * std::sin(2 * kPi * 28 * t);
    return env * (0.7 * whine.Next(hz * vibrato) + 0.6 * air.Process(noise.Next(), hz * 1.5));
  });
}

// An alarm clock going off: two bursts of four quick beeps.
Buffer Alarm() {
  Buffer out = MakeBuffer(1.15);
  auto beep = [] {
    Oscillator sq(Wave::Square), sine(Wave::Sine);
    Svf lp(Svf::Mode::Low, 0.7);
    return Render(0.09, [&](double t) {
      const double v = 0.25 * lp.Process(sq.Next(1047), 2600) + 0.8 * sine.Next(1047);
      return v * Gate(t, 0.003, 0.06, 0.015);
    });
  };
  for (double burst : {0.0, 0.62})
    for (int i = 0; i < 4; ++i) MixInto(out, beep(), burst + 0.12 * i);
  return out;
}

// A metal clank: an inharmonic ring struck twice as the part bounces.
Buffer Clank() {
  const std::vector<Mode> ring = {{380, 0.5, 0.3},   {916, 0.45, 0.2},   {1478, 0.35, 0.14},
                                  {2033, 0.25, 0.1}, {2668, 0.15, 0.07}, {3458, 0.1, 0.05}};
  Buffer out = MakeBuffer(0.7);
  MixInto(out, Tick(111, 2500, 1, 0.006), 0, 0.7f);
  MixInto(out, Modal(ring, 0.7, 0.0003, 112), 0, 0.8f);
  MixInto(out, Tick(113, 2800, 1, 0.005), 0.09, 0.35f);
  MixInto(out, Modal(ring, 0.5, 0.0003, 114), 0.09, 0.35f);
  return out;
}

// Throwing a folder away: paper crumpling, then a soft falling swoop.
Buffer EraseFolder() {
  Buffer out = MakeBuffer(0.65);
  Noise rng(121);
  for (int i = 0; i < 45; ++i) {
    const double at = 0.3 * std::pow(rng.Uniform(0, 1), 0.8);
    MixInto(out, Tick(122 + static_cast<uint32_t>(i), rng.Uniform(1800, 6000), 2, rng.Uniform(0.002, 0.006)), at,
            static_cast<float>(rng.Uniform(0.2, 0.7)));
  }
  MixInto(out,
          FilteredNoise(
              190, 0.32, Svf::Mode::Band, 0.9, [](double) { return 3000.0; },
              [](double t) { return Gate(t, 0.02, 0.2, 0.1); }),
          0, 0.15f);
  Oscillator swoop(Wave::Sine);
  MixInto(out, Render(0.3, [&](double t) { return swoop.Next(Glide(t, 900, 260, 0.22)) * Gate(t, 0.01, 0.12, 0.15); }),
          0.3, 0.45f);
  return out;
}

// A hand bell: bell partials with a slow shimmer between two close fundamentals.
Buffer Bell() {
  const double f = NoteHz(81);  // A5
  Buffer out = Modal({{f, 0.5, 0.9},
                      {f * 1.003, 0.35, 0.9},
                      {f * 2.0, 0.35, 0.55},
                      {f * 3.0, 0.22, 0.35},
                      {f * 4.2, 0.15, 0.22},
                      {f * 5.4, 0.1, 0.15},
                      {f * 6.8, 0.06, 0.1}},
                     1.45, 0.001, 131);
  MixInto(out, Tick(132, 5000, 2, 0.002), 0, 0.3f);
  return out;
}

// Christmas: "E E E, E E E" on a celesta over sleigh bells.
Buffer Xmas() {
  Buffer dry = MakeBuffer(1.2);
  const double beat = 0.24;
  const std::pair<double, double> tune[] = {{0, 76}, {0.5, 76}, {1, 76}, {2, 76}, {2.5, 76}, {3, 76}};
  for (const auto& [at, note] : tune) MixInto(dry, Pluck(NoteHz(note), 0.3, 1.0), at * beat, 0.45f);
  Noise rng(141);
  for (int shake = 0; shake < 8; ++shake) {
    const double at = shake * beat * 0.5;
    const float loud = shake % 2 == 0 ? 1.0f : 0.6f;
    for (int b = 0; b < 10; ++b) {
      const double hz = rng.Uniform(4200, 8500);
      MixInto(dry, Modal({{hz, 1, 0.035}, {hz * 1.41, 0.5, 0.025}}, 0.2, 0.0005, 142 + static_cast<uint32_t>(b)),
              at + rng.Uniform(0, 0.035), 0.05f * loud);
    }
  }
  Buffer out = WithReverb(dry, 0.5, 0.4, 0.25f, 0.3);
  Fit(out, 1.45, 0.35);
  return out;
}

// A cartoon monster growl: a rough, wobbling low voice through vowel formants.
Buffer Monster() {
  const double len = 1.0;
  Oscillator saw1(Wave::Saw), saw2(Wave::Saw, 0.37), sub(Wave::Sine);
  Svf f1(Svf::Mode::Band, 3), f2(Svf::Mode::Band, 4), body(Svf::Mode::Low, 0.7), breath(Svf::Mode::Band, 1.5);
  Noise noise(151);
  return Render(len, [&](double t) {
    const double hz = Glide(t, 105, 78, 0.9) * (1.0 + 0.08 * std::sin(2 * kPi * 5.5 * t));
    const double rough = 0.7 + 0.3 * std::sin(2 * kPi * 31 * t);
    const float src = static_cast<float>((saw1.Next(hz) + 0.7 * saw2.Next(hz * 1.007)) * rough);
    const double voice = 1.2 * f1.Process(src, 520) + 0.7 * f2.Process(src, 1050) + 0.35 * body.Process(src, 1800);
    const double env = Gate(t, 0.12, 0.55, 0.3);
    return env * (voice + 0.5 * sub.Next(hz * 0.5) + 0.25 * breath.Process(noise.Next(), 800));
  });
}

// A monster bursting: a deep boom, a rolling rumble and scattered crackle.
Buffer MonsterBoom() {
  Buffer dry = MakeBuffer(1.3);
  MixInto(dry,
          FilteredNoise(
              161, 1.3, Svf::Mode::Low, 0.8, [](double t) { return Glide(t, 4000, 150, 0.8); },
              [](double t) { return Percussive(t, 0.003, 0.3); }),
          0);
  MixInto(dry, Thump(70, 28, 0.4, 0.25), 0, 1.0f);
  MixInto(dry,
          FilteredNoise(
              162, 1.3, Svf::Mode::Low, 0.7, [](double) { return 120.0; },
              [](double t) { return Percussive(t, 0.05, 0.4); }),
          0, 1.2f);
  Noise rng(163);
  for (int i = 0; i < 25; ++i) {
    const double at = 0.05 + 0.65 * std::pow(rng.Uniform(0, 1), 1.8);
    MixInto(dry, Tick(164 + static_cast<uint32_t>(i), rng.Uniform(800, 3500), 1.5, 0.004), at,
            static_cast<float>(0.35 * std::exp(-at / 0.4)));
  }
  Buffer out = WithReverb(dry, 0.6, 0.6, 0.2f, 0.3);
  Fit(out, 1.45, 0.45);
  return out;
}

// A spray can: the ball rattles twice, then a steady hiss.
Buffer Spray() {
  Buffer out = MakeBuffer(0.8);
  for (double at : {0.0, 0.08})
    MixInto(out, Modal({{3000, 0.5, 0.01}, {4700, 0.3, 0.008}}, 0.06, 0.0002, 171), at, 0.5f);
  Noise noise(172);
  Svf hp(Svf::Mode::High, 0.7), bp(Svf::Mode::Band, 0.7);
  MixInto(out,
          Render(0.62,
                 [&](double t) {
                   const float n = noise.Next();
                   const double flutter = 0.9 + 0.1 * std::sin(2 * kPi * 13 * t);
                   return (0.6 * hp.Process(n, 2500) + 0.8 * bp.Process(n, 6500)) * Gate(t, 0.025, 0.45, 0.14) *
                          flutter;
                 }),
          0.16, 0.9f);
  return out;
}

// A pendulum clock: a bright tick, then a lower tock.
Buffer Pendulum() {
  Buffer out = MakeBuffer(0.55);
  MixInto(out, Tick(181, 4000, 2, 0.002), 0, 0.5f);
  MixInto(out, Modal({{2100, 0.6, 0.018}, {3450, 0.35, 0.01}}, 0.12, 0.0003, 182), 0);
  MixInto(out, Tick(183, 3000, 2, 0.002), 0.42, 0.45f);
  MixInto(out, Modal({{1400, 0.6, 0.025}, {2300, 0.35, 0.012}}, 0.12, 0.0003, 184), 0.42);
  return out;
}

// ---------------------------------------------------------------- music

// "bgm": eight relaxed bars (Cmaj7 Am7 Fmaj7 G6, twice) with bass, soft
// drums, an arpeggiated electric piano and a bell melody. Rendered with tails
// and folded, so the loop has no seam.
Buffer Bgm() {
  const double beat = 60.0 / 96.0;
  const int bars = 8;
  const double loopLength = bars * 4 * beat;
  Buffer mix = MakeBuffer(loopLength + 3.0);

  const std::vector<std::vector<int>> chords = {
      {48, 52, 55, 59},  // Cmaj7
      {45, 48, 52, 55},  // Am7
      {41, 45, 48, 52},  // Fmaj7
      {43, 47, 50, 52},  // G6
  };

  // Electric piano: two-operator FM whose brightness fades as the note rings.
  auto piano = [](double hz, double tau) {
    return Render(tau * 5, [hz, tau](double t) {
      const double index = 0.2 + 1.3 * std::exp(-t / 0.08);
      return std::sin(2 * kPi * hz * t + index * std::sin(2 * kPi * hz * t)) * Percussive(t, 0.004, tau);
    });
  };
  auto pad = [](double hz, double hold) {
    Oscillator a(Wave::Saw), b(Wave::Saw, 0.5);
    Svf lp(Svf::Mode::Low, 0.7);
    return Render(hold + 0.6, [&, hz, hold](double t) {
      return lp.Process(static_cast<float>(a.Next(hz * 1.003) + b.Next(hz * 0.997)), 900) * Gate(t, 0.35, hold, 0.6);
    });
  };
  auto bass = [](double hz, double hold) {
    Oscillator s(Wave::Sine), tri(Wave::Triangle);
    return Render(hold + 0.1,
                  [&, hz, hold](double t) { return (s.Next(hz) + 0.3 * tri.Next(hz)) * Gate(t, 0.01, hold, 0.08); });
  };
  auto kick = [] { return Thump(110, 45, 0.08, 0.11); };
  auto snare = [](uint32_t seed) {
    Buffer b = FilteredNoise(
        seed, 0.25, Svf::Mode::Band, 1.0, [](double) { return 1800.0; },
        [](double t) { return Percussive(t, 0.001, 0.05); });
    MixInto(b, Thump(200, 180, 0.02, 0.035), 0, 0.5f);
    return b;
  };
  auto hat = [](uint32_t seed) {
    return FilteredNoise(
        seed, 0.12, Svf::Mode::High, 0.8, [](double) { return 7000.0; },
        [](double t) { return Percussive(t, 0.0005, 0.022); });
  };

  // Arpeggio order over a chord's four tones (indices), an octave up for 4-7.
  const int arp[8] = {0, 2, 3, 5, 6, 5, 3, 2};
  for (int bar = 0; bar < bars; ++bar) {
    const std::vector<int>& chord = chords[static_cast<size_t>(bar % 4)];
    const double bt = bar * 4 * beat;
    for (int note : chord) MixInto(mix, pad(NoteHz(note + 12), 4 * beat - 0.35), bt, 0.035f);
    for (int i = 0; i < 8; ++i) {
      const int idx = arp[i];
      const int note = chord[static_cast<size_t>(idx % 4)] + 12 * (1 + idx / 4);
      MixInto(mix, piano(NoteHz(note), 0.35), bt + i * beat / 2, i % 2 == 0 ? 0.11f : 0.08f);
    }
    const int root = chord[0] - 12;
    MixInto(mix, bass(NoteHz(root), 1.4 * beat), bt, 0.32f);
    MixInto(mix, bass(NoteHz(root), 0.4 * beat), bt + 1.5 * beat, 0.26f);
    MixInto(mix, bass(NoteHz(root + 7), 0.9 * beat), bt + 2 * beat, 0.3f);
    MixInto(mix, bass(NoteHz(root + 12), 0.9 * beat), bt + 3 * beat, 0.26f);
    MixInto(mix, kick(), bt, 0.5f);
    MixInto(mix, kick(), bt + 2 * beat, 0.42f);
    if (bar % 2 == 1) MixInto(mix, kick(), bt + 2.5 * beat, 0.3f);
    MixInto(mix, snare(200 + static_cast<uint32_t>(bar)), bt + beat, 0.12f);
    MixInto(mix, snare(300 + static_cast<uint32_t>(bar)), bt + 3 * beat, 0.12f);
    for (int i = 0; i < 8; ++i)
      MixInto(mix, hat(400 + static_cast<uint32_t>(bar * 8 + i)), bt + i * beat / 2, i % 2 == 1 ? 0.07f : 0.04f);
  }

  // Melody: (beat, MIDI note).
  const std::pair<double, int> melody[] = {
      {0, 76},  {1.5, 79},  {2, 81},    {3, 79},             // bar 1
      {4, 76},  {5.5, 74},  {6, 72},                         // bar 2
      {8, 69},  {9, 72},    {9.5, 74},  {10, 76}, {11, 72},  // bar 3
      {12, 74},                                              // bar 4
      {16, 76}, {17.5, 79}, {18, 81},   {19, 84},            // bar 5
      {20, 83}, {21.5, 81}, {22, 79},                        // bar 6
      {24, 81}, {25, 79},   {25.5, 76}, {26, 74}, {27, 72},  // bar 7
      {28, 74}, {30, 67},                                    // bar 8
  };
  for (const auto& [at, note] : melody) MixInto(mix, Pluck(NoteHz(note), 0.45, 0.6), at * beat, 0.2f);

  RemoveDc(mix);
  Buffer wet = WithReverb(mix, 0.6, 0.5, 0.22f, 0.0);
  FoldLoop(wet, loopLength);
  return wet;
}

}  // namespace

const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes = {
      {"click", Click, false},
      {"wrong", Wrong, false},
      {"gacha", Gacha, false},
      {"stage_transition", StageTransition, false},
      {"reload", Reload, false},
      {"target_paper", TargetPaper, false},
      {"aim", Aim, false},
      {"shoot", Shoot, false},
      {"hit", Hit, false},
      {"miss", Miss, false},
      {"alarm", Alarm, false},
      {"clank", Clank, false},
      {"erase_folder", EraseFolder, false},
      {"bell", Bell, false},
      {"xmas", Xmas, false},
      {"monster", Monster, false},
      {"monster_boom", MonsterBoom, false},
      {"spray", Spray, false},
      {"pendulum", Pendulum, false},
      {"bgm", Bgm, true},
  };
  return recipes;
}

const Recipe* FindRecipe(const std::string& name) {
  for (const Recipe& r : Recipes())
    if (r.name == name) return &r;
  return nullptr;
}

Buffer RenderFinished(const Recipe& recipe) {
  Buffer b = recipe.render();
  if (!recipe.loop) {
    RemoveDc(b);
    TrimTail(b, 0.02);
    FadeEdges(b, 0.001, 0.015);
  }
  Normalize(b, kPeakDb);
  // Dense sounds (buzzers, beeps) would sound far louder than clicks at the same
  // peak, so their loudest stretch is held down to kLoudestDb.
  const double loudest = LoudestDb(b, 0.1);
  if (loudest > kLoudestDb) Normalize(b, PeakDb(b) - (loudest - kLoudestDb));
  return b;
}

}  // namespace synth
