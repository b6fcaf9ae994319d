// The first-launch hint. While "didTutorial" differs from `done` the
// tutorial picture shows instead of the tap-to-start prompt; dismissing it
// (a Button on the picture) stores `done` and brings the prompt back 0.1 s
// of real time later, also while the game is paused. Raising `done` shows the
// tutorial once more to players who saw an older one.
#pragma once

#include <string>

#include "engine/reactive/reactive.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
}

namespace quorl {

class Tutorial : public engine::Component {
 public:
  static inline const std::string prefDidTutorial = "didTutorial";
  static constexpr float kPromptDelay = 0.1f;

  // Authored.
  engine::Ref<engine::SceneObject> tapToShootGo;
  engine::Ref<engine::SceneObject> tutorialContentGo;
  int done = 1;

  void onCreate() override;
  void HideTutorial();

  static void Describe(engine::Fields<Tutorial>& f);

 private:
  engine::Routine ShowPromptLater();

  engine::RoutineHandle showPrompt;
  engine::Subscription clickDisposable;
};

}  // namespace quorl
