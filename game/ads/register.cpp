/*
 * Ties each ads component class to the name it has in the component registry, in one call that
 * covers the facade, its adapter, the showers, the controllers and the buttons.
 */
#include "game/ads/register.h"

#include "engine/scene/fields.h"
#include "game/ads/ads.h"
#include "game/ads/ads_adapter.h"
#include "game/ads/ads_purchaser.h"
#include "game/ads/ads_skip.h"
#include "game/ads/banner_controller.h"
#include "game/ads/interstitial_controller.h"
#include "game/ads/interstitial_showers.h"

namespace quorl {

void RegisterAdsComponents(engine::ComponentRegistry& registry) {
  registry.Register<Orvo::Third::Ads>("Ads");
  registry.Register<Orvo::Third::AdsAdapter>("AdsAdapter");
  registry.Register<Orvo::Third::TryInterstitialShower>("TryInterstitialShower");
  registry.Register<Orvo::Third::TimeInterstitialShower>("TimeInterstitialShower");
  registry.Register<Orvo::Third::PatternInterstitialShower>("PatternInterstitialShower");
  // The remote showers need entries of their own beside their base classes, because it is their
  // onStart override that follows the remote settings.
  registry.Register<Orvo::Third::RemoteTimeInterstitialShower>("RemoteTimeInterstitialShower");
  registry.Register<Orvo::Third::RemotePatternInterstitialShower>("RemotePatternInterstitialShower");
  // From here on the classes belong to quorl and need no prefix; those from Orvo::Third are
  // spelled out in full.
  registry.Register<InterstitialController>("InterstitialController");
  registry.Register<UIInterstitialCaller>("UIInterstitialCaller");
  registry.Register<TryEventRequester>("TryEventRequester");
  registry.Register<BannerController>("BannerController");
  registry.Register<ExitEventSender>("ExitEventSender");
  registry.Register<CrossPromotionController>("CrossPromotionController");
  registry.Register<AdsSkip>("AdsSkip");
  registry.Register<FailISShowTimeSkipButton>("FailISShowTimeSkipButton");
  registry.Register<FailISShowTimeRetryButton>("FailISShowTimeRetryButton");
  registry.Register<RifleAdsPurchaser>("RifleAdsPurchaser");
}

}  // namespace quorl
