// The SDK's built-in service keys. Their values belong to the game's build:
// CMake options PELLAM_MEDIATION_KEY, PELLAM_ATTRIBUTION_API_KEY and
// PELLAM_ATTRIBUTION_SECRET_KEY, whose defaults are placeholders of the
// right form. No real key lives in the repository, and none is ever logged
// or written to events.jsonl.
#pragma once

#include <string>

namespace Pellam {

struct Keys {
  // 86 letters, digits, "-" and "_".
  static const std::string HALCYX_MEDIATION_KEY;
  // A lower-case word, "_" and 8 hexadecimal digits (18 characters).
  static const std::string HALCYX_ATTRIBUTION_API_KEY;
  // 32 hexadecimal digits.
  static const std::string HALCYX_ATTRIBUTION_SECRET_KEY;
};

}  // namespace Pellam
