// The audio ad: a logo ad unit of the audio service, played after every
// audioAdInterstitialCount-th hidden interstitial (the 1st, 3rd, 5th ... with
// the default 2), or on request when it is not automatic. Its impressions
// are reported to attribution as ad revenue. The API key is never logged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/services/ad_services.h"
#include "publisher/ads/ad_types.h"
#include "publisher/core/callbacks.h"

namespace engine {
class Component;
}

namespace Pellam {

class AudioAd final : public AdTypeBase, public std::enable_shared_from_this<AudioAd> {
 public:
  static constexpr const char* AD_CURRENCY = "USD";

  ~AudioAd() override;
  // Starts the audio service; the logo unit follows when it is up.
  void Create();
  bool IsReady() override;
  bool Show() override;  // ShowAudioAd
  void Hide();
  void Dispose() override;

  // Fired on the main thread once the service is up.
  Callbacks<>& OnInitialized() { return onInitialized_; }
  bool LinkLogo(float x, float y, float width, float height);
  int shownCount() const { return _shownCount; }
  std::string AD_PLATFORM() const;

 private:
  void OnServiceInitialized();
  void OnInterstitialHidden();
  void OnImpression(double revenuePerMille, const std::string& placement);
  bool automatic() const;

  int _shownCount = 0;
  bool hasUnit_ = false;
  uint64_t hiddenSubscription_ = 0;
  Callbacks<> onInitialized_;
  engine::Ref<engine::Component> pauseTracker_;
  bool disposed_ = false;
};

class BillboardAd {
 public:
  ~BillboardAd();
  // False (an info line) without a billboard key.
  static std::unique_ptr<BillboardAd> Create(const std::string& cameraName);
  void ChangeCamera(const std::string& cameraName);
  void Dispose();

 private:
  bool disposed_ = false;
};

}  // namespace Pellam
