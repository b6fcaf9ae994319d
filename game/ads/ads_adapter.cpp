/*
 * Passes the facade's requests to the static Pellam::AdsManager functions and turns mediation
 * events back into the end of an ad. A request answers showResult before it returns, while the end
 * arrives later through the handlers subscribed in onCreate. Every end handler resumes the game
 * through the facade before it does anything else. Between calls the adapter keeps just the
 * interstitial's close callback; a reward callback travels inside the closure given to the
 * manager.
 */
#include "game/ads/ads_adapter.h"

#include <utility>

#include "engine/scene/scene_object.h"
#include "lib/test/logger.h"
#include "publisher/ads/ads_manager.h"
#include "publisher/core/mediation_events.h"

namespace Orvo::Third {

using Kind = engine::AdEvent::Kind;
using engine::AdFormat;

bool AdsAdapter::DidBannerCreated() const { return Pellam::AdsManager::IsBannerReady(); }

bool AdsAdapter::DidInterstitailLoad() const { return Pellam::AdsManager::IsInterstitialReady(); }

void AdsAdapter::ShowBanner() { Pellam::AdsManager::ShowBanner(); }

void AdsAdapter::HideBanner() { Pellam::AdsManager::HideBanner(); }

void AdsAdapter::DestroyBanner() { Pellam::AdsManager::DisableBanner(); }

void AdsAdapter::ShowInterstitial(std::function<void(bool)> showResult, std::function<void()> onClose) {
  const bool started = Pellam::AdsManager::IsInterstitialReady() && Pellam::AdsManager::ShowInterstitial();
  // A refused show brings no close: keeping its callback would hand an older
  // ad's close to it.
  if (started) onInterstitialClose = std::move(onClose);
  // Comes after the close callback is stored, so code run by showResult already finds the adapter
  // in its final state.
  if (showResult) showResult(started);
}

void AdsAdapter::ShowRewardedVideo(std::function<void(bool)> showResult, std::function<void(bool)> rewardResult) {
  bool started = false;
  if (Pellam::AdsManager::IsRewardedReady()) {
    // The manager keeps the callback until the reward or the close; a
    // destroyed adapter's request is dropped with it.
    started = Pellam::AdsManager::ShowRewarded([life = lifeToken(), rewardResult = std::move(rewardResult)] {
      if (!life.expired() && rewardResult) rewardResult(true);
    });
  }
  if (showResult) showResult(started);
}

void AdsAdapter::onCreate() {
  ads = GetComponent<Ads>();
  if (Ads* facade = ads.get()) {
    facade->Inject(this);
  } else {
    Orvo::Test::Logger::Error("Ads is not exist", "[ AdsAdapter ]");
  }
  Subscribe(AdFormat::Interstitial, Kind::Hidden, &AdsAdapter::OnInterstitialHidden);
  Subscribe(AdFormat::Interstitial, Kind::DisplayFailed, &AdsAdapter::OnInterstitialDisplayFailed);
  Subscribe(AdFormat::Rewarded, Kind::Hidden, &AdsAdapter::OnRewardedEnded);
  Subscribe(AdFormat::Rewarded, Kind::DisplayFailed, &AdsAdapter::OnRewardedEnded);
  Subscribe(AdFormat::Rewarded, Kind::RewardReceived, &AdsAdapter::OnRewardedEnded);
}

void AdsAdapter::onDestroy() {
  Unsubscribe();
  // The identity test keeps a late teardown from detaching another adapter that has registered in
  // the meantime.
  if (Ads* facade = ads.get(); facade && facade->advertisable() == this) facade->Inject(nullptr);
}

void AdsAdapter::Subscribe(AdFormat format, Kind kind, void (AdsAdapter::*handler)()) {
  // The handler holds a bare this, so it must be removed before the adapter goes. Removal needs
  // the same format and kind as well as the id, hence all three are recorded.
  const uint64_t id =
      Pellam::MediationEvents::On(format, kind).Add([this, handler](const engine::AdEvent&) { (this->*handler)(); });
  subscriptions.push_back({format, kind, id});
}

void AdsAdapter::Unsubscribe() {
  for (const Subscription& s : subscriptions) Pellam::MediationEvents::On(s.format, s.kind).Remove(s.id);
  subscriptions.clear();
}

void AdsAdapter::ResumeGame() {
  if (Ads* facade = ads.get()) facade->ReadyToResumeGame();
}

void AdsAdapter::OnInterstitialHidden() {
  ResumeGame();
  // Emptying the member before the call lets a close callback request another interstitial: its
  // new callback is stored and not erased here.
  std::function<void()> close = std::move(onInterstitialClose);
  onInterstitialClose = nullptr;
  if (close) close();
}

void AdsAdapter::OnInterstitialDisplayFailed() {
  ResumeGame();
  onInterstitialClose = nullptr;
}

// One rewarded ad can come here twice, at the grant and again at the hide, so ReadyToResumeGame
// has to bear a repeated call.
void AdsAdapter::OnRewardedEnded() { ResumeGame(); }

}  // namespace Orvo::Third
