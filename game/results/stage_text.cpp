/*
 * Writes the stage number into a label whenever the stage controller announces another target. The
 * target itself is ignored: the number is read from the saver at that moment. There is no refresh
 * at start, so the label keeps its authored text until the first change.
 */
#include "game/results/stage_text.h"

#include <string>

#include "engine/inject/injector.h"
#include "engine/ui/text.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_saver.h"
#include "game/results/translated.h"

namespace quorl {

void StageText::Describe(engine::Fields<StageText>& f) {
  f("text", &StageText::text);
  f("wordIndex", &StageText::wordIndex);
}

void StageText::OnInject(engine::Injector& injector) {
  GameBehaviour::OnInject(injector);
  stage = injector.Resolve<StageController>();
}

void StageText::onCreate() {
  GameBehaviour::onCreate();
  if (!text) text = GetComponent<engine::Text>();
  if (stage) targetChangeDisposable = stage->targetChangeAsObservable().Subscribe([this](StageTarget*) { Refresh(); });
}

void StageText::Refresh() {
  engine::Text* label = text.get();
  if (!label || !stageSaver) return;
  // With wordIndex at -1 and a saved id of 2 the label reads "STAGE 2".
  label->SetText(TranslatedOr(wordIndex, "STAGE") + " " + std::to_string(stageSaver->SavedCurrentStageID()));
}

}  // namespace quorl
