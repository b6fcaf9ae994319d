/*
 * Reports one ad's revenue to the attribution service, then counts rewarded and interstitial ads
 * in TrackerState. A count that reaches a milestone also sends a named event.
 */
#include "publisher/events/attribution_ad_data_sender.h"

#include <fmt/format.h>

#include "engine/services/sdk_services.h"
#include "publisher/events/tracker_state.h"

namespace Pellam {

namespace {
// Tests equality, so a count rising by one passes each milestone once.
bool IsMilestone(int32_t count) { return count == 5 || count == 10; }
}  // namespace

int32_t AttributionAdDataSender::IS_COUNT() { return TrackerState::Current().IS_COUNT; }
int32_t AttributionAdDataSender::RV_COUNT() { return TrackerState::Current().RV_COUNT; }

void AttributionAdDataSender::SendAdData(const std::string& adUnitId, const engine::AdInfo& adInfo) {
  engine::SdkServices& services = engine::SdkServices::Of(engine::Engine::Current());
  engine::AdRevenueRecord record;
  record.adPlatform = services.mediation->PlatformName();
  record.currency = "USD";
  record.revenue = adInfo.revenue;
  record.adUnitId = adUnitId;
  record.networkName = adInfo.networkName;
  record.placement = adInfo.placement;
  record.adType = adInfo.adFormat;
  services.attribution->TrackAdRevenue(record);

  TrackerState& state = TrackerState::Current();
  // Other formats send the revenue record but change no count.
  if (adInfo.adFormat == "REWARDED") {
    // The count rises before the test, so going from 4 to 5 sends "RV_5" and going from 5 to 6
    // sends nothing.
    if (IsMilestone(++state.RV_COUNT)) services.attribution->TrackEvent(fmt::format("RV_{}", state.RV_COUNT));
  } else if (adInfo.adFormat == "INTER") {
    if (IsMilestone(++state.IS_COUNT)) services.attribution->TrackEvent(fmt::format("IS_{}", state.IS_COUNT));
  }
}

}  // namespace Pellam
