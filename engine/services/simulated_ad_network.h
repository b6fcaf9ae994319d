// The local ad network: every advertising service of ad_services.h served by
// one simulated network on its own thread, with configurable fill, latency
// and failures. Settings come from a JSON file named on the command line
// (--ad-network FILE); without one every request fills:
//
//   {
//     "seed": 7,
//     "initialize": {"latency": 0.3, "neverCompletes": false},
//     "interstitial": {"fill": 1, "latency": 0.5, "failFirstLoads": 0,
//                      "displayFails": false, "showSeconds": 3, "noEndEvent": false},
//     "rewarded": {"hiddenWithoutReward": false, ...},
//     "banner": {"fill": 1, "failFirstLoads": 2, ...},
//     "headerBidding": {"latency": 0.2, "fails": false},
//     "audio": {"available": true, "revenue": 1.5}
//   }
//
// Full-screen ads are seen through the AdPresenter when one is attached (the
// window's "advertisement" overlay); without one (headless) each closes by
// itself after its showSeconds of real time, watched to the end. A rewarded
// ad grants its reward, then reports hidden; a banner reports one revenue
// payment per load.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/document.h"
#include "engine/scene/fields.h"
#include "engine/services/ad_services.h"
#include "engine/services/service_worker.h"

namespace engine {

struct SimulatedFormatSettings {
  float fill = 1;                    // chance that a load fills
  float latency = 0.3f;              // real seconds from request to reply
  int failFirstLoads = 0;            // this many loads fail before fill applies
  bool displayFails = false;         // a show starts, then reports a display failure
  float showSeconds = 3;             // real seconds until a headless ad closes
  bool noEndEvent = false;           // a shown ad never reports hidden
  bool hiddenWithoutReward = false;  // rewarded: closed before the reward
  double revenue = 0.012;            // USD per impression

  static void Describe(Fields<SimulatedFormatSettings>& f);
};

struct SimulatedAdNetworkSettings {
  struct Initialize {
    float latency = 0.3f;
    bool neverCompletes = false;
    static void Describe(Fields<Initialize>& f);
  };
  struct HeaderBid {
    float latency = 0.2f;
    bool fails = false;
    static void Describe(Fields<HeaderBid>& f);
  };
  struct Audio {
    bool available = true;
    bool initializeFails = false;
    double revenue = 1.5;  // per mille
    static void Describe(Fields<Audio>& f);
  };

  int seed = 1;
  Initialize initialize;
  SimulatedFormatSettings interstitial;
  SimulatedFormatSettings rewarded;
  SimulatedFormatSettings banner;
  HeaderBid headerBidding;
  Audio audio;

  static void Describe(Fields<SimulatedAdNetworkSettings>& f);
  // Reads a settings file; problems are logged and leave defaults.
  static SimulatedAdNetworkSettings FromFile(const std::string& path);
  const SimulatedFormatSettings& of(AdFormat format) const;
};

class SimulatedAdNetwork final : public AdMediation,
                                 public HeaderBidding,
                                 public AudioAds,
                                 public BillboardAds,
                                 public DemandPartnerSettings {
 public:
  // With `externalClock`, latencies count on the time handed to AdvanceClock.
  // A build without threads delivers only on the external clock (its
  // AdvanceClock runs the answers now due).
  explicit SimulatedAdNetwork(SimulatedAdNetworkSettings settings = {}, bool externalClock = false);
  ~SimulatedAdNetwork() override;

  // Main thread; the presenter must outlive the network or be detached.
  void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }
  // Main thread, once a frame: the engine's real time.
  void AdvanceClock(double realSeconds) { worker_->AdvanceClock(realSeconds); }

  // ---- AdMediation ----
  void SetInitializedListener(std::function<void()> listener) override;
  void SetAdListener(std::function<void(const AdEvent&)> listener) override;
  void Initialize(const std::string& sdkKey) override;
  bool IsInitialized() const override { return initialized_; }
  std::string PlatformName() const override { return "LocalAdNetwork"; }
  void SetHasUserConsent(bool) override {}
  void SetDoNotSell(bool) override {}
  void SetIsAgeRestrictedUser(bool) override {}
  void SetUserId(const std::string&) override {}
  void SetLocalExtraParameter(const std::string&, const std::string&, const std::string&) override {}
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
  bool IsAudioInitialized() const override { return audioInitialized_; }
  std::string AudioPlatformName() const override { return "LocalAudioNetwork"; }
  void CreateLogoAdUnit(const AudioLogoPlacement& placement) override;
  bool LinkLogo(float x, float y, float width, float height) override;
  void SetPrivacy(const AudioPrivacy&) override {}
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
  std::string billboardCamera() const;

  // ---- DemandPartnerSettings ----
  void SetInterstitialSkipOffset(int htmlSeconds, int videoSeconds) override;

 private:
  void Emit(AdEvent event);
  // Decides a load on the worker: fills or fails.
  void CompleteLoad(AdFormat format, const std::string& adUnitId);
  void EndShow(AdFormat format, const std::string& adUnitId, bool watched);
  AdInfo InfoFor(AdFormat format, const std::string& adUnitId) const;

  SimulatedAdNetworkSettings settings_;
  AdPresenter* presenter_ = nullptr;

  mutable std::mutex mutex_;  // everything below, shared with the worker
  std::function<void()> initializedListener_;
  std::function<void(const AdEvent&)> adListener_;
  std::function<void(double, std::string)> impressionListener_;
  std::set<std::string> ready_;           // "<format>/<unit>" loaded and not shown
  std::map<std::string, int> loadCount_;  // loads answered per unit
  std::string billboardCamera_;
  std::mt19937 random_;

  std::atomic<bool> initialized_{false};
  std::atomic<bool> audioInitialized_{false};
  bool bannerVisible_ = false;  // main thread
  BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
  // Last member: its thread stops (and drops its jobs) before the rest goes.
  std::unique_ptr<ServiceWorker> worker_;
};

}  // namespace engine
