#include "lib/persistence/object_serializer.h"

#include <fmt/format.h>

#include "lib/test/logger.h"

namespace Orvo::Persistence {

void LogDeserializeFailure(std::string_view typeName, std::string_view reason, std::string_view text) {
  // The text itself may be long or binary garbage: show its length only.
  Orvo::Test::Logger::Error(
      fmt::format("cannot read a {} from a text of {} characters: {}", typeName, text.size(), reason),
      "[ Serializer ]");
}

}  // namespace Orvo::Persistence
