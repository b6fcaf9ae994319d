// Registers the sound components with the loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Orvo::Sound {

void RegisterSoundComponents(engine::ComponentRegistry& registry);

}  // namespace Orvo::Sound
