// The paper target of the result screen ("TargetPaper", a UI panel on the
// result panel). Each time the result shows it slides in from the left, the
// sheet tilting to -3 degrees and settling back, with the effect
// "target_paper"; the bullet-hole maker has just put every shot of the stage
// on it, under "UIBulletHolesRoot", so the holes travel with it.
//
// Parts, found at onCreate: the child "RotationGroup" (the part that tilts),
// and at any depth "UIBulletHolesRoot" and "TargetMarkImage" (the printed
// bullseye). The camera frames the target at the mark: its height, taken at
// the paper's first frame with the camera at rest, is GetTargetMarkInitialY().
//
// Layout: the panel spans the screen's width (anchors 0 to 1 in x) with its
// pivot in the middle, so `to` = 0 centres it on every screen. `from` puts its
// right edge 28 pixels beyond the left screen edge: minus the screen width
// and 28 pixels, in the panel's own units (the canvas scales them), taken at
// onCreate and again at each show.
//
// Timeline of Show (game time): 0 to duration (0.7 s) the x from `from` to
// `to` eased by showMoveCurve; 0 to 0.7 s the tilt to -3 degrees eased by
// showMoveRotationCurve; 0.7 to 1.5 s back to 0 eased by
// showStopRotationCurve. An empty curve means the default ease.
#pragma once

#include "engine/math/curve.h"
#include "engine/reactive/reactive.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/target_mark.h"

namespace engine {
class RectTransform;
class SceneObject;
class Transform;
}  // namespace engine

namespace quorl {

class UIFlow;

class TargetPaper : public TargetMark {
 public:
  static constexpr float kEdgeGap = 28;  // pixels beyond the left edge at the start
  static constexpr float kTilt = -3;     // degrees about z
  static constexpr float kTiltDuration = 0.7f;
  static constexpr float kSettleDuration = 0.8f;
  static inline const char* const kShowEffect = "target_paper";

  // Authored.
  engine::AnimationCurve showMoveCurve;
  engine::AnimationCurve showMoveRotationCurve;
  engine::AnimationCurve showStopRotationCurve;
  float from = -1270;
  float to = 0;
  float duration = 0.7f;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void onStart() override;

  void Show();

  // Null until the paper has been created (its first activation).
  engine::SceneObject* GetUIBulletHolesRoot() const { return uiBulletHolesRoot.get(); }
  engine::SceneObject* GetTargetMarkTrans() const { return targetMarkTrans.get(); }
  float GetTargetMarkInitialY() const override { return targetMarkInitialY; }

  static void Describe(engine::Fields<TargetPaper>& f);

 private:
  void FindParts();
  // -(screen width + 28 px) in the panel's anchored units.
  float OffScreenLeft() const;
  // The mark's world point as the main camera sees it now.
  engine::Vector3 MarkWorldPoint() const;

  engine::Ref<UIFlow> uiFlow;
  engine::Ref<engine::RectTransform> thisTrans;
  engine::Ref<engine::SceneObject> rotationGroup;
  engine::Ref<engine::SceneObject> uiBulletHolesRoot;
  engine::Ref<engine::SceneObject> targetMarkTrans;
  float targetMarkInitialY = 0;
  engine::Subscription showDisposable;
};

}  // namespace quorl
