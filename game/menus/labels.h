// The menus' words and number formats.
//
// GetTranslated(index) answers the word of the word table at `index`; until
// the word table exists it answers the English words below, and an index it
// does not know reads "" (with a log line).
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

std::string_view GetTranslated(int index);

// A number with one decimal and "," between groups of three digits
// ("1,270.0", "-3.2"), rounded half away from zero.
std::string FormatN1(double value);

}  // namespace quorl
