/*
 * Chooses once, in onCreate, between the tutorial picture and the tap prompt by comparing a stored
 * number with `done`. A click leads to HideTutorial, which stores the number, hides the picture
 * and lets a routine show the prompt.
 */
#include "game/results/tutorial.h"

#include "engine/prefs/prefs.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "lib/util/util.h"

namespace quorl {

using Orvo::Util::Util;

void Tutorial::Describe(engine::Fields<Tutorial>& f) {
  f("tapToShootGo", &Tutorial::tapToShootGo)("tutorialContentGo", &Tutorial::tutorialContentGo)("done",
                                                                                                &Tutorial::done);
}

void Tutorial::onCreate() {
  // A missing entry reads as 0, so with `done` at 1 the picture shows. A stored 1 hides it until
  // `done` becomes 2.
  const bool show = engine::Prefs::GetInt(prefDidTutorial, 0) != done;
  Util::SetActive(tutorialContentGo, show);
  Util::SetActive(tapToShootGo, !show);
  if (engine::SceneObject* content = tutorialContentGo.get())
    if (engine::Button* button = content->GetComponent<engine::Button>())
      clickDisposable = button->AddListener([this] { HideTutorial(); });
}

void Tutorial::HideTutorial() {
  // Stored on dismissal, not on display, so a picture that was never dismissed shows again at the
  // next launch.
  engine::Prefs::SetInt(prefDidTutorial, done);
  Util::SetActive(tutorialContentGo, false);
  // A tutorial whose own object is off cannot wait; the prompt comes at once.
  if (!isActiveAndEnabled()) {
    Util::SetActive(tapToShootGo, true);
    return;
  }
  Orvo::Util::Util::StartRoutineSingleton(*this, showPrompt, ShowPromptLater());
}

engine::Routine Tutorial::ShowPromptLater() {
  co_await engine::WaitForSecondsRealtime(kPromptDelay);
  Util::SetActive(tapToShootGo, true);
}

}  // namespace quorl
