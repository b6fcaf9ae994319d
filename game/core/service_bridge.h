// The core's way to the services of the layers below: the app-events facade,
// the remote configuration (Orvo::Third::RemoteConfig) and the app status
// (Orvo::Application::Status), each reached through its Instance(). Events go
// to the app-events facade (events.jsonl) and to the log as
//   [ AppEvents ] clearStage StageId=3 StageName=CAT RemoteId=B Retention=2
// Without a running engine (no scene, no store) the reads answer as a fresh
// install's: no fresh values, no defaults, remote id "", retention day 0, not a
// first-time user.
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
// The configuration variant analytics events carry.
std::string RemoteId();
// Whole days since the first launch.
int RetentionDay();
// The first day of the first launch.
bool IsFTUE();

}  // namespace quorl::analytics

namespace quorl::remote {

// This launch's fetch completed.
bool IsUpdated();
std::optional<bool> GetUpdatedBoolValue(std::string_view key);
std::optional<int> GetUpdatedIntValue(std::string_view key);
std::optional<int> GetDefaultIntValue(std::string_view key);
std::string RemoteId();
// Pins the configuration variant reported with analytics events.
void ForceRemoteId(std::string_view remoteId);

}  // namespace quorl::remote
