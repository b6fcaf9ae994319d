/*
 * Binds the tween component classes to the type names that scene JSON uses. Scene files spell
 * these names out, so a changed name must be changed in them as well.
 */
#include "lib/tween/tween_register.h"

#include "engine/scene/fields.h"
#include "lib/tween/authored_tween_resetter.h"
#include "lib/tween/tweeners.h"

namespace Orvo::Tween {

void RegisterTweenComponents(engine::ComponentRegistry& registry) {
  registry.Register<AnchoredXTweener>("AnchoredXTweener");
  registry.Register<XTweener>("XTweener");
  registry.Register<PositionTween>("PositionTween");
  registry.Register<RotationTweener>("RotationTweener");
  registry.Register<RectRotationTweener>("RectRotationTweener");
  registry.Register<ImageAlphaTweener>("ImageAlphaTweener");
  registry.Register<SpriteAlphaTweener>("SpriteAlphaTweener");
  registry.Register<TextColorTweener>("TextColorTweener");
  registry.Register<TextCounter>("TextCounter");
  // Unlike the tweeners, this one derives straight from engine::Component and replays engine
  // tweens.
  registry.Register<AuthoredTweenResetter>("AuthoredTweenResetter");
}

}  // namespace Orvo::Tween
