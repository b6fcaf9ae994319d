// Reaction targets: the target stands still (or only idles in place) and the
// stage is the joke its hit plays. Where a shot counts is decided by the
// colliders alone; OnPlayHit() plays the reaction once and leaves its end
// state behind the result screen, OnReset() restores the look before the
// shot, and OnStop() (deactivation) ends what would otherwise run for ever.
//
//   Monster          its belly is poked; "Ouch" pops up, then the hand
//                    slaps the aim point and the camera shakes
//   AlarmClock       rocks and blinks and rings; the hit silences it
//   CCTV             the recording light blinks; the hit dims it
//   LightBulb        "Bloom" glows; the hit puts it out
//   BrokenWindow     cracks (its stage's hole picture) where the shot lands
//   PaintSpray       "Paint" sprays out sideways
//   Toothpaste       "Contents" squeeze out
//   WhippedCream     "Cream" tops the dessert
//   Pinwheel         "Pinwheel" spins until the stage is left
//   ErasableIcon     "Messy" (a messy folder) is deleted
//   ArrangeableIcon  the desktop icons slide to their tidy places
//   Cat              "Shivering" stops, "HeartEyeLeft" pops
//   TangledEarPhone  the sprite change of SpriteChangableTarget
//   StaticPhone      rises into view lit; the hit switches it off
//   FortuneCookie    a fortune slip unrolls where the shot broke the cookie,
//                    in Korean when Korean is the language in force
//   StarryNight      the stars twinkle; the point is the "EmptyStar"
//   WV               the point is the "V"
//
// Positions the scene states for the stage (the monster's hand and sign)
// are kept in the stage group's space: a stage resets while its group still
// slides in from the side or from the board.
//
// A missing named child is logged with the stage at onCreate; the reaction
// then leaves that part out, and a target point that would be read from it
// (or from a missing GradePoint) is the target's own position.
#pragma once

#include <optional>
#include <string>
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
class TweenAnimation;
}  // namespace engine

namespace Orvo::Tween {
class SpriteAlphaTweener;
}

namespace quorl {

// ---- Monster ----

class Monster : public TargetBehaviour {
 public:
  static constexpr float kSoundDelay = 0.2f;
  static constexpr float kOuchDelay = 0.4f;
  static constexpr float kOuchSeconds = 0.5f;
  static constexpr float kHandDelay = 0.9f;
  static constexpr float kHandSeconds = 0.3f;
  static constexpr float kTouchDelay = 0.24f;  // from the hand's start
  static constexpr float kHandReachX = 8.0f;   // the hand ends this far right of the aim
  static constexpr engine::Vector3 kHandStartScale{2.5f, 2.5f, 0};
  static constexpr engine::Vector3 kHandEndScale{1.7f, 1.7f, 0};
  static constexpr float kShakeSeconds = 0.2f;
  static constexpr float kShakeStrength = 0.7f;
  static constexpr int kShakeVibrato = 12;

  // Authored. Where "Ouch" pops up, in the stage group's space.
  engine::AnimationCurve handAnimCurve;
  engine::Vector3 ouchPopPos{-0.13f, 8.2f, 0};

  void onCreate() override;
  // 0.2 s: "monster"; 0.4 s: "Ouch" pops up at ouchPopPos over 0.5 s; 0.9 s:
  // OnHandStart.
  void OnPlayHit() override;
  // The hand slaps towards the aim point moved 8 right, over 0.3 s; 0.24 s
  // later OnTouchBelly.
  void OnHandStart();
  // The camera shakes; "monster_boom".
  void OnTouchBelly();

  static void Describe(engine::Fields<Monster>& f);

 protected:
  // Kills the hand's and the sign's tweens, cancels both pending calls and
  // puts both back where they were at onCreate.
  void OnReset() override;
  // Kills, cancels and completes a running camera shake: nothing of the slap
  // reaches a fresh try or another stage.
  void OnStop() override;

 private:
  void Halt();
  engine::Vector3 ToWorld(engine::Vector3 groupPoint) const;
  engine::Vector3 ToGroup(engine::Vector3 worldPoint) const;

  engine::Ref<engine::SceneObject> handTrans;
  engine::Ref<engine::SceneObject> ouchTrans;
  engine::Vector3 handInitPos{};  // stage group space
  engine::Vector3 ouchInitPos{};
  engine::Vector3 handInitScale{1, 1, 1};
  engine::Vector3 ouchInitScale{1, 1, 1};
  engine::Vector3 slapAim{};
  engine::Tween shake;
};

// ---- AlarmClock ----

class AlarmClock : public TargetBehaviour {
 public:
  static constexpr float kDimmedAlpha = 0.3f;

  void onCreate() override;
  // Pauses the rocking and the blinking, dims "LED", silences the alarm.
  void OnPlayHit() override;
  static void Describe(engine::Fields<AlarmClock>& f) { f.Base<TargetBehaviour>(); }

 protected:
  // "LED" alpha 1, and the alarm rings once more.
  void OnReset() override;
  void OnStop() override;

 private:
  engine::Ref<engine::TweenAnimation> rotateAnim;
  engine::Ref<engine::TweenAnimation> blinkAnim;
  engine::Ref<engine::SpriteRenderer> ledSprite;
};

// ---- CCTV ----

class CCTV : public TargetBehaviour {
 public:
  static constexpr float kOffAlpha = 0.5f;

  void onCreate() override;
  void OnPlayHit() override;
  static void Describe(engine::Fields<CCTV>& f) { f.Base<TargetBehaviour>(); }

 protected:
  void OnReset() override;

 private:
  engine::Ref<Orvo::Tween::SpriteAlphaTweener> recordingTween;
  engine::Ref<engine::SpriteRenderer> recordingSprite;
};

// ---- LightBulb ----

class LightBulb : public TargetBehaviour {
 public:
  void onCreate() override;
  void OnPlayHit() override;
  static void Describe(engine::Fields<LightBulb>& f) { f.Base<TargetBehaviour>(); }

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  engine::Ref<engine::SceneObject> bloom;
};

// ---- BrokenWindow ----

// The crack is the stage's own bullet-hole picture; the target point is the aim.
class BrokenWindow : public HitPositionTarget {
 public:
  void OnPlayHit() override;
  static void Describe(engine::Fields<BrokenWindow>& f) { f.Base<HitPositionTarget>(); }
};

// ---- PaintSpray, Toothpaste, WhippedCream ----

// What the three share: one named child grows out of nothing on the hit,
// and the reset collapses it again.
class GrowingPartTarget : public TargetBehaviour {
 public:
  void onCreate() override;
  void OnPlayHit() override;

 protected:
  struct Growth {
    const char* tag;    // the class, for log lines
    const char* child;  // the part's name
    bool xOnly;         // grows sideways only (the other axes stay)
    bool fromZero;      // the hit first collapses it (a fresh spray)
    float seconds;      // how long it grows
    const char* sound;  // played by the hit, or null
  };
  explicit GrowingPartTarget(Growth g) : growth(g) {}
  void OnReset() override;

 private:
  void Collapse();

  Growth growth;
  engine::Ref<engine::SceneObject> part;
};

// "Paint" sprays out sideways, with "spray".
class PaintSpray : public GrowingPartTarget {
 public:
  static constexpr float kSpraySeconds = 0.1f;
  PaintSpray() : GrowingPartTarget({"PaintSpray", "Paint", true, true, kSpraySeconds, "spray"}) {}
  static void Describe(engine::Fields<PaintSpray>& f) { f.Base<TargetBehaviour>(); }
};

// "Contents" squeeze out of the tube.
class Toothpaste : public GrowingPartTarget {
 public:
  static constexpr float kSqueezeSeconds = 0.1f;
  Toothpaste() : GrowingPartTarget({"Toothpaste", "Contents", false, false, kSqueezeSeconds, nullptr}) {}
  static void Describe(engine::Fields<Toothpaste>& f) { f.Base<TargetBehaviour>(); }
};

// "Cream" tops the dessert, from nothing each hit.
class WhippedCream : public GrowingPartTarget {
 public:
  static constexpr float kTopSeconds = 0.1f;
  WhippedCream() : GrowingPartTarget({"WhippedCream", "Cream", false, true, kTopSeconds, nullptr}) {}
  static void Describe(engine::Fields<WhippedCream>& f) { f.Base<TargetBehaviour>(); }
};

// ---- Pinwheel ----

class Pinwheel : public TargetBehaviour {
 public:
  static constexpr float kTurnSeconds = 0.7f;

  void onCreate() override;
  // Spins for ever: a full turn each 0.7 s.
  void OnPlayHit() override;
  // "Pinwheel"'s world position, else the target's own.
  engine::Vector3 GetTargetPos() override;
  static void Describe(engine::Fields<Pinwheel>& f) { f.Base<TargetBehaviour>(); }

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  void StopSpin();

  engine::Ref<engine::SceneObject> pinwheelTrans;
};

// ---- ErasableIcon, ArrangeableIcon ----

class ErasableIcon : public TargetBehaviour {
 public:
  void onCreate() override;
  void OnPlayHit() override;
  // The GradePoint's bullseye, else the target's own position.
  engine::Vector3 GetTargetPos() override;
  static void Describe(engine::Fields<ErasableIcon>& f) { f.Base<TargetBehaviour>(); }

 protected:
  void OnReset() override;

 private:
  engine::Ref<engine::SceneObject> messy;
};

class ArrangeableIcon : public TargetBehaviour {
 public:
  // One desktop icon and its two places (local x, y).
  struct Icon {
    static constexpr float kOrganizeSeconds = 0.3f;

    engine::Ref<engine::SceneObject> iconTrans;
    engine::Vector2 messyLocalPos{};
    engine::Vector2 organizedLocalPos{};

    // Kills its tweens, then SetMessy().
    void Reset() const;
    void SetMessy() const;
    // Slides to its tidy place over 0.3 s.
    void Organize() const;

    static void Describe(engine::Fields<Icon>& f);
  };

  std::vector<Icon> icons;  // authored

  void onCreate() override;
  void OnPlayHit() override;
  // The GradePoint's bullseye, else the target's own position.
  engine::Vector3 GetTargetPos() override;
  static void Describe(engine::Fields<ArrangeableIcon>& f);

 protected:
  void OnReset() override;
};

// ---- Cat, TangledEarPhone ----

class Cat : public SpriteChangableTarget {
 public:
  static constexpr engine::Vector3 kHeartPunch{0.3f, 0.3f, 0};
  static constexpr float kHeartPunchSeconds = 0.2f;

  void onCreate() override;
  void OnPlayHit() override;
  static void Describe(engine::Fields<Cat>& f) { f.Base<SpriteChangableTarget>(); }

 protected:
  void OnReset() override;

 private:
  engine::Ref<engine::SceneObject> ShiveringGo;
  engine::Ref<engine::SceneObject> heartEyeLeftGo;
  engine::Vector3 heartInitScale{1, 1, 1};
};

class TangledEarPhone : public SpriteChangableTarget {
 public:
  static void Describe(engine::Fields<TangledEarPhone>& f) { f.Base<SpriteChangableTarget>(); }
};

// ---- StaticPhone ----

// Rises into view after each reset; it forecasts the rise (ExposureForecast)
// so that a shot fired during it is led to where the phone will be.
class StaticPhone : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr float kLowLocalY = -4.699f;
  static constexpr float kRaisedLocalY = -4.267f;
  static constexpr float kRiseDelay = 0.4f;
  static constexpr float kRiseSeconds = 0.6f;

  // Authored.
  SpritePtr on;
  SpritePtr off;

  void onCreate() override;
  void OnPlayHit() override;
  // The bullseye (the GradePoint, else the phone) where the rise puts it.
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;
  // Local y of the phone `sinceReset` seconds after the reset.
  static float LocalYAt(float sinceReset);

  static void Describe(engine::Fields<StaticPhone>& f);

 protected:
  // Lit, the screen's glow from alpha 0 replayed, and the phone low again,
  // rising after 0.4 s over 0.6 s.
  void OnReset() override;

 private:
  void Show(const SpritePtr& sprite);

  engine::Ref<engine::SpriteRenderer> phoneSprite;
  engine::Ref<engine::SpriteRenderer> screenSprite;
  engine::Ref<engine::TweenAnimation> screenAnim;
  float resetAt = -1;  // game time of the last reset; < 0 before it
};

// ---- FortuneCookie ----

class FortuneCookie : public TargetBehaviour {
 public:
  static constexpr float kUnrollSeconds = 0.02f;

  // Authored: the slips, in English and in Korean, the same fortunes in
  // the same order.
  std::vector<SpritePtr> messagesEng;
  std::vector<SpritePtr> messagesKor;

  void onCreate() override;
  // ShowMessage at the aim point.
  void OnPlayHit() override;
  // The aim point.
  engine::Vector3 GetTargetPos() override;
  // A slip drawn uniformly from the array of the language in force (Korean
  // or, for any other language, English) unrolls at `breakPoint`. An empty
  // array shows nothing, logged.
  void ShowMessage(engine::Vector3 breakPoint);
  // The array ShowMessage draws from now.
  const std::vector<SpritePtr>& MessagesInUse();

  static void Describe(engine::Fields<FortuneCookie>& f);

 protected:
  // The slip rolled up: no tweens, x scale 0.
  void OnReset() override;
  void OnStop() override;

 private:
  void RollUp();

  engine::Ref<engine::SceneObject> messageTrans;
  engine::Ref<engine::SpriteRenderer> messageSprite;
};

// ---- StarryNight ----

class StarryNight : public TargetBehaviour {
 public:
  static constexpr float kStarAlpha = 1.0f, kStarDimAlpha = 0.81f;
  static constexpr float kStarMinSeconds = 0.15f, kStarMaxSeconds = 0.3f;
  static constexpr float kSmallAlpha = 0.5f, kSmallDimAlpha = 0.31f;
  static constexpr float kSmallMinSeconds = 0.1f, kSmallMaxSeconds = 0.4f;

  // Authored.
  std::vector<engine::Ref<engine::SpriteRenderer>> stars;
  std::vector<engine::Ref<engine::SpriteRenderer>> smallStars;

  void onCreate() override;
  // Every activation starts the shining, after the base (and its reset).
  void onEnable() override;
  // "EmptyStar"'s world position, else the target's own.
  engine::Vector3 GetTargetPos() override;

  static void Describe(engine::Fields<StarryNight>& f);

 protected:
  // The shine ends: every star's tweens are killed.
  void OnStop() override;

 private:
  void StartShining();

  engine::Ref<engine::SceneObject> emptyStarTrans;
};

// ---- WV ----

class WV : public TargetBehaviour {
 public:
  void onCreate() override;
  // "V"'s world position, else the target's own.
  engine::Vector3 GetTargetPos() override;
  static void Describe(engine::Fields<WV>& f) { f.Base<TargetBehaviour>(); }

 private:
  engine::Ref<engine::SceneObject> vTrans;
};

}  // namespace quorl
