/*
 * Fills the engine's SdkServices with one of two sets: a simulated network with stores in the data
 * folder, or a test's scripted network with consent in memory. Both installers start from Fresh(),
 * then fill the slots. Of() installs the local set on first use.
 */
#include "engine/services/sdk_services.h"

#include "engine/services/scripted_ad_network.h"

namespace engine {

namespace {

// Resets the existing object in place, so references to it stay valid. Listeners are detached
// first, while the old network is still reachable.
SdkServices& Fresh(Engine& engine) {
  if (SdkServices* s = engine.Get<SdkServices>()) {
    s->DetachListeners();
    *s = SdkServices();
    return *s;
  }
  return *engine.Add(std::make_unique<SdkServices>());
}

// One network object serves every advertising slot.
template <class Network>
void AddNetwork(SdkServices& s, const std::shared_ptr<Network>& network) {
  s.mediation = network;
  s.headerBidding = network;
  s.audioAds = network;
  s.billboardAds = network;
  s.demandPartner = network;
}

// The events log must be set first, as the other three are built on it.
void AddMeasurement(SdkServices& s, std::shared_ptr<EventsLog> events) {
  s.events = std::move(events);
  s.attribution = std::make_shared<LocalAttribution>(s.events);
  s.social = std::make_shared<LocalSocial>(s.events);
  s.analytics = std::make_shared<LocalAnalytics>(s.events);
}

}  // namespace

SdkServices::~SdkServices() { DetachListeners(); }

// The network is shared and may outlive this object, so it must not keep the listeners.
void SdkServices::DetachListeners() {
  if (mediation) {
    mediation->SetInitializedListener(nullptr);
    mediation->SetAdListener(nullptr);
  }
  if (audioAds) audioAds->SetImpressionListener(nullptr);
}

// The simulated network is created with an external clock, which this call moves on.
void SdkServices::OnEndOfFrame() {
  if (simulatedNetwork) simulatedNetwork->AdvanceClock(Time::realtimeSinceStartup());
}

SdkServices& SdkServices::Of(Engine& engine) {
  if (SdkServices* s = engine.Get<SdkServices>()) return *s;
  return InstallLocal(engine);
}

SdkServices& SdkServices::InstallLocal(Engine& engine, SimulatedAdNetworkSettings networkSettings) {
  SdkServices& s = Fresh(engine);
  auto network = std::make_shared<SimulatedAdNetwork>(std::move(networkSettings), /*externalClock=*/true);
  s.simulatedNetwork = network;
  AddNetwork(s, network);
  AddMeasurement(s, std::make_shared<EventsLog>(engine.config().dataDir));
  s.consent = std::make_shared<FileConsentStore>(engine.config().dataDir);
  s.appInfo = AppInfo::Local();
  return s;
}

// Sets no simulatedNetwork, so OnEndOfFrame() has nothing to advance.
SdkServices& SdkServices::InstallScripted(Engine& engine, std::shared_ptr<ScriptedAdNetwork> network) {
  SdkServices& s = Fresh(engine);
  AddNetwork(s, network);
  AddMeasurement(s, std::make_shared<EventsLog>(engine.config().dataDir));
  s.consent = std::make_shared<MemoryConsentStore>();
  return s;
}

bool RunsIPhoneGame(const Engine& engine) {
  const SdkServices* services = engine.Get<SdkServices>();
  return services && services->appInfo.platform == RuntimePlatform::IPhone;
}

}  // namespace engine
