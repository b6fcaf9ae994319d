// Registers the grading and result components with the scene loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace quorl {

void RegisterResultComponents(engine::ComponentRegistry& registry);

}  // namespace quorl
