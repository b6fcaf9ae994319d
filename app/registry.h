// Every component and design type the scene files may name.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace quorl::app {

void RegisterEverything(engine::ComponentRegistry& registry);

}  // namespace quorl::app
