#include "lib/ui/ui_register.h"

#include "engine/scene/fields.h"
#include "lib/ui/positive_int_text_aggregator.h"

namespace Orvo::UI {

void RegisterUIComponents(engine::ComponentRegistry& registry) {
  registry.Register<PositiveIntTextAggregator>("PositiveIntTextAggregator");
}

}  // namespace Orvo::UI
