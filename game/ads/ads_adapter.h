// The game's advertisable adapter on the object "Ads": it forwards the
// facade's requests to the publisher's ad manager (Pellam::AdsManager) and
// ends every ad on the ad-mediation service's five end events (interstitial
// hidden or failing to display; rewarded hidden, failing to display or
// granting its reward). The events come through the SDK's dispatcher, so the
// handlers run on the main thread, in the frame after the service reported.
//
// Interstitial: ready and started when the manager says so (it refuses within
// its own minimum interval); the close callback is kept only for a started ad
// and is called once, on the hidden event; a display failure drops it.
// Rewarded: started only when the manager's ShowRewarded answers true; the
// reward callback goes with that request and runs once the reward is granted.
// A refused show starts nothing, so nothing is held.
//
// At onCreate it registers with the Ads on its own object ("Ads is not exist"
// when there is none) and subscribes the end handlers; onDestroy undoes both.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "engine/services/ad_services.h"
#include "game/ads/ads.h"

namespace Orvo::Third {

class AdsAdapter final : public engine::Component, public IAdvertisable {
 public:
  bool DidBannerCreated() const;
  // Spelled so: the name the placements know.
  bool DidInterstitailLoad() const;

  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;
  void ShowInterstitial(std::function<void(bool)> showResult, std::function<void()> onClose) override;
  void ShowRewardedVideo(std::function<void(bool)> showResult, std::function<void(bool)> rewardResult) override;

  void onCreate() override;
  void onDestroy() override;

  static void Describe(engine::Fields<AdsAdapter>&) {}

 private:
  void Subscribe(engine::AdFormat format, engine::AdEvent::Kind kind, void (AdsAdapter::*handler)());
  void Unsubscribe();
  // The end handlers.
  void OnInterstitialHidden();
  void OnInterstitialDisplayFailed();
  void OnRewardedEnded();
  void ResumeGame();

  engine::Ref<Ads> ads;
  std::function<void()> onInterstitialClose;
  struct Subscription {
    engine::AdFormat format;
    engine::AdEvent::Kind kind;
    uint64_t id;
  };
  std::vector<Subscription> subscriptions;
};

}  // namespace Orvo::Third
