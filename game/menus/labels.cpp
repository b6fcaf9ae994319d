#include "game/menus/labels.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "engine/log/log.h"
#include "game/results/translated.h"

namespace quorl {

std::string GetTranslated(int index) {
  // The English words stand in when the scene has no word table.
  static constexpr std::array<std::string_view, 7> kEnglish{"Sound", "Haptic", "ON", "OFF", "", "Speed", "Size"};
  if (index < 0 || index >= static_cast<int>(kEnglish.size()) || kEnglish[static_cast<size_t>(index)].empty()) {
    engine::Log::Warningf("[ GetTranslated ] no word at index {}", index);
    return {};
  }
  return TranslatedOr(index, std::string(kEnglish[static_cast<size_t>(index)]));
}

std::string FormatN1(double value) {
  if (!std::isfinite(value)) return fmt::format("{}", value);
  // Tenths as an integer, so grouping works on exact digits.
  const long long tenths = std::llround(std::fabs(value) * 10.0);
  const std::string whole = fmt::format("{}", tenths / 10);
  std::string grouped;
  grouped.reserve(whole.size() + whole.size() / 3 + 4);
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(whole[i]);
  }
  const bool negative = value < 0 && tenths != 0;
  return fmt::format("{}{}.{}", negative ? "-" : "", grouped, tenths % 10);
}

}  // namespace quorl
