// The publisher SDK's entry: start-up of the ad and measurement services in
// a fixed order, after the first scene has loaded (InstallSdk registers the
// hook; the game never calls it).
//
//   1. hook: status NotInitialized; with initializeOnLaunch, a routine on the
//      dispatcher waits initializationDelay (game time), then step 2;
//      otherwise the game calls Initialize().
//   2. InitializeImpl: refused unless NotInitialized; status Initializing.
//   3. InitializeMediationSdk: the initialised listener is replaced (never
//      doubled); the service starts with the mediation key.
//   4. OnMediationSdkInitialized, on the service's thread: privacy is
//      prepared there (consent status 0), then the dispatcher runs, in order:
//      a. the social SDK (activation, or initialisation; failures logged);
//      b. the attribution service, on a fresh "PellamAttribution" object;
//      c. the revenue handler on the interstitial, rewarded and banner
//         revenue events (each replaced, not added twice);
//      d. the ad manager: PrepareManager, and Initialize(All) when
//         adSettings.initializeOnLoad;
//      e. status Initialized and the info banner;
//      f. OnHalcyxInitialized, once, then cleared.
// Without exactly one settings asset nothing starts: the status stays
// NotInitialized and no ad is requested.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "publisher/core/sdk_state.h"

namespace engine {
class Engine;
}

namespace Pellam {

class Halcyx {
 public:
  static constexpr const char* Version = "3.1.2";

  static InitializationStatus initializationStatus();
  static bool isInitialized() { return initializationStatus() == InitializationStatus::Initialized; }

  // Fired once when the start-up has finished, then cleared.
  static uint64_t AddOnHalcyxInitialized(std::function<void()> callback);
  static void RemoveOnHalcyxInitialized(uint64_t id);

  // Manual start, refused when initializeOnLaunch is set.
  static void Initialize();
  // Stores the id ("HalcyxUserId") and hands it to mediation and attribution.
  // Logs only a masked form.
  static void SetUserId(const std::string& userId);

  // The start-up hook (step 1).
  static void OnFirstSceneLoaded();

  // "pl*******": the first two characters, the rest hidden.
  static std::string MaskedUserId(const std::string& userId);

 private:
  static void InitializeImpl();
  static void InitializeMediationSdk();
  static void InitializeSocialSdk();
  static void InitializeAttributionSdk();
  static void SubscribeAdRevenue();
  static void InitializeAdsManager();
  static void FinishInitialization();
};

// Installs the SDK's start-up hooks on the engine: the tracker registry, the
// skip-offset fix and the start-up, each after the first scene has loaded.
void InstallSdk(engine::Engine& engine);

}  // namespace Pellam
