/*
 * Binds six component classes to the strings that scene files use for them. Each string spells its
 * class name, but it is a separate literal, so renaming a class does not rename what scene data
 * has to say.
 */
#include "lib/animation/animation_register.h"

#include "engine/scene/fields.h"
#include "lib/animation/event_forwarders.h"
#include "lib/animation/sprite_flash_animator.h"
#include "lib/animation/sprite_frame_animation.h"
#include "lib/animation/sprite_mask_progresser.h"
#include "lib/animation/tiled_sprite_animator.h"

namespace Orvo::Animation {

void RegisterAnimationComponents(engine::ComponentRegistry& registry) {
  registry.Register<SpriteFrameAnimation>("SpriteFrameAnimation");
  registry.Register<TiledSpriteAnimator>("TiledSpriteAnimator");
  registry.Register<SpriteFlashAnimator>("SpriteFlashAnimator");
  registry.Register<SpriteMaskProgresser>("SpriteMaskProgresser");
  registry.Register<AnimationEventForwarder>("AnimationEventForwarder");
  registry.Register<AnimatorEventForwarder>("AnimatorEventForwarder");
}

}  // namespace Orvo::Animation
