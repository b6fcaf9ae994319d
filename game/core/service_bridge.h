// The core's way to the services that later subsystems provide: the
// app-events facade (Orvo.Third.AppEventsManager), the remote configuration
// (Orvo.Third.RemoteConfig) and the app status (retention day, first-time
// user). Until those facades exist, events go to the log as
//   [ AppEvents ] clearStage StageId=3 StageName=CAT RemoteId= Retention=0
// the remote configuration has no fresh values and no defaults, and the rest
// reads as a fresh install's: remote id "", retention day 0, not a first-time
// user.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quorl::analytics {

using Parameter = std::pair<std::string, std::variant<int, std::string>>;

void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);
std::string RemoteId();
int RetentionDay();
bool IsFTUE();

}  // namespace quorl::analytics

namespace quorl::remote {

// This launch's fetch completed.
bool IsUpdated();
std::optional<int> GetUpdatedIntValue(std::string_view key);
std::optional<int> GetDefaultIntValue(std::string_view key);
std::string RemoteId();
// Pins the configuration variant reported with analytics events.
void ForceRemoteId(std::string_view remoteId);

}  // namespace quorl::remote
