/*
 * Forwards events from two facades to services looked up through the current engine on each call.
 * Analytics goes through its replaceable logger, while AppEventsManager calls the social service
 * directly. The latter also turns the visibility callback into a hold on game time, keyed by its
 * own pointer.
 */
#include "lib/engage/analytics.h"

#include "engine/engine.h"
#include "engine/services/sdk_services.h"
#include "engine/time/time.h"
#include "lib/test/logger.h"

namespace Orvo {
namespace {
engine::SdkServices& Services() { return engine::SdkServices::Of(engine::Engine::Current()); }
}  // namespace
}  // namespace Orvo

namespace Orvo::Analysis {

bool ServiceEventLogger::IsInitialized() { return Services().analytics->IsInitialized(); }

void ServiceEventLogger::LogEvent(std::string_view eventName, int value) {
  Services().analytics->LogEvent(eventName, value);
}

void Analytics::LogEvent(std::string_view eventName, int value) {
  if (logger) logger->LogEvent(eventName, value);
}

bool Analytics::IsInitialized() { return logger && logger->IsInitialized(); }

}  // namespace Orvo::Analysis

namespace Orvo::Third {

bool AppEventsManager::IsInitialized() { return Services().social->IsInitialized(); }

void AppEventsManager::LogEvent(std::string_view eventName, int value) {
  // The single integer travels as a one-entry map, so LogEvent("Launch", 1) sends {"value":1}.
  Services().social->LogAppEvent(eventName, {{"value", int64_t{value}}});
}

void AppEventsManager::LogEvent(std::string_view eventName, const engine::EventParameters& parameters) {
  Services().social->LogAppEvent(eventName, parameters);
}

void AppEventsManager::OnSocialInitialized() {
  if (Services().social->IsInitialized()) {
    Services().social->ActivateApp();
  } else {
    Orvo::Test::Logger::Warning("Failed to initialize the social SDK", "[ AppEvents ]");
  }
}

// The flag means shown, the reverse of the method's name: false takes the hold and true releases
// it.
void AppEventsManager::OnHideGame(bool isGameShown) {
  if (isGameShown) {
    engine::Time::ReleasePause(this);
  } else {
    engine::Time::HoldPause(this);
  }
}

// An object destroyed while hidden would otherwise leave its hold behind.
void AppEventsManager::onDestroy() { engine::Time::ReleasePause(this); }

}  // namespace Orvo::Third
