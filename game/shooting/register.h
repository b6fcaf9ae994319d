// The shooting module's component types, by the names scene files use.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace quorl {

void RegisterShootingComponents(engine::ComponentRegistry& registry);

}  // namespace quorl
