/*
 * Pairs each UI component type with the name string the registry files it under; a new UI
 * component needs its own line here to be registered with the others.
 */
#include "engine/ui/register.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

void RegisterUIComponents(ComponentRegistry& registry) {
  registry.Register<Canvas>("Canvas");
  registry.Register<CanvasScaler>("CanvasScaler");
  registry.Register<RectTransform>("RectTransform");
  registry.Register<Image>("Image");
  registry.Register<Text>("Text");
  registry.Register<Button>("Button");
  registry.Register<Mask>("Mask");
}

}  // namespace engine
