// A start-up hook: sets one demand partner's interstitial skip offset to
// INTERSTITIAL_SKIP_OFFSET seconds for HTML and video interstitials. A
// failure (the partner's SDK missing) is logged and ignored.
#pragma once

namespace Pellam {

class SkipOffsetWorkaround {
 public:
  static constexpr int INTERSTITIAL_SKIP_OFFSET = 5;
  static void Apply();
};

}  // namespace Pellam
