/*
 * Carries the SDK from the first scene load to the Initialized status, and passes the player's id
 * to the services. The class keeps no data itself: status, callbacks, the attribution object and
 * the revenue subscriptions sit in SdkState. The mediation listener queues the later steps as
 * separate entries, so their order is that of its Enqueue calls. The status guard in
 * InitializeImpl keeps a second start out.
 */
#include "publisher/core/halcyx.h"

#include <fmt/format.h>

#include <exception>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/services/sdk_services.h"
#include "publisher/ads/ads_manager.h"
#include "publisher/ads/skip_offset_workaround.h"
#include "publisher/core/halcyx_logger.h"
#include "publisher/core/halcyx_settings.h"
#include "publisher/core/keys.h"
#include "publisher/core/mediation_events.h"
#include "publisher/core/privacy.h"
#include "publisher/events/attribution_ad_data_sender.h"
#include "publisher/events/event_tracker.h"

namespace Pellam {

namespace {

// Resolved from the current engine at each call, so no reference is kept from one engine to the
// next.
engine::SdkServices& Services() { return engine::SdkServices::Of(engine::Engine::Current()); }

// Marks the scene object that holds the attribution service.
class AttributionHost final : public engine::Component {};

// Takes the name from the EnumInfo table, so Info gives "Info"; a number outside the table gives
// "?".
const char* LevelName(LogLevel level) {
  for (const engine::EnumEntry& e : engine::EnumInfo<LogLevel>::entries)
    if (e.value == static_cast<int64_t>(level)) return e.name;
  return "?";
}

}  // namespace

InitializationStatus Halcyx::initializationStatus() { return SdkState::Current().status; }

uint64_t Halcyx::AddOnHalcyxInitialized(std::function<void()> callback) {
  return SdkState::Current().onHalcyxInitialized.Add(std::move(callback));
}

void Halcyx::RemoveOnHalcyxInitialized(uint64_t id) { SdkState::Current().onHalcyxInitialized.Remove(id); }

// Ids of one or two characters are hidden whole, which also keeps size() - 2 from wrapping around
// to a huge count. The length still shows: "player-4242" has 11 characters and becomes "pl" and
// nine stars.
std::string Halcyx::MaskedUserId(const std::string& userId) {
  if (userId.size() <= 2) return std::string(userId.size(), '*');
  return userId.substr(0, 2) + std::string(userId.size() - 2, '*');
}

// Resets the status before anything can return early, so a launch without settings, or one left to
// the game, is in the state that InitializeImpl accepts.
void Halcyx::OnFirstSceneLoaded() {
  SdkState& state = SdkState::Current();
  state.status = InitializationStatus::NotInitialized;
  const HalcyxSettings* settings = HalcyxSettings::Instance();
  if (!settings) {
    engine::Log::Error("[HALCYX][ERROR] No settings: the SDK does not start and no ads run.");
    return;
  }
  if (!settings->initializeOnLaunch) return;
  // Initialize() refuses while initializeOnLaunch is set; the launch goes
  // straight to the implementation.
  const float delay = settings->initializationDelay;
  // The delay goes in as a parameter, not a capture: a coroutine copies its parameters into its
  // own frame, while captures live in this temporary lambda, which is gone before the wait ends.
  MainThreadDispatcher::EnqueueRoutine([](float seconds) -> engine::Routine {
    co_await engine::WaitForSeconds(seconds);
    InitializeImpl();
  }(delay));
}

void Halcyx::Initialize() {
  const HalcyxSettings* settings = HalcyxSettings::Instance();
  if (!settings) {
    engine::Log::Error("[HALCYX][ERROR] No settings: the SDK does not start and no ads run.");
    return;
  }
  if (settings->initializeOnLaunch) {
    HalcyxLogger::Warn("initializeOnLaunch is true. Please do not call Initialize() manually.");
    return;
  }
  InitializeImpl();
}

// Shared by the launch routine and the manual call. The status changes before the mediation SDK is
// touched, so a second call during the start-up is refused too.
void Halcyx::InitializeImpl() {
  SdkState& state = SdkState::Current();
  if (state.status != InitializationStatus::NotInitialized) {
    HalcyxLogger::Warn("Halcyx is already initialized or initializing!");
    return;
  }
  state.status = InitializationStatus::Initializing;
  InitializeMediationSdk();
}

void Halcyx::InitializeMediationSdk() {
  HalcyxLogger::Info("Initializing the mediation SDK...");
  engine::AdMediation& mediation = *Services().mediation;
  mediation.SetInitializedListener(nullptr);
  // Captured here, on the main thread: the callback comes on the service's.
  std::shared_ptr<DispatchQueue> queue = MainThreadDispatcher::Queue();
  // Takes what the privacy step needs while still on the main thread; the listener holds its own
  // copy and runs it on the service's thread.
  Privacy::Preparation privacy = Privacy::Preparation::Capture();
  mediation.SetInitializedListener([queue, privacy] {
    // Runs before the first Enqueue, so the privacy settings are in place when the social and
    // attribution services start.
    privacy.Run(0);
    queue->Enqueue(&Halcyx::InitializeSocialSdk);
    queue->Enqueue(&Halcyx::InitializeAttributionSdk);
    queue->Enqueue(&Halcyx::SubscribeAdRevenue);
    queue->Enqueue(&Halcyx::InitializeAdsManager);
    queue->Enqueue(&Halcyx::FinishInitialization);
  });
  // Attached before Initialize, so that the event hooks are there from the service's first moment.
  MediationEvents::Attach();
  mediation.Initialize(Keys::HALCYX_MEDIATION_KEY);
}

// A standard exception ends here as two log lines, and the attribution, revenue and ad steps still
// run.
void Halcyx::InitializeSocialSdk() {
  HalcyxLogger::Info("Initializing the social SDK...");
  engine::SocialService& social = *Services().social;
  try {
    if (social.IsInitialized()) {
      social.ActivateApp();
    } else {
      social.Initialize(nullptr);
    }
  } catch (const std::exception& e) {
    HalcyxLogger::Error(e.what());
    HalcyxLogger::Warn("Social SDK failed to initialize.");
  }
}

void Halcyx::InitializeAttributionSdk() {
  HalcyxLogger::Info("Initializing the attribution SDK...");
  SdkState& state = SdkState::Current();
  // Removes the host of an earlier run first, so that a repeated start does not leave two.
  if (engine::SceneObject* earlier = state.attributionObject.get()) engine::Scene::Destroy(earlier);
  engine::SceneObject* host = engine::Engine::Current().persistentScene()->CreateObject("PellamAttribution");
  host->AddComponent<AttributionHost>();
  state.attributionObject = host;
  engine::AttributionService& attribution = *Services().attribution;
  attribution.Initialize(Keys::HALCYX_ATTRIBUTION_API_KEY, Keys::HALCYX_ATTRIBUTION_SECRET_KEY);
  attribution.RegisterAdNetworkAttribution();
}

void Halcyx::SubscribeAdRevenue() {
  SdkState& state = SdkState::Current();
  for (engine::AdFormat format :
       {engine::AdFormat::Interstitial, engine::AdFormat::Rewarded, engine::AdFormat::Banner}) {
    auto& list = MediationEvents::On(format, engine::AdEvent::Kind::RevenuePaid);
    uint64_t& id = state.revenueSubscriptions[static_cast<int>(format)];
    // Dropping the stored id before adding keeps one handler per format. A second one would report
    // the same revenue twice. `id` is a reference, so the new handle goes straight back into
    // SdkState.
    list.Remove(id);
    id = list.Add([](const engine::AdEvent& e) { AttributionAdDataSender::SendAdData(e.adUnitId, e.info); });
  }
}

// The manager is prepared even when initializeOnLoad is off; only the loading of the ad types
// depends on the setting.
void Halcyx::InitializeAdsManager() {
  AdsManager::PrepareManager();
  const HalcyxSettings* settings = HalcyxSettings::Instance();
  if (settings && settings->adSettings.initializeOnLoad) AdsManager::Initialize(AdType::All);
}

void Halcyx::FinishInitialization() {
  SdkState& state = SdkState::Current();
  // Set before the callbacks run, so that isInitialized() is already true inside them.
  state.status = InitializationStatus::Initialized;
  const HalcyxSettings* settings = HalcyxSettings::Instance();
  HalcyxLogger::Info(fmt::format("Halcyx SDK v{} initialized. Log level: {}, test mode: {}", Version,
                                 LevelName(ConfiguredLogLevel()), settings && settings->isTestMode));
  state.onHalcyxInitialized.InvokeAndClear();
}

// An empty id is refused before anything is stored, so the previous id stays in the prefs and with
// the services.
void Halcyx::SetUserId(const std::string& userId) {
  if (userId.empty()) {
    HalcyxLogger::Warn("User ID is null or empty!");
    return;
  }
  engine::Prefs::SetString("HalcyxUserId", userId);
  engine::SdkServices& services = Services();
  services.mediation->SetUserId(userId);
  services.attribution->SetCustomUserId(userId);
  HalcyxLogger::Info("User ID is set to " + MaskedUserId(userId));
}

void InstallSdk(engine::Engine& engine) {
  // One hook holds all three calls, which fixes their order: the trackers are registered and the
  // workaround applied before the start-up begins.
  engine.AfterFirstSceneLoad([] {
    EventTracker::RegisterTrackers();
    SkipOffsetWorkaround::Apply();
    Halcyx::OnFirstSceneLoaded();
  });
}

}  // namespace Pellam
