// Swinging and bobbing targets: they stay in their place but never hold
// still, so the player times the shot to the swing.
//
//   Pendulum       two pendulums swing out and back in turn (1.5 s each,
//                  "pendulum" at the end of each); "TargetPendulum" counts
//   RolyPolyToy    rocks between +65 and -65 degrees, 2 s a way
//   PaperPlane     floats (5 s) and drifts (13 s) on looping curves
//   Grape          hops and blinks; a hit cheers it up and stops the hop
//   Balloon        its "Sprite" sways to -3 degrees and back, 0.5 s a way
//   Bubble         bubbles weave sideways and rise again and again
//   Soap           bubbles rise from the impact once the soap is hit
//   RotationPizza  turned by its RotationTweener, stopped by a hit
//
// The reset starts the loops from a fixed pose every time. A hit pauses
// Pendulum's and Bubble's loops and kills the others', leaving the target
// where the bullet met it. Bubble positions are stated in the stage group's
// space, so a stage still sliding in from the side or the board keeps its
// bubbles with it. A missing named child or an empty list is logged with
// the stage, and the target then stays still.
//
// Each moving member forecasts where its counting part will be from its own
// tweens (ExposureForecast), for the autoplay bot, who locks the lines ahead
// of the hit test.
#pragma once

#include <optional>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/render/sprite.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "game/targets/target_behaviour.h"
#include "game/targets/timed_exposure_targets.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace Orvo::Tween {
class RotationTweener;
}

namespace quorl {

// ---- Pendulum ----

class Pendulum : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr float kSwingSeconds = 1.5f;
  static constexpr float kSwingDegrees = 45.0f;
  static constexpr float kReach = 0.5f;

  engine::AnimationCurve curve;  // authored: one swing, out and back

  void onCreate() override;
  void OnPlayHit() override;
  engine::Vector3 GetTargetPos() override;  // 2 left of the target
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  bool IsSwinging() const { return seq.IsPlaying(); }

  static void Describe(engine::Fields<Pendulum>& f);

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  void OnMoveComplete();

  engine::Ref<engine::SceneObject> targetPendulumTrans;  // "TargetPendulum"
  engine::Ref<engine::SceneObject> pendulumTrans;        // "Pendulum"
  engine::Sequence seq;
};

// ---- RolyPolyToy ----

class RolyPolyToy : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr float kTilt = 65.0f;
  static constexpr float kRockSeconds = 2.0f;
  static constexpr float kReach = 0.5f;

  void OnPlayHit() override;
  engine::Vector3 GetTargetPos() override;  // 2.5 above the target
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  static void Describe(engine::Fields<RolyPolyToy>& f) { f.Base<TargetBehaviour>(); }

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  engine::Tween rock;
};

// ---- PaperPlane ----

class PaperPlane : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr engine::Vector3 kPlaneStart{0.31f, 2.95f, 0};
  static constexpr engine::Vector3 kPlaneEnd{2.01f, 2.39f, 0};
  static constexpr float kStartTilt = -3.0f, kEndTilt = 2.0f;
  static constexpr float kBounceY = 0.5f, kBounceSeconds = 5.0f, kDriftSeconds = 13.0f;
  static constexpr float kReach = 0.45f;

  // Authored: looping curves that end where they begin.
  engine::AnimationCurve bounce;
  engine::AnimationCurve fly;

  void onCreate() override;
  void OnPlayHit() override;
  engine::Vector3 GetTargetPos() override;  // the plane moved by (-1, -0.8)
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  static void Describe(engine::Fields<PaperPlane>& f);

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  void Fly();
  void KillTweens();

  engine::Ref<engine::SceneObject> planeTrans;  // "Plane"
  engine::Tween bob, tilt, drift;
};

// ---- Grape ----

class Grape : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr float kBlinkScale = 0.2f, kBlinkSeconds = 2.0f;
  static constexpr float kHopY = 0.3f, kHopSeconds = 2.3f;
  static constexpr float kReach = 0.5f;

  // Authored.
  engine::Ref<engine::SpriteRenderer> face;
  SpritePtr happy;
  SpritePtr sad;
  engine::AnimationCurve eyeFlickering;
  engine::AnimationCurve jump;

  void onCreate() override;
  void OnPlayHit() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  static void Describe(engine::Fields<Grape>& f);

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  void ShowFace(const SpritePtr& sprite);

  engine::Ref<engine::SceneObject> grapeTrans;  // "Grape"
  engine::Ref<engine::SceneObject> eyesTrans;   // "Eyes", anywhere below
  engine::Tween hop;
};

// ---- Balloon ----

class Balloon : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr float kSwayTo = -3.0f, kSwaySeconds = 0.5f;
  static constexpr float kReach = 0.5f;

  void onCreate() override;
  void OnPlayHit() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  static void Describe(engine::Fields<Balloon>& f) { f.Base<TargetBehaviour>(); }

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  engine::Ref<engine::SceneObject> spriteTrans;  // "Sprite", pivoted at the string's end
  engine::Quaternion startRotation;              // its local rotation at onCreate
  float startAngle = 0;                          // its world z angle then
  engine::Tween swing;
};

// ---- Bubble ----

class Bubble : public TargetBehaviour, public ExposureForecast {
 public:
  struct BubbleVariation {
    engine::Ref<engine::SceneObject> trans;
    engine::Vector3 initPos{};  // start, in the stage group's space
    engine::Vector2 moveTo{};   // x to weave towards, y to rise to, same space
    float weaveDuration = 1;    // seconds of one sideways move
    float moveDuration = 1;     // seconds of the rise

    // Back to initPos, then weave and rise; an absent loop type plays once.
    // `group`: the stage group the positions are stated in (null: world).
    void Reset(const engine::Transform* group, std::optional<engine::LoopType> xType,
               std::optional<engine::LoopType> yType);
    // Pauses both moves.
    void Stop();
    // The bubble's position in its parent's space `secondsAhead` from now.
    std::optional<engine::Vector3> LocalAt(float secondsAhead) const;

    static void Describe(engine::Fields<BubbleVariation>& f);

    engine::Tween weave, rise;
    engine::Vector3 localFrom{}, localTo{};  // the moves in the parent's space
    bool weaveYoyo = false;
  };

  static constexpr float kReach = 0.45f;

  std::vector<BubbleVariation> bubbleVariations;  // authored

  void onCreate() override;
  void OnPlayHit() override;
  // The bubble that counts (the one on the hit layer).
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  static void Describe(engine::Fields<Bubble>& f);

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  int countingBubble = -1;
};

// The stage group a target's positions are stated in: its parent.
const engine::Transform* StageGroupOf(const TargetBehaviour& target);

// ---- Soap ----

class Soap : public TargetBehaviour {
 public:
  static constexpr float kMinRise = 2, kMaxRise = 9;
  static constexpr float kMinWeave = 1.5f, kMaxWeave = 3;
  static constexpr float kMinToX = -2, kMaxToX = 3;
  static constexpr float kMinToY = 13, kMaxToY = 15;

  void onCreate() override;
  void OnPlayHit() override;

  const std::vector<Bubble::BubbleVariation>& Bubbles() const { return bubbleVariations; }

  static void Describe(engine::Fields<Soap>& f) { f.Base<TargetBehaviour>(); }

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  void HideBubbles();
  void MakeBubblesToAim();

  std::vector<Bubble::BubbleVariation> bubbleVariations;  // every sprite below the soap
};

// ---- RotationPizza ----

class RotationPizza : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr float kReach = 0.4f;

  void onCreate() override;
  void OnPlayHit() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  static void Describe(engine::Fields<RotationPizza>& f) { f.Base<TargetBehaviour>(); }

 protected:
  void OnReset() override;

 private:
  engine::Ref<Orvo::Tween::RotationTweener> tweener;
};

}  // namespace quorl
