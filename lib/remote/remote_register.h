// Registers the remote configuration components with the loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Orvo::Third {

void RegisterRemoteComponents(engine::ComponentRegistry& registry);

}  // namespace Orvo::Third
