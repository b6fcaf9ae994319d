/*
 * Binds the type names used in scene data to the two sound component classes.
 */
#include "lib/sound/sound_register.h"

#include "engine/scene/fields.h"
#include "lib/sound/sound_player.h"

namespace Orvo::Sound {

void RegisterSoundComponents(engine::ComponentRegistry& registry) {
  registry.Register<SoundPlayer>("SoundPlayer");
  registry.Register<EnableFxSoundPlayer>("EnableFxSoundPlayer");
}

}  // namespace Orvo::Sound
