/*
 * Loads, shows and retries interstitial, rewarded and banner ads through the engine's mediation
 * service. Create subscribes to the mediation events and then starts the first load, after a
 * header bid if the settings hold a key for that ad type. From then on events drive the work: a
 * failed load starts a delayed retry, and a closed full-screen ad loads the next one. Callbacks,
 * active ad types and the current interstitial are shared through AdsState. Delayed work holds
 * only weak references, so the wrappers must be owned by a shared_ptr before Create, and Dispose
 * ends their part in the events.
 */
#include "publisher/ads/ad_types.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/services/sdk_services.h"
#include "engine/time/time.h"
#include "publisher/ads/ads_state.h"
#include "publisher/core/halcyx_logger.h"
#include "publisher/core/halcyx_settings.h"
#include "publisher/core/main_thread_dispatcher.h"
#include "publisher/core/mediation_events.h"

namespace Pellam {

namespace {

using Kind = engine::AdEvent::Kind;

engine::SdkServices& Services() { return engine::SdkServices::Of(engine::Engine::Current()); }

// Returns null when there is no settings instance, so each caller needs a fallback. The pointer
// leads into that instance and is not owned by the caller.
const AdSettings* Settings() {
  const HalcyxSettings* s = HalcyxSettings::Instance();
  return s ? &s->adSettings : nullptr;
}

// Waits real seconds on the dispatcher (it outlives scenes), then runs `then`
// if the owner still exists.
engine::Routine RetryAfter(float seconds, std::weak_ptr<void> owner, std::function<void()> then) {
  co_await engine::WaitForSecondsRealtime(seconds);
  if (!owner.expired()) then();
}

void StartRetry(float seconds, std::weak_ptr<void> owner, std::function<void()> then) {
  // Without a dispatcher there is nothing to run the wait on, and the retry is dropped.
  if (MainThreadDispatcher* d = MainThreadDispatcher::Instance())
    d->StartRoutine(RetryAfter(seconds, std::move(owner), std::move(then)));
}

}  // namespace

// The delay grows by one interval per attempt and then levels off: attempt 3 waits three intervals
// if the maximum allows it, and attempt 0 counts as 1.
float RetryDelay(int attempt) {
  return static_cast<float>(std::clamp(attempt, 1, FullscreenAdType::MaxRetryCount)) * FullscreenAdType::RetryInterval;
}

void RequestHeaderBid(const engine::BidRequest& request, const std::string& adUnitId, std::weak_ptr<void> alive,
                      std::function<void()> then) {
  // The queue is fetched here and shared with the reply handler, so the bidder's thread doesn't
  // have to reach for the dispatcher and the queue lives until the reply is in.
  std::shared_ptr<DispatchQueue> queue = MainThreadDispatcher::Queue();
  Services().headerBidding->RequestBid(request, [queue, adUnitId, alive = std::move(alive), then = std::move(then)](
                                                    bool ok, std::string reply) {
    // On the bidder's thread: only hand the reply over.
    queue->Enqueue([adUnitId, alive, then, ok, reply = std::move(reply)] {
      // The owner may have gone away between the request and the moment the queue runs this.
      if (alive.expired()) return;
      // The reply has to be set before then() starts the load that should use it. A failed bid is
      // passed on under its own key and the load still goes ahead.
      Services().mediation->SetLocalExtraParameter(adUnitId, ok ? kHeaderBidResponseKey : kHeaderBidErrorKey, reply);
      then();
    });
  });
}

// ---- full-screen ----

FullscreenAdType::FullscreenAdType(engine::AdFormat format, AdType type, std::string adUnitId)
    : format_(format), type_(type), adUnitId_(std::move(adUnitId)) {}

FullscreenAdType::~FullscreenAdType() = default;

engine::AdMediation& FullscreenAdType::mediation() const { return *Services().mediation; }

// The event list gets a weak reference, so a subscription doesn't keep the wrapper alive.
// weak_from_this is empty until a shared_ptr owns the object, which is why this can't run in the
// constructor. The id is kept for Dispose.
void FullscreenAdType::Subscribe(Kind kind, void (FullscreenAdType::*handler)(const engine::AdEvent&)) {
  std::weak_ptr<FullscreenAdType> self = weak_from_this();
  const uint64_t id = MediationEvents::On(format_, kind).Add([self, handler](const engine::AdEvent& e) {
    // Held for the call: a handler may dispose this wrapper.
    if (auto s = self.lock(); s && !s->disposed_) ((*s).*handler)(e);
  });
  subscriptions_.push_back({kind, id});
}

void FullscreenAdType::Create() {
  // Subscribed before any load starts, so an answer that comes at once is not missed.
  Subscribe(Kind::Loaded, &FullscreenAdType::OnLoaded);
  Subscribe(Kind::LoadFailed, &FullscreenAdType::OnLoadFailed);
  Subscribe(Kind::DisplayFailed, &FullscreenAdType::OnDisplayFailed);
  Subscribe(Kind::Hidden, &FullscreenAdType::OnHidden);
  if (format_ == engine::AdFormat::Rewarded) {
    Subscribe(Kind::Displayed, &FullscreenAdType::OnDisplayed);
    Subscribe(Kind::RewardReceived, &FullscreenAdType::OnRewardReceived);
  }
  const AdSettings* settings = Settings();
  if (settings && settings->HasHeaderBidKey(type_)) {
    std::weak_ptr<FullscreenAdType> self = weak_from_this();
    RequestHeaderBid({settings->HeaderBidSlotId(type_), 320, 480, true}, adUnitId_, self, [self] {
      if (auto s = self.lock()) s->Load();
    });
    // The first load now waits for the bid's reply; falling through would load without it.
    return;
  }
  Load();
}

bool FullscreenAdType::IsReady() { return mediation().IsAdReady(format_, adUnitId_); }

void FullscreenAdType::Load() {
  // Makes repeated calls harmless: a late retry, a closed ad and a failed Show may all end up
  // here, and a disposed, inactive or already loaded ad is left alone.
  if (disposed_ || !HasFlag(AdsState::Current()._activeAdTypes, type_) || IsReady()) return;
  mediation().LoadAd(format_, adUnitId_);
}

void FullscreenAdType::Dispose() {
  if (disposed_) return;
  // Set before unsubscribing, so events and retries that still arrive find the wrapper closed.
  disposed_ = true;
  for (const auto& [kind, id] : subscriptions_) MediationEvents::On(format_, kind).Remove(id);
  subscriptions_.clear();
}

void FullscreenAdType::OnLoaded(const engine::AdEvent&) { _retryAttempt = 0; }

void FullscreenAdType::OnLoadFailed(const engine::AdEvent&) {
  // The count stops at the maximum but the retries go on, at the longest delay, until a load
  // succeeds and OnLoaded sets it back to 0.
  _retryAttempt = std::min(_retryAttempt + 1, MaxRetryCount);
  std::weak_ptr<FullscreenAdType> self = weak_from_this();
  StartRetry(RetryDelay(_retryAttempt), self, [self] {
    if (auto s = self.lock()) s->Load();
  });
}

void FullscreenAdType::OnDisplayFailed(const engine::AdEvent&) {
  // The before-show callbacks have already run, so the after-show ones run even though no ad
  // appeared; whatever was paused for the ad can resume.
  afterShow().Invoke();
  Load();
}

void FullscreenAdType::OnHidden(const engine::AdEvent&) {
  afterShow().Invoke();
  Load();
}

// ---- interstitial ----

Interstitial::Interstitial(std::string adUnitId)
    : FullscreenAdType(engine::AdFormat::Interstitial, AdType::Interstitial, std::move(adUnitId)) {
  HalcyxLogger::Info("Createing Interstitial Ad");
}

Callbacks<>& Interstitial::OnBeforeShow() { return AdsState::Current().interstitialBefore; }
Callbacks<>& Interstitial::OnAfterShow() { return AdsState::Current().interstitialAfter; }

float Interstitial::TimeUntilNext() const {
  const AdSettings* settings = Settings();
  const float interval = settings ? settings->interstitialInterval : 0;
  // Zero or less means an ad may be shown. With the last one at 100, an interval of 30 and the
  // time now 110, 20 seconds are left. Without settings the interval is 0.
  return _lastInterstitialTimestamp + interval - engine::Time::realtimeSinceStartup();
}

void Interstitial::ResetTimer() { _lastInterstitialTimestamp = engine::Time::realtimeSinceStartup(); }

bool Interstitial::Show() {
  // Readiness is checked before the interval, so an early call still gets a missing ad loading.
  if (!IsReady()) {
    HalcyxLogger::Info("Interstitial ad is not loaded yet");
    Load();
    return false;
  }
  const float left = TimeUntilNext();
  if (left <= 0) {
    OnBeforeShow().Invoke();
    HalcyxLogger::Info("Show Interstitial");
    mediation().ShowAd(format_, adUnitId_);
    return true;
  }
  HalcyxLogger::Info(fmt::format(
      "You are trying to show interstitial ad too frequently.\nPlease wait {:g} seconds before showing another "
      "Interstitial",
      left));
  return false;
}

void Interstitial::OnLoaded(const engine::AdEvent& e) {
  FullscreenAdType::OnLoaded(e);
  HalcyxLogger::Debug("Interstitial ad loaded");
  HalcyxLogger::Debug(
      fmt::format("Ad unit: {}, network: {}, placement: {}", e.info.adUnitId, e.info.networkName, e.info.placement));
}

void Interstitial::OnHidden(const engine::AdEvent& e) {
  // The interval counts from the closing of the ad, not from Show. It restarts before the
  // after-show callbacks, so they already see the new waiting time.
  ResetTimer();
  FullscreenAdType::OnHidden(e);
}

// ---- rewarded ----

Rewarded::Rewarded(std::string adUnitId)
    : FullscreenAdType(engine::AdFormat::Rewarded, AdType::Rewarded, std::move(adUnitId)) {
  HalcyxLogger::Info("Createing Rewarded Ad");
}

Callbacks<>& Rewarded::OnBeforeShow() { return AdsState::Current().rewardedBefore; }
Callbacks<>& Rewarded::OnAfterShow() { return AdsState::Current().rewardedAfter; }

bool Rewarded::Show() { return Show(nullptr); }

bool Rewarded::Show(std::function<void()> onRewarded) {
  if (!onRewarded) {
    HalcyxLogger::Warn("Rewarding callback is not set properly!");
    return false;
  }
  if (!IsReady()) {
    HalcyxLogger::Info("Rewarded ad is not loaded yet");
    Load();
    return false;
  }
  // Stored before ShowAd, so it is in place whenever the reward event arrives. The earlier returns
  // leave a callback from a previous show untouched.
  _onRewarded = std::move(onRewarded);
  OnBeforeShow().Invoke();
  HalcyxLogger::Info("Show Rewarded");
  mediation().ShowAd(format_, adUnitId_);
  return true;
}

void Rewarded::ResetInterstitialTimer() {
  const AdSettings* settings = Settings();
  // The setting decides whether a rewarded ad also pushes back the next interstitial; without
  // settings it doesn't.
  if (!settings || !settings->resetTimerOnRewarded) return;
  if (Interstitial* is = AdsState::Current().interstitial.get()) is->ResetTimer();
}

void Rewarded::OnLoaded(const engine::AdEvent& e) {
  FullscreenAdType::OnLoaded(e);
  AdsState::Current().onRewardedAdLoaded.Invoke();
}

void Rewarded::OnRewardReceived(const engine::AdEvent&) {
  ResetInterstitialTimer();
  // Taken out of the member before it is called, so it runs at most once and may itself call Show
  // with a new callback without losing it.
  std::function<void()> reward = std::move(_onRewarded);
  // A moved-from std::function has no defined content, so it is emptied explicitly.
  _onRewarded = nullptr;
  if (reward) reward();
}

void Rewarded::OnHidden(const engine::AdEvent& e) {
  // Closed before the reward: the callback is dropped; the next show brings its own.
  _onRewarded = nullptr;
  // The timer restarts at the reward and again here, so the interval counts from the closing of
  // the ad.
  ResetInterstitialTimer();
  FullscreenAdType::OnHidden(e);
}

// ---- banner ----

Banner::Banner(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

Banner::~Banner() = default;

engine::AdMediation& Banner::mediation() const { return *Services().mediation; }

void Banner::Create() {
  HalcyxLogger::Info("Createing Banner Ad");
  std::weak_ptr<Banner> self = weak_from_this();
  failedSubscription_ =
      MediationEvents::On(engine::AdFormat::Banner, Kind::LoadFailed).Add([self](const engine::AdEvent& e) {
        if (auto s = self.lock(); s && !s->disposed_) s->OnLoadFailed(e);
      });
  loadedSubscription_ = MediationEvents::On(engine::AdFormat::Banner, Kind::Loaded).Add([self](const engine::AdEvent&) {
    // A successful load brings the next failure back to the shortest delay.
    if (auto s = self.lock()) s->retryAttempt_ = 0;
  });
  const AdSettings* settings = Settings();
  if (settings && settings->HasHeaderBidKey(AdType::Banner)) {
    RequestHeaderBid({settings->HeaderBidSlotId(AdType::Banner), 320, 50, false}, adUnitId_, self, [self] {
      if (auto s = self.lock()) s->CreateMediationBannerAd();
    });
    return;
  }
  CreateMediationBannerAd();
}

void Banner::CreateMediationBannerAd() {
  // The reply to a bid or a retry may come long after it was asked for, so the state is checked
  // again at this point.
  if (disposed_ || !HasFlag(AdsState::Current()._activeAdTypes, AdType::Banner)) return;
  const AdSettings* settings = Settings();
  mediation().CreateBanner(adUnitId_, settings ? settings->bannerPosition : engine::BannerPosition::BottomCenter);
  _isBannerCreated = true;
  if (settings && settings->showBannerOnLoad) {
    mediation().ShowBanner(adUnitId_);
    _isBannerDisplayed = true;
  }
}

void Banner::OnLoadFailed(const engine::AdEvent& e) {
  HalcyxLogger::Info("Banner ad failed to load with error code: " + e.error.codeName +
                     ", and message: " + e.error.message);
  // Created again after the full-screen back-off, never at once: a banner
  // that keeps failing would otherwise spin (or recurse, when the failure
  // comes inside the create call).
  retryAttempt_ = std::min(retryAttempt_ + 1, FullscreenAdType::MaxRetryCount);
  std::weak_ptr<Banner> self = weak_from_this();
  StartRetry(RetryDelay(retryAttempt_), self, [self] {
    if (auto s = self.lock(); s && !s->disposed_) s->CreateMediationBannerAd();
  });
}

bool Banner::Show() {
  HalcyxLogger::Info("Show Banner");
  if (!_isBannerCreated) {
    HalcyxLogger::Info("Banner is not created yet");
    CreateMediationBannerAd();
  }
  mediation().ShowBanner(adUnitId_);
  _isBannerDisplayed = true;
  return true;
}

void Banner::Hide() {
  HalcyxLogger::Info("Hide Banner");
  mediation().HideBanner(adUnitId_);
  // The banner is only hidden and still counts as created, so a later Show brings it back without
  // creating it again.
  _isBannerDisplayed = false;
}

void Banner::Dispose() {
  if (disposed_) return;
  // Set first, so a failure event or a waiting retry can't create the banner again after it is
  // destroyed below.
  disposed_ = true;
  MediationEvents::On(engine::AdFormat::Banner, Kind::LoadFailed).Remove(failedSubscription_);
  MediationEvents::On(engine::AdFormat::Banner, Kind::Loaded).Remove(loadedSubscription_);
  HalcyxLogger::Info("Disposing Banner Ad");
  mediation().HideBanner(adUnitId_);
  mediation().DestroyBanner(adUnitId_);
  _isBannerDisplayed = false;
}

}  // namespace Pellam
