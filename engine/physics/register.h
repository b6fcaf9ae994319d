// Registers the physics components under their scene-file type names.
#pragma once

#include "engine/scene/fields.h"

namespace engine {

// "Rigidbody2D", "BoxCollider2D", "CircleCollider2D", "PolygonCollider2D",
// "EdgeCollider2D".
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
