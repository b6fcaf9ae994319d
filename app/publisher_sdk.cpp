/*
 * Connects the publisher SDK to a simulated ad network. The constructor installs the local
 * services first, since the app info, the presenter and the SDK's installation build on them. In a
 * window the network presents through an overlay owned here, so the destructor detaches it.
 */
#include "app/publisher_sdk.h"

#include "engine/engine.h"
#include "engine/services/ad_overlay.h"
#include "engine/services/sdk_services.h"
#include "publisher/ads/ads_manager.h"
#include "publisher/core/halcyx.h"
#include "publisher/core/main_thread_dispatcher.h"

namespace quorl::app {

namespace {
engine::Routine ShowInterstitialAfter(float seconds) {
  co_await engine::WaitForSecondsRealtime(seconds);
  while (!Pellam::AdsManager::ShowInterstitial()) co_await engine::WaitForSecondsRealtime(0.5f);
}
}  // namespace

PublisherSdk::PublisherSdk(engine::Engine& engine, const std::string& adNetworkFile, const std::string& langCode,
                           bool headless, std::optional<float> demoInterstitial)
    : engine_(engine) {
  engine::SimulatedAdNetworkSettings network;
  if (!adNetworkFile.empty()) network = engine::SimulatedAdNetworkSettings::FromFile(adNetworkFile);
  engine::SdkServices& services = engine::SdkServices::InstallLocal(engine, std::move(network));
  // --lang over the locale: the word table reads the language from here.
  services.appInfo = engine::AppInfo::Local(langCode);
  // Headless, ads close by themselves after their configured seconds.
  if (!headless) {
    overlay_ = std::make_unique<engine::AdOverlay>(engine);
    services.simulatedNetwork->SetPresenter(overlay_.get());
  }
  Pellam::InstallSdk(engine);
  if (demoInterstitial) {
    const float at = *demoInterstitial;
    // The constructor has returned by the time this runs, so `at` is captured by value.
    engine.AfterFirstSceneLoad(
        [at] { Pellam::MainThreadDispatcher::Instance()->StartRoutine(ShowInterstitialAfter(at)); });
  }
}

PublisherSdk::~PublisherSdk() {
  // `overlay_` is destroyed after this body, so the network has to drop its raw pointer here, if
  // services and network still exist.
  if (auto* s = engine_.Get<engine::SdkServices>(); s && s->simulatedNetwork)
    s->simulatedNetwork->SetPresenter(nullptr);
}

}  // namespace quorl::app
