#include "game/core/service_bridge.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/log/log.h"

namespace quorl::analytics {

void LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
  std::string line = fmt::format("[ AppEvents ] {}", name);
  for (const auto& [key, value] : parameters) {
    if (const int* i = std::get_if<int>(&value)) {
      line += fmt::format(" {}={}", key, *i);
    } else {
      line += fmt::format(" {}={}", key, std::get<std::string>(value));
    }
  }
  engine::Log::Info(line);
}

std::string RemoteId() { return remote::RemoteId(); }

int RetentionDay() { return 0; }

bool IsFTUE() { return false; }

}  // namespace quorl::analytics

namespace quorl::remote {

namespace {
// The forced variant lives in the running engine, not in a global.
class ForcedRemoteId final : public engine::System {
 public:
  std::string id;
};
ForcedRemoteId& Forced() {
  engine::Engine& e = engine::Engine::Current();
  if (auto* f = e.Get<ForcedRemoteId>()) return *f;
  return *e.Add(std::make_unique<ForcedRemoteId>());
}
}  // namespace

bool IsUpdated() { return false; }

std::optional<int> GetUpdatedIntValue(std::string_view) { return std::nullopt; }

std::optional<int> GetDefaultIntValue(std::string_view) { return std::nullopt; }

std::string RemoteId() { return engine::Engine::HasCurrent() ? Forced().id : std::string(); }

void ForceRemoteId(std::string_view remoteId) {
  if (engine::Engine::HasCurrent()) Forced().id = std::string(remoteId);
}

}  // namespace quorl::remote
