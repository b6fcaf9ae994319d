// The SDK's registered types: the settings asset and its components.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Pellam {

void RegisterPellamTypes(engine::ComponentRegistry& registry);

}  // namespace Pellam
