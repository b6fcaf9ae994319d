/*
 * Registers six component classes, SpriteMask and Camera among them, each under a string equal to
 * its class name; a new rendering component needs a line of its own here.
 */
#include "engine/render/register.h"

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail_renderer.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<SpriteRenderer>("SpriteRenderer");
  registry.Register<SpriteMask>("SpriteMask");
  registry.Register<Camera>("Camera");
  registry.Register<TextMesh>("TextMesh");
  registry.Register<TrailRenderer>("TrailRenderer");
  registry.Register<ParticleSystem>("ParticleSystem");
}

}  // namespace engine
