// Registers the rendering components with the scene loader.
#pragma once

#include "engine/scene/fields.h"

namespace engine {

// SpriteRenderer, SpriteMask, Camera, TextMesh, TrailRenderer, ParticleSystem.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
