// Registers the library's tween components with the scene loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Orvo::Tween {

void RegisterTweenComponents(engine::ComponentRegistry& registry);

}  // namespace Orvo::Tween
