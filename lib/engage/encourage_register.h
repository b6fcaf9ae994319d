// Registers the prompts, reminders and games-service components with the loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Orvo::Encourage {

void RegisterEncourageComponents(engine::ComponentRegistry& registry);

}  // namespace Orvo::Encourage
