// What the ad manager remembers, held by the running engine.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "publisher/ads/ad_types.h"
#include "publisher/ads/audio_ad.h"
#include "publisher/core/ad_settings.h"
#include "publisher/core/callbacks.h"

namespace Pellam {

// Keeps the ad manager's callbacks, start-up flags and ad objects together in one engine system.
class AdsState final : public engine::System {
 public:
  static AdsState& Current();

  Callbacks<> onInitialized;
  Callbacks<> onRewardedAdLoaded;
  Callbacks<> interstitialBefore;
  Callbacks<> interstitialAfter;
  Callbacks<> rewardedBefore;
  Callbacks<> rewardedAfter;

  bool _isInitializeRequested = false;
  bool prepared = false;
  bool adTypesStarted = false;
  AdType _activeAdTypes = AdType::All;
  uint64_t rewardedLoadedForward = 0;
  bool billboardCreatedOnLoad = false;

  std::shared_ptr<Banner> banner;
  std::shared_ptr<Interstitial> interstitial;
  std::shared_ptr<Rewarded> rewarded;
  // Shared because AudioAd gives its callbacks weak pointers to itself, which would be empty
  // without a shared owner.
  std::shared_ptr<AudioAd> audioAd;
  // Stays null when no billboard key is set, since BillboardAd::Create then returns nothing.
  std::unique_ptr<BillboardAd> billboardAd;
};

}  // namespace Pellam
