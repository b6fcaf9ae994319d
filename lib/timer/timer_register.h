// Registers the timer components with the loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Orvo::Scheduler {

void RegisterTimerComponents(engine::ComponentRegistry& registry);

}  // namespace Orvo::Scheduler
