/*
 * Fills the caller's component registry with the rigid body and four concrete collider types, each
 * keyed by a string equal to its class name.
 */
#include "engine/physics/register.h"

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<Rigidbody2D>("Rigidbody2D");
  registry.Register<BoxCollider2D>("BoxCollider2D");
  registry.Register<CircleCollider2D>("CircleCollider2D");
  registry.Register<PolygonCollider2D>("PolygonCollider2D");
  registry.Register<EdgeCollider2D>("EdgeCollider2D");
}

}  // namespace engine
