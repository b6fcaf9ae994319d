// Registers the engagement components with the loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Orvo::Application {

void RegisterEngageComponents(engine::ComponentRegistry& registry);

}  // namespace Orvo::Application
