// A supply crate that parachutes onto the play screen at one random try of a
// stage, switched on and tuned by this launch's remote fetch:
// "switchSupplyBox" (on), "supplyBoxShowRandomMin"/"...Max" (the closed range
// of the try, the first try of a stage being 1). Until the fetch has been read
// the box is off, and from then its state is fixed for the launch.
//
// Per stage: OnStageStart draws showTry and puts the box back above the
// screen; each OnPlayStart counts a try, and at showTry the box falls for 4 s
// while it sways for 3.7 s (rotationCurve); when the sway ends it lands: the
// shadow shows and the parachute folds and fades. A tap only logs
// "show Box dialog": the box grants nothing.
//
// The remote values are outside input: a range given as min > max is logged
// and swapped, and a key the store does not declare is logged and keeps the
// box off.
#pragma once

#include "engine/math/curve.h"
#include "engine/reactive/reactive.h"
#include "engine/routine/routine.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/game_behaviour.h"

namespace engine {
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace quorl {

class SupplyBox : public GameBehaviour {
 public:
  static inline const char* switchKey = "switchSupplyBox";
  static inline const char* randomMinKey = "supplyBoxShowRandomMin";
  static inline const char* randomMaxKey = "supplyBoxShowRandomMax";
  static inline float remoteRecheckSeconds = 1.5f;
  static inline float dropSeconds = 4.0f;
  static inline float swaySeconds = 3.7f;
  static inline float landSeconds = 0.3f;
  // The ground and the start, as parts of the screen's height (in canvas units).
  static inline float dropEndHeightRatio = 0.147192f;
  static inline float dropStartAbove = 200.0f;

  // Authored: the sway of the falling box (the ease of a 3 degree turn).
  engine::AnimationCurve rotationCurve;

  void onCreate() override;
  void onStart() override;
  void OnStageStart() override;
  void OnPlayStart() override;

  // Drops the box now.
  void DropBox();
  // Bound to the box.
  void OnClick();

  bool IsAvaliableSupplyBoxFeature() const { return isAvaliableSupplyBoxFeature; }
  int RandomMin() const { return randomMin; }
  int RandomMax() const { return randomMax; }
  int ShowTry() const { return showTry; }
  int CurrentTry() const { return currentTry; }
  float BoxDropStartY() const { return boxDropStartY; }
  float BoxDropEndY() const { return boxDropEndY; }

  static void Describe(engine::Fields<SupplyBox>& f);

 private:
  engine::Routine ReadRemote();
  void TakeRemoteValues();
  void ResetBox();
  void KillDropTweens();
  void Land();
  static int DrawClosed(int min, int max);

  int randomMin = 0;
  int randomMax = 0;
  int currentTry = 0;
  int showTry = 0;
  engine::Ref<engine::RectTransform> boxTrans;
  engine::Ref<engine::SceneObject> boxShadow;
  engine::Ref<engine::SceneObject> parachuteTrans;
  engine::Ref<engine::Image> parachuteImage;
  float boxDropStartY = 0;
  float boxDropEndY = 0;
  bool isAvaliableSupplyBoxFeature = false;
  engine::Subscription clickDisposable;
};

}  // namespace quorl
