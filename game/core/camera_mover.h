// Pans the camera from the finished stage to the new one when play starts
// after a hit, with a detour over the transition board on board stages; after
// a miss or a failed challenge it only recentres. When the result screen
// shows, it frames the target where the result's target paper shows its
// printed mark: the target's y less the mark's height
// (TargetMark::GetTargetMarkInitialY; without a paper, 0). The camera rests at (0, 0, -10); every camera target
// keeps z = -10.
#pragma once

#include "engine/math/math.h"
#include "engine/reactive/reactive.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "game/core/game_behaviour.h"

namespace engine {
class Camera;
}

namespace quorl {

class StageController;
class StageTransition;
class TargetMark;
class ChallengeBullet;
class UIFlow;

class CameraMover : public GameBehaviour {
 public:
  static constexpr float kPanDuration = 0.7f;
  static constexpr float kRestZ = -10.0f;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void OnPlayStart() override;

  // The pan or the board transition to the current stage.
  void PlayStageTransition();
  // The pan has ended: the stage controller settles and the camera rests.
  void OnTransitionComplete();
  // The result screen is up.
  void OnResultUIShow();

 private:
  engine::Transform* CameraTransform() const;
  void PlainPan();
  void ProgressTransition();

  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<StageController> stage;
  engine::Ref<UIFlow> uiFlow;
  engine::Ref<TargetMark> targetPaper;
  engine::Ref<StageTransition> stageTransition;
  engine::Ref<ChallengeBullet> challengeBullet;
  engine::Subscription resultUIShowDisposable;
};

}  // namespace quorl
