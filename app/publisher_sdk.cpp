#include "app/publisher_sdk.h"

#include "engine/engine.h"
#include "engine/services/ad_overlay.h"
#include "engine/services/sdk_services.h"
#include "publisher/core/halcyx.h"

namespace quorl::app {

PublisherSdk::PublisherSdk(engine::Engine& engine, const std::string& adNetworkFile, bool headless)
    : engine_(engine) {
  engine::SimulatedAdNetworkSettings network;
  if (!adNetworkFile.empty()) network = engine::SimulatedAdNetworkSettings::FromFile(adNetworkFile);
  engine::SdkServices& services = engine::SdkServices::InstallLocal(engine, std::move(network));
  // Headless, ads close by themselves after their configured seconds.
  if (!headless) {
    overlay_ = std::make_unique<engine::AdOverlay>(engine);
    services.simulatedNetwork->SetPresenter(overlay_.get());
  }
  Pellam::InstallSdk(engine);
}

PublisherSdk::~PublisherSdk() {
  if (auto* s = engine_.Get<engine::SdkServices>(); s && s->simulatedNetwork) s->simulatedNetwork->SetPresenter(nullptr);
}

}  // namespace quorl::app
