/*
 * Makes the Timer class available to scene files under the type name "Timer".
 */
#include "lib/timer/timer_register.h"

#include "engine/scene/fields.h"
#include "lib/timer/timer.h"

namespace Orvo::Scheduler {

void RegisterTimerComponents(engine::ComponentRegistry& registry) { registry.Register<Timer>("Timer"); }

}  // namespace Orvo::Scheduler
