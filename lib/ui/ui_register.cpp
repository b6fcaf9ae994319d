/*
 * Tells the component registry which C++ type belongs to each component name. The strings are the
 * names that scene files write under "type", so changing one breaks the files that use it, while a
 * class can be renamed as long as its string stays. It has to run before a scene with these
 * components is loaded.
 */
#include "lib/ui/ui_register.h"

#include "engine/scene/fields.h"
#include "lib/ui/android_quit.h"
#include "lib/ui/android_ui_stacker.h"
#include "lib/ui/buttons.h"
#include "lib/ui/inverted_mask_image.h"
#include "lib/ui/loading.h"
#include "lib/ui/notification.h"
#include "lib/ui/positive_int_text_aggregator.h"
#include "lib/ui/stretchers.h"
#include "lib/ui/texts.h"
#include "lib/ui/toast.h"
#include "lib/ui/ui_fanfare.h"

namespace Orvo::UI {

void RegisterUIComponents(engine::ComponentRegistry& registry) {
  registry.Register<PositiveIntTextAggregator>("PositiveIntTextAggregator");
  registry.Register<PressingButton>("PressingButton");
  registry.Register<GOButton>("GOButton");
  registry.Register<ToggleGoButton>("ToggleGoButton");
  registry.Register<GoLink>("GoLink");
  registry.Register<ImageStretcher>("ImageStretcher");
  registry.Register<WidthStretcher>("WidthStretcher");
  registry.Register<NumberView>("NumberView");
  registry.Register<PlatformText>("PlatformText");
  registry.Register<Notification>("Notification");
  registry.Register<Loading>("Loading");
  // Toast and ToastMessage are declared in the global namespace, hence the leading colons.
  registry.Register<::Toast>("Toast");
  registry.Register<::ToastMessage>("ToastMessage");
  registry.Register<InvertedMaskImage>("InvertedMaskImage");
  registry.Register<UIFanfare>("UIFanfare");
  registry.Register<Orvo::Android::AndroidUIStacker>("AndroidUIStacker");
  registry.Register<AndroidQuit>("AndroidQuit");
}

}  // namespace Orvo::UI
