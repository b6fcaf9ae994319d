/*
 * Shows and hides one authored content object, with an optional timed hide. The hide handle holds
 * at most one pending routine, and each Show or Hide replaces or stops it before an older timer
 * can act.
 */
#include "lib/ui/loading.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "lib/test/logger.h"
#include "lib/util/util.h"

namespace Orvo::UI {

void Loading::Describe(engine::Fields<Loading>& f) { f("content", &Loading::content); }

bool Loading::HasContent() {
  if (content) return true;
  // Show and hide calls may repeat often, so the flag limits the warning to one per instance.
  if (!reportedNoContent) {
    reportedNoContent = true;
    Test::Logger::Warning(fmt::format("\"{}\" has no content to show; it does nothing", sceneObject()->path()),
                          "[ Loading ]");
  }
  return false;
}

void Loading::Show(float during) {
  if (!HasContent()) return;
  content->SetActive(true);
  if (during != 0) {
    Util::Util::StartRoutineSingleton(*this, hide, HideAfter(during));
  } else {
    Util::Util::StopRoutineSingleton(*this, hide);
  }
}

engine::Routine Loading::HideAfter(float seconds) {
  co_await engine::WaitForSecondsRealtime(seconds);
  // Calls HideContent, not Hide, which would stop the very routine that is running here.
  HideContent();
}

void Loading::Hide() {
  Util::Util::StopRoutineSingleton(*this, hide);
  HideContent();
}

void Loading::HideContent() {
  if (HasContent()) content->SetActive(false);
}

bool Loading::IsShowing() const {
  const engine::SceneObject* c = content.get();
  return c && c->activeSelf();
}

}  // namespace Orvo::UI
