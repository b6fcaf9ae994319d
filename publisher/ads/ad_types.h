// The ad manager's wrappers, one per ad type. Each is created by the ad
// manager, lives until its type is disabled, and keeps its ad loaded:
//
// Full-screen (interstitial, rewarded): on creation it subscribes to its
// mediation events and loads (after a header bid when one is configured: a
// 320 x 480 video bid whose reply or error goes with the request). A failed
// load waits 25, 50, 75, 75, ... real seconds and loads again; a load resets
// the wait to 25 s. A display failure or a hidden ad fires OnAfterShow and
// loads the next one. Waits and bid replies hold weak handles: once the
// wrapper is disposed they find nothing and do nothing.
//
// Banner: created at bannerPosition (after a 320 x 50 bid when configured)
// and shown at once when showBannerOnLoad. A failed banner is created again
// after the same back-off, from the main thread, however the failure came.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/ad_services.h"
#include "publisher/core/ad_settings.h"
#include "publisher/core/callbacks.h"

namespace Pellam {

class AdTypeBase {
 public:
  virtual ~AdTypeBase() = default;
  virtual bool IsReady() = 0;
  virtual bool Show() = 0;
  virtual void Dispose() = 0;
};

class FullscreenAdType : public AdTypeBase, public std::enable_shared_from_this<FullscreenAdType> {
 public:
  static constexpr int MaxRetryCount = 3;
  static constexpr float RetryInterval = 25;

  FullscreenAdType(engine::AdFormat format, AdType type, std::string adUnitId);
  ~FullscreenAdType() override;

  // Subscribes and requests the first ad (after a bid when configured).
  void Create();
  bool IsReady() override;
  void Dispose() override;
  // Asks for an ad when the type is active and none is ready.
  void Load();

  const std::string& adUnitId() const { return adUnitId_; }
  int retryAttempt() const { return _retryAttempt; }

 protected:
  virtual void OnLoaded(const engine::AdEvent& e);
  virtual void OnDisplayed(const engine::AdEvent&) {}
  virtual void OnHidden(const engine::AdEvent& e);
  virtual void OnDisplayFailed(const engine::AdEvent& e);
  virtual void OnRewardReceived(const engine::AdEvent&) {}
  virtual Callbacks<>& afterShow() = 0;

  engine::AdMediation& mediation() const;

  engine::AdFormat format_;
  AdType type_;
  std::string adUnitId_;
  int _retryAttempt = 0;

 private:
  void Subscribe(engine::AdEvent::Kind kind, void (FullscreenAdType::*handler)(const engine::AdEvent&));
  void OnLoadFailed(const engine::AdEvent& e);
  std::vector<std::pair<engine::AdEvent::Kind, uint64_t>> subscriptions_;
  bool disposed_ = false;
};

class Interstitial final : public FullscreenAdType {
 public:
  explicit Interstitial(std::string adUnitId);

  static Callbacks<>& OnBeforeShow();
  static Callbacks<>& OnAfterShow();

  bool Show() override;
  // Seconds until the interval allows the next one (negative when allowed).
  float TimeUntilNext() const;
  void ResetTimer();
  float lastInterstitialTimestamp() const { return _lastInterstitialTimestamp; }

 protected:
  void OnLoaded(const engine::AdEvent& e) override;
  void OnHidden(const engine::AdEvent& e) override;
  Callbacks<>& afterShow() override { return OnAfterShow(); }

 private:
  float _lastInterstitialTimestamp = 0;  // real seconds since start-up
};

class Rewarded final : public FullscreenAdType {
 public:
  explicit Rewarded(std::string adUnitId);

  static Callbacks<>& OnBeforeShow();
  static Callbacks<>& OnAfterShow();

  bool Show() override;  // refused: a rewarded show needs its callback
  bool Show(std::function<void()> onRewarded);

 protected:
  void OnLoaded(const engine::AdEvent& e) override;
  void OnHidden(const engine::AdEvent& e) override;
  void OnRewardReceived(const engine::AdEvent& e) override;
  Callbacks<>& afterShow() override { return OnAfterShow(); }

 private:
  void ResetInterstitialTimer();
  std::function<void()> _onRewarded;
};

class Banner final : public AdTypeBase, public std::enable_shared_from_this<Banner> {
 public:
  explicit Banner(std::string adUnitId);
  ~Banner() override;

  void Create();
  void CreateMediationBannerAd();
  bool IsReady() override { return true; }
  bool Show() override;
  void Hide();
  void Dispose() override;

  bool isBannerDisplayed() const { return _isBannerDisplayed; }
  bool isBannerCreated() const { return _isBannerCreated; }
  int retryAttempt() const { return retryAttempt_; }

 private:
  void OnLoadFailed(const engine::AdEvent& e);
  engine::AdMediation& mediation() const;

  std::string adUnitId_;
  bool _isBannerDisplayed = false;
  bool _isBannerCreated = false;
  int retryAttempt_ = 0;
  uint64_t failedSubscription_ = 0;
  uint64_t loadedSubscription_ = 0;
  bool disposed_ = false;
};

// The wait before the n-th retry (1-based): 25, 50, 75, 75, ... seconds.
float RetryDelay(int attempt);

// Asks for a bid for the slot; on the main thread, while `alive` still
// holds, attaches the reply (or the error) to the unit's requests and runs
// `then`.
void RequestHeaderBid(const engine::BidRequest& request, const std::string& adUnitId, std::weak_ptr<void> alive,
                      std::function<void()> then);

// Parameter names of header-bidding replies attached to a unit's requests.
inline constexpr const char* kHeaderBidResponseKey = "header_bidding_response";
inline constexpr const char* kHeaderBidErrorKey = "header_bidding_error";

}  // namespace Pellam
