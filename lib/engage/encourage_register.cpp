/*
 * Registers six component types under the names scene files use for them. A scene that names one
 * needs this call on its registry before it is loaded. The names carry no namespace, although the
 * types come from two.
 */
#include "lib/engage/encourage_register.h"

#include "engine/scene/fields.h"
#include "lib/engage/link_dialogs.h"
#include "lib/engage/local_push.h"
#include "lib/engage/share_button.h"
#include "lib/engage/socials.h"

namespace Orvo::Encourage {

void RegisterEncourageComponents(engine::ComponentRegistry& registry) {
  registry.Register<RateUs>("RateUs");
  registry.Register<LinkDialog>("LinkDialog");
  registry.Register<ShareButton>("ShareButton");
  registry.Register<Orvo::Third::LocalPush>("LocalPush");
  registry.Register<Orvo::Third::Socials>("Socials");
  registry.Register<Orvo::Third::AchievementButton>("AchievementButton");
}

}  // namespace Orvo::Encourage
