// The platform services the publisher SDK and the measurement facades use,
// held by the running engine: reach them as SdkServices::Of(engine).
//
// Of() installs the local implementations on first use (the simulated ad
// network with every request filling, events.jsonl and consent.json in the
// data folder, this machine's app info). The app installs them with its
// command-line settings first; tests install fakes:
//
//   auto network = std::make_shared<engine::ScriptedAdNetwork>();
//   engine::SdkServices::InstallScripted(world.engine(), network);
#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/services/ad_services.h"
#include "engine/services/app_info.h"
#include "engine/services/consent_store.h"
#include "engine/services/events_log.h"
#include "engine/services/measurement.h"
#include "engine/services/simulated_ad_network.h"

namespace engine {

class ScriptedAdNetwork;

class SdkServices final : public System {
 public:
  std::shared_ptr<AdMediation> mediation;
  std::shared_ptr<HeaderBidding> headerBidding;
  std::shared_ptr<AudioAds> audioAds;
  std::shared_ptr<BillboardAds> billboardAds;
  std::shared_ptr<DemandPartnerSettings> demandPartner;
  std::shared_ptr<EventsLog> events;
  std::shared_ptr<AttributionService> attribution;
  std::shared_ptr<SocialService> social;
  std::shared_ptr<AnalyticsService> analytics;
  std::shared_ptr<ConsentStore> consent;
  AppInfo appInfo;
  // The local network when it serves the ads (for the overlay), else null.
  std::shared_ptr<SimulatedAdNetwork> simulatedNetwork;

  SdkServices() = default;
  // Drops the listeners the services hold: they may hold the services back.
  ~SdkServices() override;
  SdkServices(SdkServices&&) = default;
  SdkServices& operator=(SdkServices&&) = default;
  void DetachListeners();

  // The local network counts its latencies on the engine's real time.
  void OnEndOfFrame() override;

  static SdkServices& Of(Engine& engine);
  // The local implementations; the network reads `networkSettings`.
  static SdkServices& InstallLocal(Engine& engine, SimulatedAdNetworkSettings networkSettings = {});
  // The scripted network, in-memory events and consent, and desktop app info.
  static SdkServices& InstallScripted(Engine& engine, std::shared_ptr<ScriptedAdNetwork> network);
};

// The running app plays the iPhone game: its app info says so. The desktop
// plays the Android game (its links, tables and texts).
bool RunsIPhoneGame(const Engine& engine);

}  // namespace engine
