// Registers the UI components with the scene loader.
#pragma once

#include "engine/scene/fields.h"

namespace engine {

// Canvas, CanvasScaler, RectTransform, Image, Text, Button, Mask.
void RegisterUIComponents(ComponentRegistry& registry);

}  // namespace engine
