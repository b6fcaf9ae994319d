// Registers the pause panel's components (and the rifle page's) with the scene loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace quorl {

void RegisterMenuComponents(engine::ComponentRegistry& registry);

}  // namespace quorl
