// The components of the platform services (the video player).
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterServiceComponents(ComponentRegistry& registry);

}  // namespace engine
