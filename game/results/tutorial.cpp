#include "game/results/tutorial.h"

#include "engine/prefs/prefs.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "lib/util/util.h"

namespace quorl {

namespace {
void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
  if (engine::SceneObject* obj = o.get()) obj->SetActive(active);
}
}  // namespace

void Tutorial::Describe(engine::Fields<Tutorial>& f) {
  f("tapToShootGo", &Tutorial::tapToShootGo)("tutorialContentGo", &Tutorial::tutorialContentGo)("done",
                                                                                                &Tutorial::done);
}

void Tutorial::onCreate() {
  const bool show = engine::Prefs::GetInt(prefDidTutorial, 0) != done;
  SetActive(tutorialContentGo, show);
  SetActive(tapToShootGo, !show);
  if (engine::SceneObject* content = tutorialContentGo.get())
    if (engine::Button* button = content->GetComponent<engine::Button>())
      clickDisposable = button->AddListener([this] { HideTutorial(); });
}

void Tutorial::HideTutorial() {
  engine::Prefs::SetInt(prefDidTutorial, done);
  SetActive(tutorialContentGo, false);
  // A tutorial whose own object is off cannot wait; the prompt comes at once.
  if (!isActiveAndEnabled()) {
    SetActive(tapToShootGo, true);
    return;
  }
  Orvo::Util::Util::StartRoutineSingleton(*this, showPrompt, ShowPromptLater());
}

engine::Routine Tutorial::ShowPromptLater() {
  co_await engine::WaitForSecondsRealtime(kPromptDelay);
  SetActive(tapToShootGo, true);
}

}  // namespace quorl
