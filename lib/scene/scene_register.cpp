/*
 * Ties the scene components to the names they are registered under. Deactivator comes from another
 * namespace, but like the rest it is registered under its bare class name, so these names must
 * stay distinct.
 */
#include "lib/scene/scene_register.h"

#include "lib/scene/deactivator.h"
#include "lib/scene/invoker.h"
#include "lib/scene/scene_utilities.h"

namespace Orvo::Util {

void RegisterSceneComponents(engine::ComponentRegistry& registry) {
  registry.Register<DontDestroy>("DontDestroy");
  registry.Register<SceneObjectExposer>("SceneObjectExposer");
  registry.Register<PlatformSwitcher>("PlatformSwitcher");
  registry.Register<PositionTracker>("PositionTracker");
  registry.Register<SortingOrderSetter>("SortingOrderSetter");
  registry.Register<StatusForward>("StatusForward");
  registry.Register<Orvo::Tutorial::Deactivator>("Deactivator");
  registry.Register<Invoker>("Invoker");
}

}  // namespace Orvo::Util
