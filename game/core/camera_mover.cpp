/*
 * Moves the camera with tweens in answer to play starts and the result screen. After a success a
 * play start runs either a plain pan to the new stage or a sequence by way of the transition
 * board, and both end in OnTransitionComplete, which completes the stage's preparation and puts
 * the camera back at rest. Otherwise a play start only recentres the view.
 */
#include "game/core/camera_mover.h"

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/challenge/challenge_bullet.h"
#include "game/core/authored_ease.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_saver.h"
#include "game/core/stage_transition.h"
#include "game/core/target_mark.h"
#include "game/results/ui_flow.h"

namespace quorl {

void CameraMover::OnInject(engine::Injector& injector) {
  GameBehaviour::OnInject(injector);
  stage = injector.Resolve<StageController>();
  stageTransition = injector.Resolve<StageTransition>();
  challengeBullet = injector.Resolve<ChallengeBullet>();
  uiFlow = injector.Resolve<UIFlow>();
  targetPaper = injector.Resolve<TargetMark>();
}

void CameraMover::onCreate() {
  mainCamera = engine::Camera::main();
  // Without a main camera, one on this same object is used. If that is missing too,
  // CameraTransform() returns null and the moves are skipped.
  if (!mainCamera) mainCamera = GetComponent<engine::Camera>();
  if (!mainCamera) engine::Log::Warning("[ CameraMover ] no camera: the view stays where it is");
  if (uiFlow)
    resultUIShowDisposable =
        uiFlow->resultUIShowAsObservable().Delay(0.1f).Subscribe([this](const auto&...) { OnResultUIShow(); });
}

engine::Transform* CameraMover::CameraTransform() const { return mainCamera ? &mainCamera->transform() : nullptr; }

void CameraMover::OnPlayStart() {
  if (challengeBullet && challengeBullet->IsSuccess()) {
    PlayStageTransition();
    return;
  }
  if (engine::Transform* cam = CameraTransform()) engine::tween::Move(*cam, {0, 0, kRestZ}, kPanDuration);
}

void CameraMover::PlayStageTransition() {
  // Only an arrival through PrepareNext detours over the board; a retry or a
  // coming-soon on a board stage recentres like any other.
  const bool board = stageTransition && stageTransition->IsShowTime() && stage && stage->IsArrivalByNext();
  if (board) {
    ProgressTransition();
  } else {
    PlainPan();
  }
}

void CameraMover::PlainPan() {
  engine::Transform* cam = CameraTransform();
  if (!cam || !stage || !stageSaver) return;
  // A stage without an element is panned to at x = 0, so the pan still runs and completes.
  engine::SceneObject* element = stage->StageElement(stageSaver->SavedCurrentStageID());
  const float x = element ? element->transform().position().x : 0.0f;
  // Stops a move still running on the camera, so that two tweens do not both set its position.
  engine::tween::Kill(cam);
  engine::tween::Move(*cam, {x, 0, kRestZ}, kPanDuration).OnComplete([this] { OnTransitionComplete(); });
}

void CameraMover::ProgressTransition() {
  engine::Transform* cam = CameraTransform();
  if (!cam || !stage || !stageSaver) return;
  engine::SceneObject* element = stage->StageElement(stageSaver->SavedCurrentStageID());
  if (!element) {
    // The plain pan copes with a missing element and still reaches OnTransitionComplete.
    PlainPan();
    return;
  }
  engine::tween::Kill(cam);
  engine::Transform& stageTransform = element->transform();
  stageTransition->ReadyAnimation();

  const engine::Vector3 board = stageTransition->transform().position();
  const engine::Vector3 arrival = stageTransform.position();
  const float move = StageTransition::moveDuration;
  const float focus = StageTransition::focusDuration;

  // With move m and focus f, the camera reaches the board at m, stays until m + f and arrives at
  // the stage at 2m + f.
  engine::Sequence seq = engine::tween::NewSequence();
  seq.Append(Eased(engine::tween::Move(*cam, {board.x, board.y, kRestZ}, move), stageTransition->camMoveInCurve));
  seq.AppendInterval(focus);
  seq.Append(Eased(engine::tween::Move(*cam, {arrival.x, arrival.y, kRestZ}, move), stageTransition->camMoveOutCurve));
  // Placed at 0.51 s from the start of the sequence, whatever the lengths of the appended parts.
  seq.InsertCallback(0.51f, [this] {
    if (stageTransition) stageTransition->PlayAnimation();
  });
  // Takes effect at once and not when the scale tween begins, so the stage stands at quarter size
  // through the detour and grows to full size during the last move.
  stageTransform.SetLocalScale({0.25f, 0.25f, 0.25f});
  seq.Insert(move + focus, Eased(engine::tween::Scale(stageTransform, 1.0f, move), stageTransition->camMoveOutCurve));
  seq.OnComplete([this] { OnTransitionComplete(); });
  // Stopping the camera's tweens stops the whole transition.
  seq.SetTarget(static_cast<const void*>(cam));
}

// The stage is completed and the camera reset in one call, so no frame falls between them. After a
// pan to x = 12, the camera jumps from 12 back to 0 here.
void CameraMover::OnTransitionComplete() {
  if (stage) stage->CompletePrepare();
  if (engine::Transform* cam = CameraTransform()) cam->SetPosition({0, 0, kRestZ});
}

void CameraMover::OnResultUIShow() {
  engine::Transform* cam = CameraTransform();
  StageTarget* target = stage ? stage->Target() : nullptr;
  if (!cam || !target) return;
  const engine::Vector3 p = target->GetTargetPos();
  const float markY = targetPaper ? targetPaper->GetTargetMarkInitialY() : 0.0f;
  // With the target at y = 3 and a mark height of 1, the camera goes to y = 2, which shows the
  // target 1 above the centre of the view.
  engine::tween::Move(*cam, {p.x, p.y - markY, kRestZ}, kPanDuration);
}

}  // namespace quorl
