// Registers the game core's component and design types with the loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace quorl {

void RegisterCoreComponents(engine::ComponentRegistry& registry);

}  // namespace quorl
