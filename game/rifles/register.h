// Registers the rifle components with the scene loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace quorl {

void RegisterRifleComponents(engine::ComponentRegistry& registry);

}  // namespace quorl
