/*
 * Ties each authored component name to its C++ type in the given registry.
 */
#include "engine/tween/register.h"

#include "engine/tween/tween_animation.h"

namespace engine {

void RegisterTweenComponents(ComponentRegistry& registry) {
  registry.Register<TweenAnimation>("TweenAnimation");
  registry.Register<TweenPath>("TweenPath");
}

}  // namespace engine
