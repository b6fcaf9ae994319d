// Where a block of text sits inside its box, shared by sprite text shapes,
// TextMesh and the UI Text.
#pragma once

#include "engine/scene/fields.h"

namespace engine {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

template <>
struct EnumInfo<TextAlignment> {
  static constexpr EnumEntry entries[] = {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
                                          {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                          {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
};

// 0 left / upper, 1 centre / middle, 2 right / lower.
inline int HorizontalIndex(TextAlignment a) { return static_cast<int>(a) % 3; }
inline int VerticalIndex(TextAlignment a) { return static_cast<int>(a) / 3; }

}  // namespace engine
