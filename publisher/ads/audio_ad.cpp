/*
 * Drives the audio ad and the billboard ad through the engine's SDK services. Create starts the
 * audio service and queues its result to the main thread, where success creates the logo unit,
 * passes on privacy data and notifies the waiting listeners. Hidden interstitials or manual Show
 * calls play the ad, and impressions return through the same queue to be reported as revenue. The
 * callbacks hold weak pointers and check disposed_, so a late one does nothing once the ad is
 * disposed or destroyed.
 */
#include "publisher/ads/audio_ad.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/services/sdk_services.h"
#include "publisher/ads/ads_state.h"
#include "publisher/core/halcyx_logger.h"
#include "publisher/core/halcyx_settings.h"
#include "publisher/core/main_thread_dispatcher.h"
#include "publisher/core/mediation_events.h"
#include "publisher/core/privacy.h"

namespace Pellam {

namespace {

engine::SdkServices& Services() { return engine::SdkServices::Of(engine::Engine::Current()); }

// Falls back to a static default object when no settings instance exists, so the returned
// reference is valid either way.
const AdSettings& Settings() {
  static const AdSettings none;
  const HalcyxSettings* s = HalcyxSettings::Instance();
  return s ? s->adSettings : none;
}

// Passes the application's pause state to the audio service.
class AudioAdPauseTracker final : public engine::Component {
 public:
  void onAppPause(bool paused) override {
    HalcyxLogger::Info(fmt::format("Audio ad pause state: {}", paused));
    Services().audioAds->SetPaused(paused);
  }
};

}  // namespace

AudioAd::~AudioAd() = default;

std::string AudioAd::AD_PLATFORM() const { return Services().audioAds->AudioPlatformName(); }

bool AudioAd::automatic() const {
  const AdSettings& s = Settings();
  return s.showAudioAdAfterInterstitial && s.audioAdInterstitialCount > 0;
}

// The ad must already be owned by a shared_ptr; otherwise weak_from_this is empty and every
// callback below silently does nothing.
void AudioAd::Create() {
  const AdSettings& s = Settings();
  std::weak_ptr<AudioAd> self = weak_from_this();
  std::shared_ptr<DispatchQueue> queue = MainThreadDispatcher::Queue();
  Services().audioAds->Initialize(
      s.AudioAdApiKey(), s.iOS_storeID, [queue, self](bool ok, int code, std::string message) {
        // The check runs inside the queued task, not before queueing, because the ad can be
        // disposed while the task waits.
        queue->Enqueue([self, ok, code, message] {
          auto a = self.lock();
          if (!a || a->disposed_) return;
          if (ok) {
            a->OnServiceInitialized();
          } else {
            HalcyxLogger::Error(fmt::format("Audio ad initialization failed. Code: {}, message: {}", code, message));
          }
        });
      });
  // Subscribing only in automatic mode also guarantees a count above zero, which the modulo in
  // OnInterstitialHidden relies on.
  if (automatic()) {
    hiddenSubscription_ = MediationEvents::On(engine::AdFormat::Interstitial, engine::AdEvent::Kind::Hidden)
                              .Add([self](const engine::AdEvent&) {
                                if (auto a = self.lock(); a && !a->disposed_) a->OnInterstitialHidden();
                              });
  }
}

void AudioAd::OnServiceInitialized() {
  const AdSettings& s = Settings();
  engine::AudioAds& audio = *Services().audioAds;
  const AudioAdPosition& p = s.audioAdPosition;
  audio.CreateLogoAdUnit({p.useScreenPositioning, p.logoAnchor, static_cast<int>(p.logoOffset.x),
                          static_cast<int>(p.logoOffset.y), p.logoSize});
  hasUnit_ = true;
  if (MainThreadDispatcher* d = MainThreadDispatcher::Instance())
    pauseTracker_ = d->sceneObject()->AddComponent<AudioAdPauseTracker>();

  engine::AudioPrivacy privacy;
  privacy.gdprApplies = Privacy::IS_GDPR_APPLICABLE() == 1;
  privacy.consent = Privacy::HAS_ATT_CONSENT();
  // The consent string is filled in only where GDPR applies; elsewhere the field keeps its
  // default.
  if (privacy.gdprApplies) privacy.tcString = Privacy::TCString();
  privacy.doNotSell = !Privacy::HAS_ATT_CONSENT();
  privacy.usPrivacy = Privacy::CCPA_STRING();
  privacy.childDirected = false;
  audio.SetPrivacy(privacy);

  std::weak_ptr<AudioAd> self = weak_from_this();
  std::shared_ptr<DispatchQueue> queue = MainThreadDispatcher::Queue();
  audio.SetImpressionListener([queue, self](double revenue, std::string placement) {
    queue->Enqueue([self, revenue, placement] {
      if (auto a = self.lock(); a && !a->disposed_) a->OnImpression(revenue, placement);
    });
  });
  // Comes last so that listeners, such as an anchor linking the logo, find the unit already
  // created.
  onInitialized_.InvokeAndClear();
}

// With a count of 2, the counter before each call runs 0, 1, 2, so the first and third
// interstitials play an ad and the second returns early.
void AudioAd::OnInterstitialHidden() {
  const int before = _shownCount++;
  if (before % Settings().audioAdInterstitialCount != 0) return;
  if (Services().audioAds->IsAdAvailable()) {
    Services().audioAds->Show();
  } else {
    HalcyxLogger::Info("Audio ad unit is not available yet");
    // Takes back the increment so the next hidden interstitial tries again instead of waiting a
    // whole cycle.
    --_shownCount;
  }
}

void AudioAd::OnImpression(double revenuePerMille, const std::string& placement) {
  engine::AdRevenueRecord r;
  r.adPlatform = AD_PLATFORM();
  r.currency = AD_CURRENCY;
  // Revenue arrives per thousand impressions, so 2.5 is reported as 0.0025 for this one.
  r.revenue = revenuePerMille / 1000;
  r.adUnitId = placement;
  r.placement = placement;
  r.adType = "AudioAd";
  Services().attribution->TrackAdRevenue(r);
}

bool AudioAd::IsReady() { return Services().audioAds->IsAudioInitialized(); }

// Manual showing is refused in automatic mode. IsReady only tells that the service is up, so this
// can still return false after it returned true.
bool AudioAd::Show() {
  if (automatic()) {
    HalcyxLogger::Warn(
        fmt::format("Audio ad is set to show after every {} interstitials. Do you really want to "
                    "show it manually?",
                    Settings().audioAdInterstitialCount));
    return false;
  }
  if (!Services().audioAds->IsAdAvailable()) return false;
  Services().audioAds->Show();
  return true;
}

void AudioAd::Hide() {
  if (Services().audioAds->IsAudioInitialized()) Services().audioAds->Close();
}

bool AudioAd::LinkLogo(float x, float y, float width, float height) {
  if (Settings().audioAdPosition.useScreenPositioning) {
    HalcyxLogger::Warn("The audio logo uses screen positioning; it cannot be linked to a rectangle.");
    return false;
  }
  return Services().audioAds->LinkLogo(x, y, width, height);
}

void AudioAd::Dispose() {
  if (disposed_) return;
  // Set before the teardown so that tasks already queued see it and return.
  disposed_ = true;
  MediationEvents::On(engine::AdFormat::Interstitial, engine::AdEvent::Kind::Hidden).Remove(hiddenSubscription_);
  Services().audioAds->SetImpressionListener(nullptr);
  // The tracker exists only if the service came up, hence the null check.
  if (engine::Component* tracker = pauseTracker_.get()) engine::Scene::Destroy(tracker);
}

// ---- billboard ----

BillboardAd::~BillboardAd() = default;

// Returns null without touching the service when the key is empty, so callers must check the
// result.
std::unique_ptr<BillboardAd> BillboardAd::Create(const std::string& cameraName) {
  const AdSettings& s = Settings();
  if (s.BillboardAdApiKey().empty()) {
    HalcyxLogger::Info("Billboard ad key is not set. Skipping billboard ad creation.");
    return nullptr;
  }
  Services().billboardAds->Initialize(s.BillboardAdApiKey(), Privacy::IS_GDPR_APPLICABLE() == 1, Privacy::TCString(),
                                      cameraName);
  return std::make_unique<BillboardAd>();
}

void BillboardAd::ChangeCamera(const std::string& cameraName) {
  Services().billboardAds->SetCamera(cameraName);
  HalcyxLogger::Info("Billboard ad camera is set to " + cameraName);
}

// The flag makes repeated calls harmless: the service is terminated once per object.
void BillboardAd::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  Services().billboardAds->Terminate();
}

}  // namespace Pellam
