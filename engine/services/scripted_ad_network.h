// The scripted fake of every advertising service, for tests. It records each
// call as a line ("LoadAd INTER is-1", "SetDoNotSell true") and answers only
// when the test says so; each answer is delivered on a thread of its own
// (joined before the call returns), so the code under test sees service
// threads as it does in play, and tests stay deterministic. A build without
// threads delivers on the caller's thread, in the same order.
#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/services/ad_services.h"

namespace engine {

class ScriptedAdNetwork final : public AdMediation,
                                public HeaderBidding,
                                public AudioAds,
                                public BillboardAds,
                                public DemandPartnerSettings {
 public:
  // ---- scripting ----
  std::vector<std::string> calls() const;
  // The calls that start with `prefix`.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
  size_t CountCalls(const std::string& prefix) const { return CallsStartingWith(prefix).size(); }
  void ClearCalls();

  void CompleteInitialization();
  // Delivers an event of the format's unit (the last one loaded or created).
  void Deliver(AdEvent::Kind kind, AdFormat format, AdInfo info = {}, AdError error = {});
  // Loaded (and ready) or LoadFailed.
  void AnswerLoad(AdFormat format, bool filled);
  void SetReady(AdFormat format, bool ready);
  // Answers the oldest pending bid request.
  bool AnswerBid(bool ok);
  size_t pendingBids() const;
  void CompleteAudioInitialization(bool ok);
  void SetAudioAvailable(bool available);
  void FireAudioImpression(double revenuePerMille);
  // A banner creation that fails inside CreateBanner, on the caller's thread.
  bool bannerFailsSynchronously = false;
  bool skipOffsetThrows = false;

  // ---- AdMediation ----
  void SetInitializedListener(std::function<void()> listener) override;
  void SetAdListener(std::function<void(const AdEvent&)> listener) override;
  void Initialize(const std::string& sdkKey) override;
  bool IsInitialized() const override;
  std::string PlatformName() const override { return "ScriptedNetwork"; }
  void SetHasUserConsent(bool consent) override;
  void SetDoNotSell(bool doNotSell) override;
  void SetIsAgeRestrictedUser(bool restricted) override;
  void SetUserId(const std::string& userId) override;
  void SetLocalExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) override;
  void LoadAd(AdFormat format, const std::string& adUnitId) override;
  bool IsAdReady(AdFormat format, const std::string& adUnitId) const override;
  void ShowAd(AdFormat format, const std::string& adUnitId) override;
  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  void DestroyBanner(const std::string& adUnitId) override;

  // ---- HeaderBidding ----
  void Initialize(const std::string& appId, const std::string& adNetwork, bool geoLocation) override;
  void RequestBid(const BidRequest& request, std::function<void(bool, std::string)> reply) override;

  // ---- AudioAds ----
  void Initialize(const std::string& apiKey, const std::string& storeId,
                  std::function<void(bool, int, std::string)> done) override;
  bool IsAudioInitialized() const override;
  std::string AudioPlatformName() const override { return "ScriptedAudio"; }
  void CreateLogoAdUnit(const AudioLogoPlacement& placement) override;
  bool LinkLogo(float x, float y, float width, float height) override;
  void SetPrivacy(const AudioPrivacy& privacy) override;
  void SetPaused(bool paused) override;
  bool IsAdAvailable() const override;
  void Show() override;
  void Close() override;
  void SetImpressionListener(std::function<void(double, std::string)> listener) override;

  // ---- BillboardAds ----
  void Initialize(const std::string& apiKey, bool gdprApplies, const std::string& consentString,
                  const std::string& cameraName) override;
  void SetCamera(const std::string& cameraName) override;
  void Terminate() override;

  // ---- DemandPartnerSettings ----
  void SetInterstitialSkipOffset(int htmlSeconds, int videoSeconds) override;

 private:
  void Record(std::string line);
  // Runs fn on a new thread and waits for it (without threads: runs it).
  static void OnServiceThread(const std::function<void()>& fn);
  void DeliverEvent(const AdEvent& e);

  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::function<void()> initializedListener_;
  std::function<void(const AdEvent&)> adListener_;
  std::function<void(double, std::string)> impressionListener_;
  std::function<void(bool, int, std::string)> audioDone_;
  std::vector<std::function<void(bool, std::string)>> bids_;
  std::set<AdFormat> ready_;
  std::string units_[3];
  bool initialized_ = false;
  bool audioInitialized_ = false;
  bool audioAvailable_ = true;
};

}  // namespace engine
