// A whole number shown digit by digit, one UI text per digit.
//
// `aggregation` holds the digit texts, most significant first. SetText(value)
// writes each digit into its text; leading zeros are hidden (their texts are
// disabled) unless `showZero` is set, and the last digit always shows, so 0
// reads "0". With n texts the display holds 0 to 10^n - 1: a value outside
// that range is clamped into it with a log line naming the display, so no
// digit is ever read from outside the digit strings.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class Text;
}

namespace Orvo::UI {

class PositiveIntTextAggregator : public engine::Component {
 public:
  // Authored.
  std::vector<engine::Ref<engine::Text>> aggregation;
  bool showZero = false;

  // The value last shown (after clamping); 0 before the first.
  int Text() const { return shown; }
  void SetText(int value);
  // The largest value the digit texts can show: 10^n - 1 (0 without texts).
  int64_t MaxValue() const;

  static void Describe(engine::Fields<PositiveIntTextAggregator>& f);

 private:
  int Clamped(int value) const;

  static inline const std::array<std::string, 10> cachedNumber = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  int shown = 0;
};

}  // namespace Orvo::UI
