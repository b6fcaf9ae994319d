/*
 * Finds the settings record and keeps the answer in SdkState, where Instance() and
 * ConfiguredLogLevel() read it.
 */
#include "publisher/core/halcyx_settings.h"

#include "engine/assets/assets.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "publisher/core/sdk_state.h"

namespace Pellam {

namespace {

// Logged to the engine log: the SDK logger would ask these very settings.
HalcyxSettings* LookUp() {
  engine::Engine& e = engine::Engine::Current();
  auto* assets = e.Get<engine::Assets>();
  std::vector<HalcyxSettings*> found;
  if (assets) found = assets->Records<HalcyxSettings>("design/HalcyxSettings");
  // Only an empty result widens the search. Two records in the first place go straight to the
  // error below.
  if (found.empty()) {
    engine::Log::Info("[HALCYX] NOT found, search all");
    if (assets) found = assets->AllRecords<HalcyxSettings>();
  }
  if (found.size() == 1) return found.front();
  engine::Log::Error(
      "[HALCYX][ERROR] Found 0 or multiple HalcyxSettingss in Resources folder. There should only be one.");
  return nullptr;
}

}  // namespace

HalcyxSettings* HalcyxSettings::Instance() {
  // Without an engine there is no state to ask; the null makes ConfiguredLogLevel() answer Error.
  if (!engine::Engine::HasCurrent()) return nullptr;
  SdkState& state = SdkState::Current();
  if (!state.settingsLookedUp) {
    // Set apart from the pointer, so that a null result counts as an answer too: a failed search
    // is neither repeated nor logged again.
    state.settingsLookedUp = true;
    state.settings = LookUp();
  }
  return state.settings;
}

LogLevel ConfiguredLogLevel() {
  const HalcyxSettings* s = HalcyxSettings::Instance();
  return s ? s->logLevel : LogLevel::Error;
}

void HalcyxSettings::Describe(engine::Fields<HalcyxSettings>& f) {
  f("initializeOnLaunch", &HalcyxSettings::initializeOnLaunch);
  f("initializationDelay", &HalcyxSettings::initializationDelay);
  f("logLevel", &HalcyxSettings::logLevel);
  f("isTestMode", &HalcyxSettings::isTestMode);
  f("adSettings", &HalcyxSettings::adSettings);
  f("gameId", &HalcyxSettings::gameId);
  f("companyLogo", &HalcyxSettings::companyLogo);
  f("gameSceneName", &HalcyxSettings::gameSceneName);
}

}  // namespace Pellam
