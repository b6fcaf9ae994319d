/*
 * Implements small behaviours that act from their lifecycle callbacks on authored fields. The
 * Describe functions bind those fields to their authored names, and the callbacks then read them.
 * Missing references do not stop a frame: they are skipped, or logged and left alone. The
 * components share no state with each other.
 */
#include "lib/scene/scene_utilities.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/render/renderer_component.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/services/sdk_services.h"
#include "lib/test/logger.h"

namespace Orvo::Util {

void DontDestroy::onCreate() {
  engine::Engine& e = engine::Engine::Current();
  // Already in the surviving scene, so there is nothing to move.
  if (scene() == e.persistentScene()) return;
  // Moved at the next frame's start, not while the scene's build walks its roots.
  e.Post([self = engine::Ref<DontDestroy>(this)] {
    // The component may be destroyed before the posted call runs; the Ref is then empty and the
    // move is dropped.
    if (self) engine::Scene::DontDestroyOnLoad(self->sceneObject());
  });
}

void SceneObjectExposer::SetActiveTrue() { sceneObject()->SetActive(true); }
void SceneObjectExposer::SetActiveFalse() { sceneObject()->SetActive(false); }

void PlatformSwitcher::Describe(engine::Fields<PlatformSwitcher>& f) {
  f("android", &PlatformSwitcher::android);
  f("ios", &PlatformSwitcher::ios);
  f("editor", &PlatformSwitcher::editor);
}

bool PlatformSwitcher::AllAuthoredInactive() const {
  const struct {
    const char* name;
    const std::vector<engine::Ref<engine::SceneObject>>& list;
  } lists[] = {{"android", android}, {"ios", ios}, {"editor", editor}};
  // The array order decides which list is named when several hold an active object. Empty
  // references are passed over.
  for (const auto& [name, list] : lists)
    for (const auto& o : list)
      if (o && o->activeSelf()) {
        Orvo::Test::Logger::Error(fmt::format("{} object must be deactivate on awake", name), "[ PlatformSwitcher ]");
        return false;
      }
  return true;
}

void PlatformSwitcher::onCreate() {
  // Checked before anything is activated, so a failed check leaves the objects as they were
  // authored.
  if (!AllAuthoredInactive()) return;
  // The desktop build plays the Android game (as every platform text does).
  const bool iPhone = engine::RunsIPhoneGame(engine::Engine::Current());
  for (const auto& o : iPhone ? ios : android)
    if (o) o->SetActive(true);
}

void PositionTracker::Describe(engine::Fields<PositionTracker>& f) {
  f("target", &PositionTracker::target);
  f("relation", &PositionTracker::relation);
  f("thisTrans", &PositionTracker::thisTrans);
}

void PositionTracker::onLateFrame() {
  if (!target) {
    // The flag is never reset, so a target that is set and lost again after the first warning
    // gives no second line.
    if (!missingTargetLogged)
      Orvo::Test::Logger::Warning(fmt::format("\"{}\" has no target to follow", sceneObject()->path()),
                                  "[ PositionTracker ]");
    missingTargetLogged = true;
    return;
  }
  const engine::Vector3 at = target->transform().position();
  engine::SceneObject* follower = thisTrans ? thisTrans.get() : sceneObject();
  // Rebuilt from the target's position each frame, so the offset does not add up and any other
  // move of the follower is overwritten.
  follower->transform().SetPosition({at.x + relation.x, at.y + relation.y, at.z});
}

void SortingOrderSetter::Describe(engine::Fields<SortingOrderSetter>& f) {
  f("sortingOrder", &SortingOrderSetter::sortingOrder);
}

void SortingOrderSetter::onStart() {
  auto* renderer = GetComponent<engine::RendererComponent>();
  if (!renderer) {
    Orvo::Test::Logger::Warning(fmt::format("\"{}\" has no renderer to order", sceneObject()->path()),
                                "[ SortingOrderSetter ]");
    return;
  }
  renderer->SetSortingOrder(sortingOrder);
}

}  // namespace Orvo::Util
