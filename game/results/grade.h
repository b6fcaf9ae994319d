// The grade of a hit and the medal shown for it. A smaller grade is better.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/scene/fields.h"

namespace quorl {

enum class Grade : int32_t { S = 0, A = 1, B = 2, C = 3 };

enum class GradeMedal : int32_t { GOLD = 0, SILVER = 1, BRONZE = 2 };

// The grade stored as `value`, or none when the value names no grade.
inline std::optional<Grade> GradeFromValue(int value) {
  if (value < static_cast<int>(Grade::S) || value > static_cast<int>(Grade::C)) return std::nullopt;
  return static_cast<Grade>(value);
}

}  // namespace quorl

template <>
struct engine::EnumInfo<quorl::Grade> {
  static constexpr engine::EnumEntry entries[] = {{"S", 0}, {"A", 1}, {"B", 2}, {"C", 3}};
};
template <>
struct engine::EnumInfo<quorl::GradeMedal> {
  static constexpr engine::EnumEntry entries[] = {{"GOLD", 0}, {"SILVER", 1}, {"BRONZE", 2}};
};
