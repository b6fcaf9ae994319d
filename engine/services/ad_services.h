// The advertising services the publisher SDK drives: ad mediation
// (interstitial, rewarded and banner ads), header bidding, audio ads, the
// in-game billboard service and one demand partner's settings.
//
// Callbacks (listeners, bid replies, initialisation) arrive on a service
// thread, as the real ones do: a listener must hand its work to the main
// thread and touch nothing else. Calls into the services are made on the
// main thread. Listeners are replaced, never stacked: setting one again
// removes the earlier one, and null removes it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

enum class AdFormat : uint8_t { Banner = 0, Interstitial = 1, Rewarded = 2 };
// The report's format name: "BANNER", "INTER", "REWARDED".
const char* AdFormatLabel(AdFormat format);

struct AdInfo {
  std::string adUnitId;
  std::string adFormat;  // AdFormatLabel
  std::string networkName;
  std::string placement;
  double revenue = 0;  // in USD
};

struct AdError {
  int code = 0;
  std::string codeName;  // "NoFill", "NetworkError", ...
  std::string message;
};

enum class BannerPosition : uint8_t {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  Centered = 3,
  CenterLeft = 4,
  CenterRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};

struct AdEvent {
  enum class Kind : uint8_t { Loaded, LoadFailed, Displayed, DisplayFailed, Hidden, RewardReceived, RevenuePaid };
  Kind kind = Kind::Loaded;
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  AdInfo info;
  AdError error;
};

class AdMediation {
 public:
  virtual ~AdMediation() = default;
  virtual void SetInitializedListener(std::function<void()> listener) = 0;
  virtual void SetAdListener(std::function<void(const AdEvent&)> listener) = 0;
  virtual void Initialize(const std::string& sdkKey) = 0;
  virtual bool IsInitialized() const = 0;
  virtual std::string PlatformName() const = 0;

  virtual void SetHasUserConsent(bool consent) = 0;
  virtual void SetDoNotSell(bool doNotSell) = 0;
  virtual void SetIsAgeRestrictedUser(bool restricted) = 0;
  virtual void SetUserId(const std::string& userId) = 0;

  // Extra parameters sent with the unit's next requests (header-bidding replies).
  virtual void SetLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                      const std::string& value) = 0;
  virtual void LoadAd(AdFormat format, const std::string& adUnitId) = 0;
  virtual bool IsAdReady(AdFormat format, const std::string& adUnitId) const = 0;
  virtual void ShowAd(AdFormat format, const std::string& adUnitId) = 0;

  // A created banner loads and refreshes by itself; failures come as
  // LoadFailed events of format Banner.
  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
  virtual void DestroyBanner(const std::string& adUnitId) = 0;
};

struct BidRequest {
  std::string slotId;
  int width = 0;
  int height = 0;
  bool video = false;
};

class HeaderBidding {
 public:
  virtual ~HeaderBidding() = default;
  virtual void Initialize(const std::string& appId, const std::string& adNetwork, bool geoLocation) = 0;
  // `reply(ok, responseOrError)` comes once, on a service thread.
  virtual void RequestBid(const BidRequest& request, std::function<void(bool, std::string)> reply) = 0;
};

struct AudioLogoPlacement {
  bool useScreenPositioning = false;
  int anchor = 0;
  int offsetX = 0;
  int offsetY = 0;
  int size = 0;
};

struct AudioPrivacy {
  bool gdprApplies = false;
  bool consent = false;
  std::string tcString;
  bool doNotSell = true;
  std::string usPrivacy;
  bool childDirected = false;
};

class AudioAds {
 public:
  virtual ~AudioAds() = default;
  // `done(ok, code, message)` comes once, on a service thread.
  virtual void Initialize(const std::string& apiKey, const std::string& storeId,
                          std::function<void(bool, int, std::string)> done) = 0;
  virtual bool IsAudioInitialized() const = 0;
  virtual std::string AudioPlatformName() const = 0;
  virtual void CreateLogoAdUnit(const AudioLogoPlacement& placement) = 0;
  // Pins the logo to a screen rectangle (pixels, origin bottom-left).
  virtual bool LinkLogo(float x, float y, float width, float height) = 0;
  virtual void SetPrivacy(const AudioPrivacy& privacy) = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual bool IsAdAvailable() const = 0;
  virtual void Show() = 0;
  virtual void Close() = 0;
  // `impression(revenue per mille, placement id)`, on a service thread.
  virtual void SetImpressionListener(std::function<void(double, std::string)> listener) = 0;
};

class BillboardAds {
 public:
  virtual ~BillboardAds() = default;
  virtual void Initialize(const std::string& apiKey, bool gdprApplies, const std::string& consentString,
                          const std::string& cameraName) = 0;
  virtual void SetCamera(const std::string& cameraName) = 0;
  virtual void Terminate() = 0;
};

// One demand partner's SDK settings, set through its own static calls.
class DemandPartnerSettings {
 public:
  virtual ~DemandPartnerSettings() = default;
  // Throws when the partner's SDK is missing.
  virtual void SetInterstitialSkipOffset(int htmlSeconds, int videoSeconds) = 0;
};

// Where a running simulated ad is seen: the window's overlay. Main thread.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  // Shows a full-screen ad; `closed(watchedToTheEnd)` runs once when the
  // player closes it.
  virtual void PresentFullscreen(AdFormat format, float closeAfterSeconds, std::function<void(bool)> closed) = 0;
  virtual void ShowBanner(BannerPosition position) = 0;
  virtual void HideBanner() = 0;
};

}  // namespace engine
