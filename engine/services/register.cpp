/*
 * Makes the video player component known to the given registry by name.
 */
#include "engine/services/register.h"

#include "engine/scene/fields.h"
#include "engine/services/video_player.h"

namespace engine {

void RegisterServiceComponents(ComponentRegistry& registry) { registry.Register<VideoPlayer>("VideoPlayer"); }

}  // namespace engine
