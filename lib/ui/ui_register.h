// Registers the library's UI widgets with the scene loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Orvo::UI {

void RegisterUIComponents(engine::ComponentRegistry& registry);

}  // namespace Orvo::UI
