// Registers the scene utility components with the loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Orvo::Util {

void RegisterSceneComponents(engine::ComponentRegistry& registry);

}  // namespace Orvo::Util
