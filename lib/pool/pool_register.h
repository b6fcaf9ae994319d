// Registers the pool and particle components for scene files.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Orvo::Pool {

// "ObjectPool", "Pool", "PoolContainer", "ParticlePlayer".
void RegisterPoolComponents(engine::ComponentRegistry& registry);

}  // namespace Orvo::Pool
