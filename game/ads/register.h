// Registers the ads components (the facade, its adapter and the placements)
// with the loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace quorl {

void RegisterAdsComponents(engine::ComponentRegistry& registry);

}  // namespace quorl
