// Timed-exposure targets: the thing to hit is exposed only part of the time,
// on a clock the target starts at its reset (its stage becoming current).
//
//   TargetPanel      panels stand up and lie down in turn; a panel's collider
//                    turns on when its stand completes, off when its lay does
//   TrafficLight     lamps "RedGlow", "YellowGlow", "GreenGlow" light in
//                    `sequence`, `lightChangeInterval` seconds each
//   FlashTarget      one of `flashGroups` is shown at a time, `interval` each
//   FlickeringPhone  on and raised for 5 s, off and lowered for 5 s; its
//                    collider switches when each raise or lowering starts
//   MoleGame + Mole  a mole pops out of a random hole for 3 s, then sinks;
//                    a helmeted one cannot be hit
//   Faucet           a "WaterDrop" trembles, or falls with `tensionProb` %
//   Spider           lowers from y 8 to -1.2 over 4 s, waits 4 s, climbs
//                    back, waits 4 s
//   Paul             eight lookalikes trade places every 9 s; which one
//                    counts is the scene's choice (the one with a collider)
//   CircusRing       counts only when the aim lies inside every ring at once
//
// A hit stops the clock and freezes the scene as it was; a miss changes
// nothing; deactivation ends the clock. Authored lists outside their limits
// (no panels, too few `standSec` entries, an empty `sequence` or
// `flashGroups`, a hole without a cover, `pauls` not eight) are logged with
// the stage, and the target then stays still.
//
// Each member also forecasts its own clock (ExposureForecast): where a shot
// arriving some seconds from now would count, for a player - or the
// autoplay bot - who must fire ahead of the hit test.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/targets/target_behaviour.h"

namespace engine {
class Collider2D;
class CircleCollider2D;
class PolygonCollider2D;
class SceneObject;
class SpriteRenderer;
class TweenAnimation;
}  // namespace engine

namespace Orvo::Tween {
class PositionTween;
}

namespace quorl {

// A target's own prediction of its exposure.
class ExposureForecast {
 public:
  struct Exposure {
    engine::Vector2 point;  // world point to aim at
    float radius = 0;       // how far from it a shot still counts
  };
  virtual ~ExposureForecast() = default;
  // Where a bullet arriving `secondsAhead` (game time) from now would count;
  // nullopt when nothing will be exposed then, or it cannot be foreseen (a
  // hole not yet picked, a shuffle not yet made).
  virtual std::optional<Exposure> ExposureAt(float secondsAhead) const = 0;
};

// ---- TargetPanel ----

class TargetPanel : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr float kTweenSeconds = 0.6f;  // one stand or lay
  static constexpr float kLyingAngle = 88.0f;   // degrees about x

  // Authored.
  std::vector<float> standSec;
  engine::AnimationCurve upAnimationCurve;
  engine::AnimationCurve downAnimationCurve;

  void onCreate() override;
  void OnPlayHit() override;
  engine::Vector3 GetTargetPos() override;
  // Against the centre of the standing panel the aim is nearest.
  Grade CalculateGrade() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  int PanelCount() const { return static_cast<int>(polygonCollider.size()); }
  // Collider i is there and enabled.
  bool IsExposed(int panel) const;

  static void Describe(engine::Fields<TargetPanel>& f);

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  engine::Routine StandAndLay();
  void Stand(int panel);
  void Lay(int panel);
  void SetColliderEnabled(size_t panel, bool enabled);
  void KillPanelTweens();
  bool CanCycle() const;
  // Panel i's collider centre when it stands upright.
  engine::Vector2 StandingCentre(int panel) const;

  std::vector<engine::Ref<engine::PolygonCollider2D>> polygonCollider;
  std::vector<engine::Ref<engine::SceneObject>> targetTrans;
  std::vector<engine::Ref<engine::SceneObject>> targetSpriteTrans;
  std::vector<bool> laying;  // panel i's lay tween runs
  engine::RoutineHandle standAndLay;
  // The clock, for the forecast: the panel standing up last and when.
  int standingPanel = -1;
  float standSince = 0;
};

// ---- TrafficLight ----

class TrafficLight : public TargetBehaviour, public ExposureForecast {
 public:
  enum class TrafficLightType : int32_t { red = 0, yellow = 1, green = 2 };

  // Authored.
  std::vector<TrafficLightType> sequence;
  float lightChangeInterval = 1;

  void onCreate() override;
  void OnPlayHit() override;
  Grade CalculateGrade() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  // The lamp lit now; nullopt when none is.
  std::optional<TrafficLightType> Lit() const;

  static void Describe(engine::Fields<TrafficLight>& f);

 protected:
  void OnReset() override;

 private:
  struct Lamp {
    engine::Ref<engine::SpriteRenderer> glow;
    engine::Ref<engine::CircleCollider2D> collider;
  };
  engine::Routine PlaySequence();
  void SwitchAllOff();
  // A value other than red, yellow or green lights nothing.
  void SwitchOn(TrafficLightType type);
  const Lamp* LampOf(TrafficLightType type) const;

  Lamp red, yellow, green;
  engine::RoutineHandle playSequence;
  int litEntry = -1;  // index into sequence
  float litSince = 0;
};

// ---- FlashTarget ----

class FlashTarget : public TargetBehaviour, public ExposureForecast {
 public:
  // Authored.
  float interval = 1;
  std::vector<engine::Ref<engine::SceneObject>> flashGroups;

  void OnPlayHit() override;
  Grade CalculateGrade() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  // The index of the group shown now, or -1.
  int Shown() const { return shownGroup; }

  static void Describe(engine::Fields<FlashTarget>& f);

 protected:
  void OnReset() override;

 private:
  engine::Routine Flash();

  engine::RoutineHandle flash;
  int shownGroup = -1;
  float shownSince = 0;
};

// ---- FlickeringPhone ----

class FlickeringPhone : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr float takeInLocalYPos = -4.899f;
  static constexpr float takeOutLocalYPos = -4.267f;
  static constexpr float kPeriodSeconds = 5.0f;
  static constexpr float kMoveSeconds = 0.6f;

  // Authored.
  SpritePtr on;
  SpritePtr off;

  void onCreate() override;
  void OnPlayHit() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  bool IsOn() const { return isOn; }

  static void Describe(engine::Fields<FlickeringPhone>& f);

 protected:
  void OnReset() override;

 private:
  engine::Routine TurnOffPeriodly();
  void Apply(bool switchOn);

  engine::Ref<engine::SpriteRenderer> phoneSprite;
  engine::Ref<engine::SpriteRenderer> screenSprite;
  engine::Ref<engine::TweenAnimation> screenAnim;
  engine::Ref<engine::PolygonCollider2D> phoneCollider;
  engine::RoutineHandle turnOffPeriodly;
  bool isOn = false;
  float appliedSince = 0;
};

// ---- MoleGame and Mole ----

// The mole itself, driven by MoleGame. Its y scale is how far it is out of
// its hole; at 0 its hit box has no area and cannot be hit.
class Mole : public engine::Component {
 public:
  static constexpr float kShowSeconds = 0.4f;
  static constexpr float kHideSeconds = 0.25f;

  // Authored.
  SpritePtr normalSprite;
  SpritePtr ouchSprite;
  engine::AnimationCurve showCurve;

  void onCreate() override;
  // Normal face, no helmet, hit box on, no tweens, y scale 0.
  void Reset();
  void Show(engine::Vector3 localPos);
  // The helmet makes it unhittable: the hit box is off for this appearance.
  void ShowWithHelmet(engine::Vector3 localPos);
  void Hide();
  // The hit face; it freezes where it is. Show does not undo it, Reset does.
  void Ouch();

  bool HasHelmet() const;
  engine::PolygonCollider2D* HitBox() const { return hitBox.get(); }

  static void Describe(engine::Fields<Mole>& f);

 private:
  void PopUp();

  engine::Ref<engine::SpriteRenderer> expression;
  engine::Ref<engine::SceneObject> helmet;
  engine::Ref<engine::PolygonCollider2D> hitBox;
};

class MoleGame : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr float kUpSeconds = 3.0f;
  static constexpr float kDownSeconds = 1.0f;
  static constexpr int kHelmetPercent = 35;

  // Authored.
  std::vector<engine::Ref<engine::SceneObject>> holes;
  engine::Ref<Mole> mole;
  bool wearHelmet = false;

  void onCreate() override;
  void OnPlayHit() override;
  engine::Vector3 GetTargetPos() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  // The hole the mole is in now, or -1.
  int CurrentHole() const { return currentHole; }

  static void Describe(engine::Fields<MoleGame>& f);

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  engine::Routine Spawn();
  void ShowCover(int hole);

  std::vector<engine::Ref<engine::SceneObject>> holeCovers;
  engine::RoutineHandle spawn;
  int currentHole = -1;
  bool helmeted = false;
  float shownSince = 0;
};

// ---- Faucet ----

class Faucet : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr float kRestLocalY = -0.29f;
  static constexpr float kFallenLocalY = -18.0f;
  static constexpr float kFallSeconds = 15.5f;
  static constexpr float kDropCycleSeconds = 16.5f;
  static constexpr float kTensionSeconds = 0.7f;

  float tensionProb = 0;  // authored, percent

  void onCreate() override;
  void OnPlayHit() override;
  engine::Vector3 GetTargetPos() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  bool IsDropping() const { return dropping; }

  static void Describe(engine::Fields<Faucet>& f);

 protected:
  void OnReset() override;

 private:
  // Each cycle trembles the drop for 0.7 s or, with `tensionProb` percent,
  // lets it fall for 15.5 s and waits 16.5 s in all.
  engine::Routine TensionAndDrop();
  void StartTension();
  void StartDrop();
  void StopAll();

  engine::Ref<engine::SceneObject> waterDropTrans;
  engine::RoutineHandle tensionAndDrop;
  bool dropping = false;
  float dropSince = 0;
};

// ---- Spider ----

class Spider : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr float kOutOfViewLocalY = 8.0f;
  static constexpr float kInViewLocalY = -1.2f;
  static constexpr float kMoveSeconds = 4.0f;
  static constexpr float kWaitSeconds = 4.0f;

  engine::AnimationCurve scaleCurve;  // authored

  void OnPlayHit() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  static void Describe(engine::Fields<Spider>& f);

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  void MoveDown();
  void MoveUp();
  void Freeze();
  // Local y at `t` seconds after the last MoveDown began.
  static float LocalYAt(float t);

  float moveDownSince = 0;
};

// ---- Paul ----

class Paul : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr int kFigures = 8;
  static constexpr float kShuffleSeconds = 9.0f;
  static constexpr float kTurnSeconds = 0.5f;

  struct PaulInfo {
    int index = 0;
    engine::Vector2 initialPos{};
  };

  std::vector<engine::Ref<engine::SceneObject>> pauls;  // authored, eight

  void onCreate() override;
  void OnPlayHit() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  const std::vector<int>& IndexArr() const { return indexArr; }
  const std::vector<PaulInfo>& InitialInfo() const { return paulsInitialInfo; }

  static void Describe(engine::Fields<Paul>& f);

 protected:
  void OnReset() override;

 private:
  engine::Routine Timer();
  void Shuffle();
  bool HasEight() const;

  std::vector<PaulInfo> paulsInitialInfo;
  std::vector<int> indexArr{0, 1, 2, 3, 4, 5, 6, 7};
  engine::RoutineHandle timer;
  float shuffledAt = 0;
};

// ---- CircusRing ----

class CircusRing : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr float ringRadius = 2.0f;

  void onCreate() override;
  void OnPlayHit() override;
  // The aim lies strictly inside every ring (true with no rings).
  bool IsHitCondition() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  // Aim strictly inside every ring.
  bool InsideAll(engine::Vector2 aim) const;

  static void Describe(engine::Fields<CircusRing>& f) { f.Base<TargetBehaviour>(); }

 private:
  std::vector<engine::Ref<engine::SceneObject>> rings;
  std::vector<engine::Ref<Orvo::Tween::PositionTween>> tweeners;
};

}  // namespace quorl

template <>
struct engine::EnumInfo<quorl::TrafficLight::TrafficLightType> {
  static constexpr engine::EnumEntry entries[] = {{"red", 0}, {"yellow", 1}, {"green", 2}};
};
