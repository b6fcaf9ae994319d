/*
 * Enters Status and Instagram in the caller's component registry, each under a string name written
 * separately from its C++ type.
 */
#include "lib/engage/engage_register.h"

#include "engine/scene/fields.h"
#include "lib/engage/instagram.h"
#include "lib/engage/status.h"

namespace Orvo::Application {

void RegisterEngageComponents(engine::ComponentRegistry& registry) {
  registry.Register<Status>("Status");
  registry.Register<Orvo::Encourage::Instagram>("Instagram");
}

}  // namespace Orvo::Application
