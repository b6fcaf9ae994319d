// Eases: functions of progress t in [0, 1] that shape a tween. Every ease maps
// 0 to 0; every ease but the even-count flashes maps 1 to 1. Back and elastic
// overshoot on the way.
#pragma once

#include "engine/scene/fields.h"

namespace engine {

enum class Ease : int {
  Default = 0,  // whatever the tween engine's default ease is (OutQuad unless changed)
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  // Flashes: `flashes` ramps that alternate towards the end value and back.
  // An odd count ends at the end value, an even count back at the start.
  // Flash ramps linearly, InFlash accelerates, OutFlash decelerates,
  // InOutFlash does both within each ramp.
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

// Shape parameters of the families that have them.
struct EaseParams {
  float overshoot = 1.70158f;  // Back: how far it swings past the ends
  float amplitude = 1.0f;      // Elastic: peak height, at least 1
  float period = 0.3f;         // Elastic: length of one oscillation, in progress units
  int flashes = 2;             // Flash family: number of ramps, at least 1
};

// Value of `ease` at t (clamped to [0, 1]). Default evaluates as OutQuad.
float EvaluateEase(Ease ease, float t, const EaseParams& params = {});

template <>
struct EnumInfo<Ease> {
  static constexpr EnumEntry entries[] = {
      {"Default", 0},     {"Linear", 1},       {"InSine", 2},      {"OutSine", 3},       {"InOutSine", 4},
      {"InQuad", 5},      {"OutQuad", 6},      {"InOutQuad", 7},   {"InCubic", 8},       {"OutCubic", 9},
      {"InOutCubic", 10}, {"InQuart", 11},     {"OutQuart", 12},   {"InOutQuart", 13},   {"InQuint", 14},
      {"OutQuint", 15},   {"InOutQuint", 16},  {"InExpo", 17},     {"OutExpo", 18},      {"InOutExpo", 19},
      {"InCirc", 20},     {"OutCirc", 21},     {"InOutCirc", 22},  {"InBack", 23},       {"OutBack", 24},
      {"InOutBack", 25},  {"InElastic", 26},   {"OutElastic", 27}, {"InOutElastic", 28}, {"InBounce", 29},
      {"OutBounce", 30},  {"InOutBounce", 31}, {"Flash", 32},      {"InFlash", 33},      {"OutFlash", 34},
      {"InOutFlash", 35},
  };
};

}  // namespace engine
