// Registers the authored tween components with the scene loader.
#pragma once

#include "engine/scene/fields.h"

namespace engine {

// "TweenAnimation" and "TweenPath".
void RegisterTweenComponents(ComponentRegistry& registry);

}  // namespace engine
