// The menus' words and number formats.
//
// GetTranslated(index) answers the word of the scene's word table at `index`
// in the language in force; without a table it answers the English words
// (Sound, Haptic, ON, OFF, Speed, Size), and an index that is none of these
// reads "" (with a log line).
#pragma once

#include <string>
#include <string_view>

namespace quorl {

inline constexpr int INDEX_SOUND = 0;
inline constexpr int INDEX_HAPTIC = 1;
inline constexpr int INDEX_ON = 2;
inline constexpr int INDEX_OFF = 3;
inline constexpr int INDEX_SPEED = 5;
inline constexpr int INDEX_SIZE = 6;

std::string GetTranslated(int index);

// A number with one decimal and "," between groups of three digits
// ("1,270.0", "-3.2"), rounded half away from zero.
std::string FormatN1(double value);

}  // namespace quorl
