/*
 * Keeps a label in step with the stage controller's target. The controller must be injected before
 * onCreate subscribes to target changes, and both that subscription and onStart write through
 * Refresh.
 */
#include "game/results/result_text.h"

#include <fmt/format.h>

#include <string>

#include "engine/inject/injector.h"
#include "engine/ui/text.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_target.h"
#include "game/results/translated.h"

namespace quorl {

void ResultText::Describe(engine::Fields<ResultText>& f) { f("text", &ResultText::text); }

namespace {
// ASCII letters only: other UTF-8 bytes pass through untouched.
std::string Upper(std::string s) {
  // For example 'c' (99) becomes 99 - 97 + 65 = 67, 'C'; blanks and digits stay.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
}  // namespace

void ResultText::OnInject(engine::Injector& injector) { stage = injector.Resolve<StageController>(); }

void ResultText::onCreate() {
  if (!text) text = GetComponent<engine::Text>();
  if (stage)
    targetChangeDisposable =
        stage->targetChangeAsObservable().Subscribe([this](StageTarget* target) { Refresh(target); });
}

// Reads the current target once, since a change made before onCreate subscribed would have been
// missed.
void ResultText::onStart() { Refresh(stage ? stage->Target() : nullptr); }

void ResultText::Refresh(StageTarget* target) {
  engine::Text* label = text.get();
  if (!target || !label) return;
  const TargetInfo info = target->Info();
  // Only the fallback is put in upper case; a word from the table is used as it stands.
  label->SetText(fmt::format("{} {}m", TranslatedOr(info.wordIndex, Upper(info.name)), info.mDistance));
}

}  // namespace quorl
