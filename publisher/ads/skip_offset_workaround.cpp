/*
 * Sets the demand partner's interstitial skip offset and logs the outcome, turning a standard
 * exception into an error line so that start-up continues.
 */
#include "publisher/ads/skip_offset_workaround.h"

#include <fmt/format.h>

#include <exception>

#include "engine/engine.h"
#include "engine/services/sdk_services.h"
#include "publisher/core/halcyx_logger.h"

namespace Pellam {

void SkipOffsetWorkaround::Apply() {
  try {
    engine::SdkServices::Of(engine::Engine::Current())
        .demandPartner->SetInterstitialSkipOffset(INTERSTITIAL_SKIP_OFFSET, INTERSTITIAL_SKIP_OFFSET);
    // Inside the try, so success is logged only if the call did not throw.
    HalcyxLogger::Info(
        fmt::format("Interstitial skip offset set to {} seconds (HTML and video)", INTERSTITIAL_SKIP_OFFSET));
  } catch (const std::exception& e) {
    HalcyxLogger::Error(fmt::format("Could not set the interstitial skip offset: {}", e.what()));
  }
}

}  // namespace Pellam
