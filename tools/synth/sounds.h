// The game's sounds, one recipe each. Effects are short, percussive and kept
// to about -6 dBFS peaks so they sit comfortably at low volume; "bgm" is a
// loop whose end runs seamlessly into its start.
#pragma once

#include <string>
#include <vector>

#include "tools/synth/dsp.h"

namespace synth {

struct Recipe {
  std::string name;
  Buffer (*render)();
  bool loop;  // a music loop: no fades, the tail is wrapped onto the start
};

const std::vector<Recipe>& Recipes();
const Recipe* FindRecipe(const std::string& name);

// Renders and finishes a recipe: DC removed, tail trimmed, edges faded
// (effects only), peak at kPeakDb unless its loudest 100 ms would pass
// kLoudestDb.
Buffer RenderFinished(const Recipe& recipe);

inline constexpr double kPeakDb = -6.0;
inline constexpr double kLoudestDb = -14.0;

}  // namespace synth
