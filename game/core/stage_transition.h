// The board that counts the stage number up on arrival at the stages listed
// in `showOn`: it shows the previous number while the camera flies to it and
// switches to the new one (with "stage_transition") on the way.
#pragma once

#include <string>
#include <vector>

#include "engine/math/curve.h"
#include "engine/reactive/reactive.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "game/core/game_behaviour.h"

namespace engine {
class TextMesh;
}

namespace quorl {

class StageController;
class StageTarget;

class StageTransition : public GameBehaviour {
 public:
  static inline float moveDuration = 0.64f;
  static inline float focusDuration = 0.5f;
  static inline float transitionDuration = 1.78f;  // move + focus + move

  // Authored.
  std::vector<int> showOn;
  engine::AnimationCurve camMoveInCurve;
  engine::AnimationCurve camMoveOutCurve;
  engine::AnimationCurve camMoveCurve;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;

  // The current stage id is in showOn.
  bool IsShowTime() const;
  bool IsShowTime(int stageId) const;
  void Show();
  void Hide();
  // The board shows the previous stage number.
  void ReadyAnimation();
  // The board shows the current stage number, with the sound.
  void PlayAnimation();

  engine::SceneObject* TransitionGroup() const { return transitionGroup.get(); }
  // The number on the board (also on the text mesh when there is one).
  const std::string& Text() const { return shownText; }

  static void Describe(engine::Fields<StageTransition>& f);

 private:
  void ResetText(StageTarget* target);
  // The text mesh on the descendant "StageText".
  void BindText();
  void SetText(std::string text);
  int CurrentStageID() const;

  engine::Ref<StageController> stage;
  engine::Ref<engine::SceneObject> transitionGroup;
  engine::Ref<engine::TextMesh> text;
  std::string shownText;
  engine::Subscription targetChangeDisposable;
};

}  // namespace quorl
