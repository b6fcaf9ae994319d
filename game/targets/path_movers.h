// Path movers: the target follows a path its stage's author drew (a
// TweenPath on the scene object, in its parent's space, so it follows the
// stage group); the code restarts, plays, pauses or rewinds it and adds the
// touches around it.
//
//   Boomerang       thrown every 5 s: the path restarts at scale 1, the
//                   boomerang spins tilted and shrinks to 0 over 4 s
//   Clay            the same from local (12.27, 0.26) at scale 1.2, shrinking
//                   over 3 s
//   FlyingFish      the fish leaps along its path every 4.3 s; the sea sways
//                   from x -10 to 10 and back over 15 s a way
//   Ghost           drifts along its path; a hit blinks it by `blinkCurve`
//   Spring          falls along its path
//   MovableBalloon  wanders along its path (optional) and sways
//   SpiderOnWeb     crawls along its path, breathing by `scaleCurve`
//   MovablePhone    thrown forwards along its path, rests the path's duration
//                   + 2.5 s less the flight, then back; three turns a flight
//   Ant             lifts the butter (0.7 s, then 0.3 s) and walks off along
//                   its path 0.5 s later, wobbling
//   LastLeaf        hangs still; a hit lets it fall along its path, turning
//   Summer          a leaf drifting 3 to -3 and back over 12 s a way with 3 s
//                   rests, a "Wave" shown every 3 s
//
// The first activation after creation only clears `isFirstActive`: no
// subscription, no announcement, no reset. The stage controller deactivates
// every stage at its start and activates the current one, so a stage group
// authored active spends that first activation at load and behaves from the
// controller's activation on. A first activation that comes after the
// controller has started (a group authored inactive) is logged as an error
// naming the stage; the target stays inert until the stage is shown again,
// and a shot there is dropped by the bullet.
//
// A hit pauses the path where the target is (the leaf falls instead); a stop
// pauses it too. A missing path or named child is logged with the stage and
// the target then stays still (MovableBalloon's path is optional).
//
// Each member forecasts where its moving part will be (ExposureForecast)
// from its path's own timeline (engine::Tween::LocalPositionAt) and its
// schedule of restarts, for the autoplay bot; nullopt while the part cannot
// be hit (a shrunken boomerang or clay, a fish under the sea).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "game/targets/target_behaviour.h"
#include "game/targets/timed_exposure_targets.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
class Transform;
class TweenAnimation;
class TweenPath;
}  // namespace engine

namespace Orvo::Tween {
class RotationTweener;
}

namespace quorl {

// What every path mover shares: the first-activation rule and the lookups.
class PathMover : public TargetBehaviour, public ExposureForecast {
 public:
  void onEnable() override;

  // Set at construction; the first onEnable only clears it.
  bool IsFirstActive() const { return isFirstActive; }

 protected:
  // Runs after the base onEnable on every activation but the first.
  virtual void OnActivated() {}
  // The class name, for log lines.
  virtual std::string_view Tag() const = 0;

  // The path on the target's own object, logged when missing and `required`.
  engine::TweenPath* OwnPath(bool required = true) const;
  void LogProblem(std::string_view problem, std::string_view consequence = kTargetStaysStill) const;

  bool isFirstActive = true;
};

// ---- Boomerang and Clay ----

// The throw both share: spin, shrink, restart the path every kThrowSeconds.
class ThrownPathMover : public PathMover {
 public:
  static constexpr float kThrowSeconds = 5.0f;
  static constexpr float kSpinSeconds = 0.2f;
  static constexpr float kTilt = 60.0f;  // degrees about x
  // A shot counts within this radius of the part at full size.
  static constexpr float kReach = 0.6f;
  // Smaller than this it is out of reach for the forecast.
  static constexpr float kSmallestScale = 0.35f;

  // Authored: the shrink's ease.
  engine::AnimationCurve scaleCurve;

  void onCreate() override;
  void OnPlayHit() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  static void Describe(engine::Fields<ThrownPathMover>& f);

 protected:
  void OnReset() override;
  void OnStop() override;
  // Where the reset places the target (the authored position after the base).
  virtual void PlaceAtReset() {}
  virtual float StartScale() const = 0;
  virtual float ShrinkSeconds() const = 0;
  virtual float SpinEndZ() const = 0;

 private:
  engine::Routine Throw();
  void KillSpinAndShrink();

  engine::Ref<engine::TweenPath> pathTween;
  engine::Ref<engine::SceneObject> rotationableTrans;
  engine::Tween scaleTweener;
  engine::RoutineHandle throwCo;
  float throwStartedAt = 0;
};

class Boomerang : public ThrownPathMover {
 public:
  static void Describe(engine::Fields<Boomerang>& f) { f.Base<ThrownPathMover>(); }

 protected:
  std::string_view Tag() const override { return "Boomerang"; }
  float StartScale() const override { return 1.0f; }
  float ShrinkSeconds() const override { return 4.0f; }
  float SpinEndZ() const override { return 360.0f; }
};

class Clay : public ThrownPathMover {
 public:
  static constexpr engine::Vector3 kResetPosition{12.27f, 0.26f, 0};

  static void Describe(engine::Fields<Clay>& f) { f.Base<ThrownPathMover>(); }

 protected:
  std::string_view Tag() const override { return "Clay"; }
  void PlaceAtReset() override;
  float StartScale() const override { return 1.2f; }
  float ShrinkSeconds() const override { return 3.0f; }
  float SpinEndZ() const override { return 359.0f; }
};

// ---- FlyingFish ----

class FlyingFish : public PathMover {
 public:
  static constexpr float kLeapSeconds = 4.3f;
  static constexpr float kSeaFromX = -10.0f, kSeaToX = 10.0f, kSeaSeconds = 15.0f;
  static constexpr float kRaise = 0.3f;
  static constexpr float kReach = 0.5f;

  // Authored: the fish's path, its wing flaps, the sea (whose own position
  // is its surface: the fish counts above it).
  engine::Ref<engine::TweenPath> fishPathTween;
  std::vector<engine::Ref<Orvo::Tween::RotationTweener>> fishWingtween;
  engine::Ref<engine::SceneObject> seaTrans;

  void OnPlayHit() override;
  // The fish raised by 0.3.
  engine::Vector3 GetTargetPos() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  static void Describe(engine::Fields<FlyingFish>& f);

 protected:
  std::string_view Tag() const override { return "FlyingFish"; }
  void OnActivated() override;
  void OnReset() override;

 private:
  engine::Routine Fly();

  engine::RoutineHandle fly;
  float flyStartedAt = 0;
};

// ---- Ghost ----

class Ghost : public PathMover {
 public:
  static constexpr float kBlinkSeconds = 0.2f;
  static constexpr float kShiftX = 0.3f;
  static constexpr float kReach = 0.5f;

  // Authored: the hit's blink, ending at 0 (the ghost then shows again).
  engine::AnimationCurve blinkCurve;

  void onCreate() override;
  void OnPlayHit() override;
  // The ghost sprite moved by 0.3 in x.
  engine::Vector3 GetTargetPos() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  static void Describe(engine::Fields<Ghost>& f);

 protected:
  std::string_view Tag() const override { return "Ghost"; }
  void OnReset() override;
  void OnStop() override;

 private:
  engine::Ref<engine::SpriteRenderer> sprite;
  engine::Ref<engine::TweenPath> pathTween;
};

// ---- Spring, MovableBalloon, SpiderOnWeb ----

// A target that plays its own path and forecasts from it.
class OwnPathMover : public PathMover {
 public:
  static constexpr float kReach = 0.5f;

  void onCreate() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

 protected:
  // Optional paths (a balloon that only sways) are not logged when missing.
  virtual bool PathRequired() const { return true; }
  engine::TweenPath* path() const { return pathTween.get(); }

 private:
  engine::Ref<engine::TweenPath> pathTween;
};

class Spring : public OwnPathMover {
 public:
  void OnPlayHit() override;
  static void Describe(engine::Fields<Spring>& f) { f.Base<TargetBehaviour>(); }

 protected:
  std::string_view Tag() const override { return "Spring"; }
  void OnReset() override;
  void OnStop() override;
};

class MovableBalloon : public OwnPathMover {
 public:
  static constexpr float kSwayZ = -3.0f, kSwaySeconds = 0.5f;

  void onCreate() override;
  void OnPlayHit() override;
  static void Describe(engine::Fields<MovableBalloon>& f) { f.Base<TargetBehaviour>(); }

 protected:
  std::string_view Tag() const override { return "MovableBalloon"; }
  bool PathRequired() const override { return false; }
  void OnReset() override;
  void OnStop() override;

 private:
  void Freeze();

  engine::Ref<engine::SceneObject> spriteTrans;
};

class SpiderOnWeb : public OwnPathMover {
 public:
  static constexpr float kBreathFrom = 1.3f, kBreathTo = 1.26f, kBreathSeconds = 1.0f;

  // Authored: the breathing's ease.
  engine::AnimationCurve scaleCurve;

  void onCreate() override;
  void OnPlayHit() override;
  static void Describe(engine::Fields<SpiderOnWeb>& f);

 protected:
  std::string_view Tag() const override { return "SpiderOnWeb"; }
  void OnReset() override;
  void OnStop() override;

 private:
  void Freeze();

  engine::Ref<engine::SceneObject> spiderTrans;
};

// ---- MovablePhone ----

class MovablePhone : public PathMover {
 public:
  static constexpr float kRestSeconds = 2.5f;
  static constexpr float kTurnDegrees = 1080.0f;
  static constexpr float kReach = 0.5f;

  // Authored.
  SpritePtr on;
  SpritePtr off;

  void onCreate() override;
  void OnPlayHit() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  static void Describe(engine::Fields<MovablePhone>& f);

 protected:
  std::string_view Tag() const override { return "MovablePhone"; }
  void OnReset() override;

 private:
  engine::Routine Throw();
  // The path's local point `t` seconds into the throw routine.
  std::optional<engine::Vector3> LocalAt(float t) const;

  engine::Ref<engine::SpriteRenderer> phoneSprite;
  engine::Ref<engine::SceneObject> rotateTran;
  engine::Ref<engine::TweenPath> pathAnim;
  engine::Ref<engine::SpriteRenderer> screenSprite;
  engine::Ref<engine::TweenAnimation> screenAnim;
  engine::RoutineHandle throwCo;
  bool isForward = true;
  float throwStartedAt = 0;
};

// ---- Ant ----

class Ant : public PathMover {
 public:
  static constexpr engine::Vector3 kResetPosition{-0.13f, 1.667f, 0};
  static constexpr float kButterFromY = 0.033f, kButterToY = 0.19f;
  static constexpr float kLiftDelay = 0.7f, kLiftSeconds = 0.3f, kMoveDelay = 0.5f;
  static constexpr float kReach = 0.45f;

  void onCreate() override;
  void OnPlayHit() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  // The walk began (Move ran) since the last reset.
  bool IsWalking() const { return walking; }

  static void Describe(engine::Fields<Ant>& f) { f.Base<TargetBehaviour>(); }

 protected:
  std::string_view Tag() const override { return "Ant"; }
  void OnReset() override;
  void OnStop() override;

 private:
  void LiftButterUp();
  void OnLiftComplete();
  void Move();
  void Freeze();

  engine::Ref<engine::SceneObject> antTrans;
  engine::Ref<engine::SceneObject> butterTrans;
  engine::Ref<engine::TweenPath> pathTween;
  bool walking = false;
  float resetAt = 0;
};

// ---- LastLeaf ----

class LastLeaf : public PathMover {
 public:
  static constexpr float kReach = 0.5f;

  void onCreate() override;
  void OnPlayHit() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  static void Describe(engine::Fields<LastLeaf>& f) { f.Base<TargetBehaviour>(); }

 protected:
  std::string_view Tag() const override { return "LastLeaf"; }
  void OnReset() override;
  void OnStop() override;

 private:
  engine::Ref<engine::SceneObject> leafShadowGo;
  engine::Ref<engine::TweenPath> pathAnim;
  engine::Ref<engine::TweenAnimation> rotateAnim;
  engine::Ref<engine::SceneObject> balloonTextGo;
};

// ---- Summer ----

class Summer : public PathMover {
 public:
  static constexpr engine::Vector3 kResetPosition{3, 1, 0};
  static constexpr float kRestSeconds = 3.0f, kDriftSeconds = 12.0f;
  static constexpr float kWaveSeconds = 3.0f;
  static constexpr float kReach = 0.5f;

  void onCreate() override;
  void OnPlayHit() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  static void Describe(engine::Fields<Summer>& f) { f.Base<TargetBehaviour>(); }

 protected:
  std::string_view Tag() const override { return "Summer"; }
  void OnReset() override;
  void OnStop() override;

 private:
  void OnMeetLeftSide();
  void OnMeetRightSide();
  engine::Routine MakeWave();
  // Own local x `t` seconds after the reset, on the drift's schedule.
  static float LocalXAt(float t);

  engine::Ref<engine::TweenAnimation> rotateAnim;
  engine::Ref<engine::SceneObject> waveGo;
  engine::RoutineHandle makeWave;
  float resetAt = 0;
};

// The wave of the summer stage: shown by Summer, it swells and fades over
// `showSeconds`, then hides itself.
class SummerWave : public engine::Component {
 public:
  float showSeconds = 2.5f;  // authored; kept under Summer's 3 s

  void onEnable() override;
  void onDisable() override;
  static void Describe(engine::Fields<SummerWave>& f);
};

}  // namespace quorl
