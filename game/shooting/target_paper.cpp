/*
 * Slides the paper target in from beyond the left screen edge when the result shows, tilting its
 * sheet on the way. Creation finds the parts and subscribes Show to the UIFlow, so injection has
 * to come first; without a UIFlow nothing here starts the slide. The first frame separately
 * records how high the printed mark stands above the camera. Show rebuilds the whole animation
 * each time and stops what the last one left running.
 */
#include "game/shooting/target_paper.h"

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "game/core/authored_ease.h"
#include "game/results/ui_flow.h"
#include "game/shooting/feedback.h"

namespace quorl {

void TargetPaper::Describe(engine::Fields<TargetPaper>& f) {
  f("showMoveCurve", &TargetPaper::showMoveCurve);
  f("showMoveRotationCurve", &TargetPaper::showMoveRotationCurve);
  f("showStopRotationCurve", &TargetPaper::showStopRotationCurve);
  f("from", &TargetPaper::from);
  f("to", &TargetPaper::to);
  f("duration", &TargetPaper::duration);
}

void TargetPaper::OnInject(engine::Injector& injector) { uiFlow = injector.Resolve<UIFlow>(); }

// A part already found is kept, so the second call, in Show, searches only for what is still
// missing.
void TargetPaper::FindParts() {
  engine::SceneObject* self = sceneObject();
  if (!thisTrans) thisTrans = GetComponent<engine::RectTransform>();
  if (!rotationGroup) rotationGroup = self->Find("RotationGroup");
  if (!uiBulletHolesRoot) uiBulletHolesRoot = self->FindDeep("UIBulletHolesRoot");
  if (!targetMarkTrans) targetMarkTrans = self->FindDeep("TargetMarkImage");
}

void TargetPaper::onCreate() {
  FindParts();
  for (const auto& [part, found] : {std::pair{"a RectTransform", static_cast<bool>(thisTrans)},
                                    std::pair{"\"RotationGroup\"", static_cast<bool>(rotationGroup)},
                                    std::pair{"\"UIBulletHolesRoot\"", static_cast<bool>(uiBulletHolesRoot)},
                                    std::pair{"\"TargetMarkImage\"", static_cast<bool>(targetMarkTrans)}})
    if (!found) engine::Log::Warningf("[ TargetPaper ] \"{}\" has no {}", sceneObject()->path(), part);
  // Replaces the authored `from`, which cannot know the real screen width.
  from = OffScreenLeft();
  if (uiFlow) showDisposable = uiFlow->resultUIShowAsObservable().Subscribe([this] { Show(); });
}

void TargetPaper::onStart() {
  // Relative to the camera, so a camera already on its way counts as at rest.
  const engine::Camera* cam = engine::Camera::main();
  // Without a camera or a mark the recorded height stays 0.
  if (!cam || !targetMarkTrans) return;
  targetMarkInitialY = MarkWorldPoint().y - cam->position().y;
}

engine::Vector3 TargetPaper::MarkWorldPoint() const {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam || !targetMarkTrans) return {};
  return cam->ScreenToWorldPoint(targetMarkTrans->transform().position());
}

// With a 1080-pixel-wide screen and a parent scale of 2 this gives -(1080 + 28) / 2 = -554 units.
// A scale of zero or less counts as 1, which avoids a division by zero.
float TargetPaper::OffScreenLeft() const {
  const engine::Transform* parent = transform().parent();
  // Screen pixels per anchored unit: the canvas's scale down to the parent.
  const float pixelsPerUnit = parent ? parent->lossyScale().x : 1.0f;
  const float pixels = static_cast<float>(engine::Screen::width()) + kEdgeGap;
  return -pixels / (pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f);
}

void TargetPaper::Show() {
  FindParts();
  engine::RectTransform* rect = thisTrans.get();
  if (!rect) return;
  from = OffScreenLeft();
  // The last show's sequence has this panel as its target, so it ends here; left running, it would
  // overwrite the start position set below.
  engine::tween::Kill(rect);
  engine::Vector2 start = rect->anchoredPosition();
  start.x = from;
  rect->SetAnchoredPosition(start);

  engine::Sequence seq = engine::tween::NewSequence();
  seq.Append(Eased(engine::tween::AnchorPosX(*rect, to, duration), showMoveCurve));
  if (engine::SceneObject* group = rotationGroup.get()) {
    engine::Transform& turn = group->transform();
    engine::tween::Kill(&turn);
    turn.SetLocalRotation(engine::Quaternion::identity());
    seq.Join(Eased(engine::tween::LocalRotateZ(turn, kTilt, kTiltDuration), showMoveRotationCurve));
    // Placed at kTiltDuration, not at the end of the slide, so another `duration` does not move
    // it.
    seq.Insert(kTiltDuration, Eased(engine::tween::LocalRotateZ(turn, 0, kSettleDuration), showStopRotationCurve));
  }
  // Killing the panel's tweens stops the whole show.
  seq.SetTarget(static_cast<const void*>(rect));
  feedback::PlayEffect(kShowEffect);
}

}  // namespace quorl
