// synth: renders the game's sounds into WAV files (16-bit mono, 44.1 kHz).
//
//   synth OUT_DIR            every sound
//   synth OUT_DIR NAME...    only these
//   synth --list             the names
#include <cstdio>
#include <string>

#include "engine/audio/wav.h"
#include "tools/synth/sounds.h"

// Turns the command line into a list of recipes, then renders each one, converts it to 16-bit
// samples, writes it and prints a row of its levels. Names are all looked up before rendering
// starts, so a misspelt one exits with 2 and leaves no file written.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: synth OUT_DIR [NAME...] | synth --list\n");
    return 2;
  }
  const std::string first = argv[1];
  if (first == "--list") {
    for (const synth::Recipe& r : synth::Recipes()) std::printf("%s\n", r.name.c_str());
    return 0;
  }
  std::vector<const synth::Recipe*> chosen;
  for (int i = 2; i < argc; ++i) {
    const synth::Recipe* r = synth::FindRecipe(argv[i]);
    if (!r) {
      std::fprintf(stderr, "synth: no sound named '%s' (see synth --list)\n", argv[i]);
      return 2;
    }
    chosen.push_back(r);
  }
  // Still empty only when no names were given, since an unknown one has already returned. The loop
  // variable must stay a reference, or the stored pointers would dangle.
  if (chosen.empty())
    for (const synth::Recipe& r : synth::Recipes()) chosen.push_back(&r);

  std::printf("%-18s %8s %9s %9s %9s\n", "sound", "seconds", "peak dB", "rms dB", "loud dB");
  int failures = 0;
  for (const synth::Recipe* r : chosen) {
    const synth::Buffer b = synth::RenderFinished(*r);
    engine::WavData wav;
    wav.sampleRate = synth::kSampleRate;
    wav.channels = 1;
    wav.samples = synth::ToPcm16(b);
    const std::string path = first + "/" + r->name + ".wav";
    std::string error;
    if (!engine::WriteWavFile(path, wav, error)) {
      std::fprintf(stderr, "synth: cannot write %s: %s\n", path.c_str(), error.c_str());
      // One failed write doesn't stop the rest; it only turns the exit code into 1.
      ++failures;
      continue;
    }
    // Levels are measured on the float buffer, before 16-bit rounding.
    std::printf("%-18s %8.3f %9.2f %9.2f %9.2f\n", r->name.c_str(), wav.lengthSeconds(), synth::PeakDb(b),
                synth::RmsDb(b), synth::LoudestDb(b, 0.1));
  }
  return failures == 0 ? 0 : 1;
}
