/*
 * Maps an ad format to its report name; a value outside the enum gives "UNKNOWN".
 */
#include "engine/services/ad_services.h"

namespace engine {

const char* AdFormatLabel(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "BANNER";
    case AdFormat::Interstitial:
      return "INTER";
    case AdFormat::Rewarded:
      return "REWARDED";
  }
  return "UNKNOWN";
}

}  // namespace engine
