/*
 * Forwards analytics events, remote configuration reads and app status queries to the singletons
 * that handle them. Each singleton is looked up at the time of the call and tested for null, so
 * callers need no check of their own. An event is built in two forms in one pass over its
 * parameters, a log line and a typed list, and is logged before the facade gets it.
 */
#include "game/core/service_bridge.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "lib/engage/analytics.h"
#include "lib/engage/status.h"
#include "lib/remote/remote_config.h"

namespace quorl::analytics {

void LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
  std::string line = fmt::format("[ AppEvents ] {}", name);
  engine::EventParameters tracked;
  tracked.reserve(parameters.size());
  for (const auto& [key, value] : parameters) {
    // The variant holds either an int or a string, so a null here leaves the string for the other
    // branch.
    if (const int* i = std::get_if<int>(&value)) {
      line += fmt::format(" {}={}", key, *i);
      tracked.emplace_back(key, static_cast<int64_t>(*i));
    } else {
      line += fmt::format(" {}={}", key, std::get<std::string>(value));
      tracked.emplace_back(key, std::get<std::string>(value));
    }
  }
  engine::Log::Info(line);
  // The facade writes events.jsonl; without a running engine there is none.
  if (auto* events = Orvo::Third::AppEventsManager::Instance()) events->LogEvent(name, tracked);
}

// The remote:: prefix picks the store's reader; the bare name would call this function again
// without end.
std::string RemoteId() { return remote::RemoteId(); }

int RetentionDay() {
  Orvo::Application::Status* status = Orvo::Application::Status::Instance();
  return status ? status->RetentionDay() : 0;
}

bool IsFTUE() {
  Orvo::Application::Status* status = Orvo::Application::Status::Instance();
  return status && status->IsFTUE();
}

}  // namespace quorl::analytics

namespace quorl::remote {

using Orvo::Third::RemoteConfig;

bool IsUpdated() {
  RemoteConfig* store = RemoteConfig::Instance();
  return store && store->IsUpdated();
}

std::optional<bool> GetUpdatedBoolValue(std::string_view key) {
  RemoteConfig* store = RemoteConfig::Instance();
  // An empty optional means no value, which callers can tell apart from a stored false.
  return store ? store->GetUpdatedBoolValue(key) : std::nullopt;
}

std::optional<int> GetUpdatedIntValue(std::string_view key) {
  RemoteConfig* store = RemoteConfig::Instance();
  return store ? store->GetUpdatedIntValue(key) : std::nullopt;
}

std::optional<int> GetDefaultIntValue(std::string_view key) {
  RemoteConfig* store = RemoteConfig::Instance();
  return store ? store->GetDefaultIntValue(key) : std::nullopt;
}

std::string RemoteId() {
  RemoteConfig* store = RemoteConfig::Instance();
  return store ? store->RemoteId() : std::string();
}

void ForceRemoteId(std::string_view remoteId) {
  if (RemoteConfig* store = RemoteConfig::Instance()) store->ForceRemoteId(remoteId);
}

}  // namespace quorl::remote
