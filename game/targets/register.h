// Registers the target components with the scene loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace quorl {

void RegisterTargetComponents(engine::ComponentRegistry& registry);

}  // namespace quorl
