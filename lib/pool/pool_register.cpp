/*
 * Ties each component class to the "type" string that scene and template JSON must use, so it has
 * to run before such files load.
 */
#include "lib/pool/pool_register.h"

#include "engine/scene/fields.h"
#include "lib/pool/object_pool.h"
#include "lib/pool/particle_player.h"
#include "lib/pool/pool.h"

namespace Orvo::Pool {

void RegisterPoolComponents(engine::ComponentRegistry& registry) {
  registry.Register<ObjectPool>("ObjectPool");
  registry.Register<Pool>("Pool");
  registry.Register<PoolContainer>("PoolContainer");
  registry.Register<Orvo::Particle::ParticlePlayer>("ParticlePlayer");
}

}  // namespace Orvo::Pool
