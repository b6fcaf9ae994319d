// Forwards each ad revenue report of the mediation service to attribution
// and marks ad-count milestones: the 5th and 10th rewarded report send
// "RV_5" and "RV_10", the 5th and 10th interstitial one "IS_5" and "IS_10";
// banner reports count nothing. The SDK delivers the reports through the
// dispatcher, so the counts change on the main thread only. They start at 0
// with every run.
#pragma once

#include <cstdint>
#include <string>

#include "engine/services/ad_services.h"

namespace Pellam {

class AttributionAdDataSender {
 public:
  static void SendAdData(const std::string& adUnitId, const engine::AdInfo& adInfo);
  static int32_t IS_COUNT();
  static int32_t RV_COUNT();
};

}  // namespace Pellam
