/*
 * Binds four component types to the names the registry knows them by, each name spelled like its
 * class; the caller owns the registry and nothing is kept here.
 */
#include "lib/remote/remote_register.h"

#include "engine/scene/fields.h"
#include "lib/remote/remote_activator.h"
#include "lib/remote/remote_config.h"

namespace Orvo::Third {

void RegisterRemoteComponents(engine::ComponentRegistry& registry) {
  registry.Register<RemoteConfig>("RemoteConfig");
  registry.Register<BoolRemoteActivator>("BoolRemoteActivator");
  registry.Register<StringRemoteActivator>("StringRemoteActivator");
  registry.Register<BoolRemoteDeactivator>("BoolRemoteDeactivator");
}

}  // namespace Orvo::Third
