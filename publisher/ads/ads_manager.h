// The publisher SDK's ad manager: one wrapper per ad type, created in the
// configured order with adInitializationDelay real seconds between them,
// each kept loaded with its own retries; the interstitial interval; the
// before and after callbacks; the banner, audio and billboard ads.
//
//   AdsManager::Initialize(AdType::All);            // once (the SDK does it)
//   if (AdsManager::IsInterstitialReady()) AdsManager::ShowInterstitial();
//   AdsManager::ShowRewarded([] { GrantReward(); });
//
// Creating the types (a routine on the dispatcher, real-time waits, so ads
// that hold game time at 0 do not stall it): header bidding when configured;
// the loaders at (order >> 7) & 3, (order >> 4) & 3, (order >> 1) & 3 (0
// banner, 1 interstitial, 2 rewarded), each followed by the delay when it
// created its wrapper ("First Ad type: ", "Second Ad Type: ", "Third Ad Type:
// "); the audio ad (and the delay); the billboard ad; then OnInitialized,
// once. A type without a unit id, or not active, is skipped with no wait.
// An order outside the six named values is logged and read as 84.
//
// Every query or show on a type whose wrapper does not exist logs which call,
// that the ad is not created or has been destroyed and the unit id, and
// answers false or 0. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "publisher/ads/ad_types.h"
#include "publisher/ads/audio_ad.h"
#include "publisher/core/ad_settings.h"
#include "publisher/core/callbacks.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

namespace Pellam {

class AudioAdAnchor;

class AdsManager {
 public:
  static void Initialize(AdType activeAdTypes);
  // Called by the SDK start-up once mediation is up; resumes a requested start.
  static void PrepareManager();

  static Callbacks<>& OnInitialized();
  static Callbacks<>& OnRewardedAdLoaded();
  static Callbacks<>& OnBeforeInterstitial() { return Interstitial::OnBeforeShow(); }
  static Callbacks<>& OnAfterInterstitial() { return Interstitial::OnAfterShow(); }
  static Callbacks<>& OnBeforeRewarded() { return Rewarded::OnBeforeShow(); }
  static Callbacks<>& OnAfterRewarded() { return Rewarded::OnAfterShow(); }

  static bool IsInterstitialReady();
  static float GetTimeUntilNextInterstitial();
  static bool ShowInterstitial();
  static bool IsRewardedReady();
  static bool ShowRewarded(std::function<void()> rewardCallback);
  static bool IsBannerReady();
  static bool IsBannerDisplayed();
  static void ShowBanner();
  static void HideBanner();
  static bool ShowAudioAd();
  static void HideAudioAd();
  static bool IsAudioAdReady();
  static bool LinkLogoToRectTransform(AudioAdAnchor* anchor, engine::RectTransform* rect, engine::Canvas* canvas);
  static bool InitializeBillboardAd(engine::Camera* camera);
  static void ChangeBillboardAdCamera(engine::Camera* camera);

  static void DisableAdType(AdType types);
  static void DisableBanner() { DisableAdType(AdType::Banner); }
  static void DisableInterstitial() { DisableAdType(AdType::Interstitial); }
  static void DisableRewarded() { DisableAdType(AdType::Rewarded); }

  static std::string US_PRIVACY_STRING();
  static bool HAS_USER_CONSENT();
  static AdType activeAdTypes();
  static bool IsActive(AdType type);

  // The live wrappers (null when not created or disabled), for the SDK and tests.
  static Interstitial* interstitial();
  static Rewarded* rewarded();
  static Banner* banner();
  static AudioAd* audioAd();
  static BillboardAd* billboardAd();
  // The audio ad's initialised callbacks (null without an audio ad).
  static Callbacks<>* AudioAdInitialized();

 private:
  friend class AdsManagerTesting;
  static engine::Routine InitializeAdTypes();
  static bool LoadBanner();
  static bool LoadInterstitial();
  static bool LoadRewarded();
  static bool CreateAudioAd();
  static void CreateBillboardAd(engine::Camera* camera);
  static void StartAdTypes();
};

}  // namespace Pellam
