// Registers the sprite animation components for scene files.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Orvo::Animation {

// "SpriteFrameAnimation", "TiledSpriteAnimator", "SpriteFlashAnimator",
// "SpriteMaskProgresser", "AnimationEventForwarder", "AnimatorEventForwarder".
void RegisterAnimationComponents(engine::ComponentRegistry& registry);

}  // namespace Orvo::Animation
