// Cross-stage memory targets: a stage remembers what the player did in an
// earlier one and builds on it. A writer stores the hit under an authored
// key (where it struck, or the name of what it struck); a reader of a later
// stage shows it at its reset. The values live in Prefs and outlive restarts.
//
//   FirstCandle  lit where it is shot; its flame flickers and breathes
//   Candle       the same, and shows earlier candles' flames where they
//                were lit (an absent key leaves that flame hidden)
//   XMasStar     remembers where the star was shot on the tree
//   FirePlace    shows earlier memories, remembers its own hit, rings "bell"
//   MerryXmas    shows earlier memories; its lights blink once it is hit
//   HotdogSauce  ketchup or mustard: stores the bottle shot, squirts it
//   Hotdog       serves the stored sauce, dropping onto the bun
//   Burger, Cafe a plate of stored choices that stacks by physics for 1.5 s,
//                then sleeps
//   CafeFly      as Cafe, with a fly hopping between four spots on the waffle
//
// Glow tweens are killed before they are started again (a hit or a reset
// never leaves a paused pair behind) and start from alpha 1, scale 1. A plate
// reset restores each ingredient's position and rotation and zeroes its
// velocities, so every try stacks alike. A missing named child or an empty
// list is logged with the stage, and that part stays still.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/targets/target_behaviour.h"
#include "game/targets/timed_exposure_targets.h"

namespace engine {
class Rigidbody2D;
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace Orvo::Animation {
class SpriteFrameAnimation;
}

namespace quorl {

// A flame's endless flicker (alpha to 0.5 over 0.1 s, restart, flash) and
// breathing (scale to 0.7 over 1 s, yoyo), from alpha 1 and scale 1, after
// killing whatever ran on the glow before.
void LightFlame(engine::SpriteRenderer& glow);
// Pauses a flame's flicker and breathing.
void PauseFlame(engine::SpriteRenderer& glow);
// Kills them.
void KillFlame(engine::SpriteRenderer& glow);
// A candle's own flame: shown and lit just above the aim; killed and hidden.
// Both do nothing without a glow.
void LightFlameAtAim(engine::SpriteRenderer* glow, engine::Vector3 aim);
void PutOutFlame(engine::SpriteRenderer* glow);

// ---- FirstCandle ----

class FirstCandle : public PositionMemorableTarget {
 public:
  static constexpr float kGlowRise = 0.35f;  // the glow sits this far above the aim

  void onCreate() override;
  void OnPlayHit() override;

  engine::SpriteRenderer* LightGlow() const { return lightGlowSprite.get(); }

  static void Describe(engine::Fields<FirstCandle>& f) { f.Base<PositionMemorableTarget>(); }

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  engine::Ref<engine::SpriteRenderer> lightGlowSprite;  // "LightGlow"
};

// ---- Candle ----

class Candle : public PositionMemorableTarget {
 public:
  struct CandleLight {
    std::string prefKey;                                // written by an earlier candle stage
    engine::Ref<engine::SceneObject> candleLightTrans;  // the flame shown at the remembered place
    engine::Ref<engine::SpriteRenderer> lightGlowSprite;
    static void Describe(engine::Fields<CandleLight>& f);
  };

  // Authored.
  std::vector<CandleLight> memoryCandleLights;
  engine::Ref<engine::SpriteRenderer> lightGlowSprite;  // this candle's own flame

  void onCreate() override;
  void OnPlayHit() override;

  static void Describe(engine::Fields<Candle>& f);

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  void RememberOtherCandle();
};

// ---- XMasStar ----

class XMasStar : public PositionMemorableTarget {
 public:
  engine::Vector3 GetTargetPos() override;  // 5 above the target
  static void Describe(engine::Fields<XMasStar>& f) { f.Base<PositionMemorableTarget>(); }
};

// ---- FirePlace ----

class FirePlace : public RememberableTarget {
 public:
  void OnPlayHit() override;
  static void Describe(engine::Fields<FirePlace>& f) { f.Base<RememberableTarget>(); }
};

// ---- MerryXmas ----

class MerryXmas : public RememberableTarget {
 public:
  static constexpr float kBlinkAlpha = 0.55f, kBlinkSeconds = 0.6f, kMaxBlinkDelay = 0.3f;

  // Authored.
  std::vector<engine::Ref<engine::SpriteRenderer>> lights;
  engine::AnimationCurve blinkCurve;

  void OnPlayHit() override;
  engine::Vector3 GetTargetPos() override;  // 5 above the target

  static void Describe(engine::Fields<MerryXmas>& f);

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  void TurnLightOff();
  void TurnLightOn();
};

// ---- HotdogSauce ----

class HotdogSauce : public ChoosableTarget {
 public:
  static constexpr engine::Vector3 kSquirtStart{-0.023f, -1.074f, 0};
  static constexpr float kSquirtY = 10.26f, kSquirtSeconds = 0.6f;

  // Authored.
  engine::Ref<engine::SceneObject> ketchupFly;
  engine::Ref<engine::SceneObject> mustardFly;
  engine::AnimationCurve flyCurve;

  void OnInject(engine::Injector& injector) override;
  void OnPlayHit() override;

  static void Describe(engine::Fields<HotdogSauce>& f);

 protected:
  void OnReset() override;

 private:
  engine::Ref<Bullet> bullet;
};

// ---- Hotdog ----

class Hotdog : public ChosenTarget {
 public:
  static constexpr float kDropFromY = 14.39f, kDropToY = 2.104f, kDropSeconds = 0.7f;

  engine::AnimationCurve dropSauceCurve;  // authored

  static void Describe(engine::Fields<Hotdog>& f);

 protected:
  void OnReset() override;
};

// ---- Burger, Cafe, CafeFly ----

// A plate of chosen ingredients stacked by physics: the reset puts every
// rigid body below the target back where it was at onCreate (position and
// rotation, no velocity), and after `kBuildSeconds` they are put to sleep.
// While they settle the forecast reads nothing (the bot waits for the stack).
class StackedPlate : public ChosenTarget, public ExposureForecast {
 public:
  static constexpr float kBuildSeconds = 1.5f;
  static constexpr float kReach = 0.45f;

  void onCreate() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  // The stack is still being built.
  bool IsSettling() const;
  size_t IngredientCount() const { return ingredientsRigidbody.size(); }

 protected:
  void OnReset() override;
  // The name of the delayed call that ends the build.
  virtual const char* BuildEndName() const = 0;
  void OnBuildEnd();

 private:
  std::vector<engine::Ref<engine::Rigidbody2D>> ingredientsRigidbody;
  std::vector<engine::Vector3> initPos;
  std::vector<engine::Quaternion> initRot;
};

class Burger : public StackedPlate {
 public:
  static void Describe(engine::Fields<Burger>& f) { f.Base<ChosenTarget>(); }

 protected:
  const char* BuildEndName() const override { return "OnBuildBurgerEnd"; }
};

class Cafe : public StackedPlate {
 public:
  static void Describe(engine::Fields<Cafe>& f) { f.Base<ChosenTarget>(); }

 protected:
  const char* BuildEndName() const override { return "OnBuildWaffleEnd"; }
};

class CafeFly : public StackedPlate {
 public:
  static constexpr float kSpots[4] = {1.5f, -1.5f, 2.3f, -2.3f};
  static constexpr float kWaits[4] = {2, 2, 4, 4};
  static constexpr float kTurnSeconds = 0.15f;

  void onCreate() override;
  void OnPlayHit() override;
  // The fly, from its routine's clock.
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  engine::SceneObject* FlyObject() const { return flyTrans.get(); }

  static void Describe(engine::Fields<CafeFly>& f) { f.Base<ChosenTarget>(); }

 protected:
  void OnReset() override;
  void OnStop() override;
  const char* BuildEndName() const override { return "OnBuildFlyWaffleEnd"; }

 private:
  engine::Routine Fly();
  // The fly's local x `t` seconds after its routine began.
  static float SpotAt(float t);

  engine::Ref<engine::SceneObject> flyTrans;  // "Fly"
  engine::Ref<Orvo::Animation::SpriteFrameAnimation> flyFrameAnimation;
  engine::RoutineHandle fly;
  float flyStartedAt = 0;
};

}  // namespace quorl
