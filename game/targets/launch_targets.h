// Launch targets: the shot sends something flying.
//
//   Ball               a football kicked towards a goal; the shot counts only
//                      when the kick would land inside `goalPost`
//   Popcorn            a bowl whose corns (under "Corns") burst out when hit
//   Cereal             the same with the cereals under "Cereals", burst wider
//   PieceOfPopcorn     pieces (under the sibling "Corns") fall before the shot
//                      and settle 3 s after each reset
//   ToiletPaperHolder  the roll ("ToiletPaper") shoots off its holder
//
// The bursts are Box2D bodies: a hit gives each a velocity and a spin and
// makes it dynamic; a delayed stop freezes it again (6 s for corns and
// cereals, 4 s for the roll). A reset cancels a pending stop, freezes the
// bodies and puts them back where they were at onCreate.
//
// Recorded places are kept in the stage group's space (the Target's parent),
// not in world space: a stage that arrives through next sits beside the
// screen, or by the stage-number board, while it is created and reset, and a
// world position recorded or restored there would be off by the group's
// offset once it has arrived.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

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
class Transform;
}  // namespace engine

namespace quorl {

// ---- Ball ----

// The kick: the direction runs from the aim point through the ball's centre
// (world space), squeezed towards the vertical (x / 2.5) and always upwards;
// the ball flies `shootPower` that way from its local position. A hit kicks;
// so does a miss whose plain-caliber cast still touches the hit layer (a
// shot that touched the ball but would have kicked it past the goal). A miss
// leaves the ball where it landed for the next try.
//
// The ball also looks nearer or further: every 0.03 s its scale becomes
// 1.5 - 0.0625 x its distance from kPerspectivePoint, measured in the stage
// group's space and kept at kMinScale or above.
class Ball : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr float kSteer = 2.5f;  // x is divided by this: kicks lean upwards
  static constexpr engine::Vector2 kPerspectivePoint{0, -12.16f};
  static constexpr float kMinScale = 0.1f;
  static constexpr float kPerspectiveInterval = 0.03f;
  static constexpr float kKickSeconds = 1.0f;
  static constexpr float kKickSpin = -1436.0f;
  // Without a GradePoint: how far below the centre (in the ball's own units)
  // the bot kicks, and how far off that point a shot still lands in the goal
  // (with one: as deep as its bullseye, within its S ring).
  static constexpr float kKickDepth = 0.25f;
  static constexpr float kKickReach = 0.08f;

  // The goal mouth: the minimum corner and the size.
  struct GoalPost {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    engine::Rect rect() const { return {x, y, width, height}; }
    static void Describe(engine::Fields<GoalPost>& f);
  };

  // Authored.
  float shootPower = 7;
  GoalPost goalPost{};  // in the ball's parent's local space; half-open

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void onEnable() override;
  void OnPlayShoot() override;
  void OnPlayHit() override;
  void OnPlayMiss() override;
  bool IsHitCondition() override;
  // The grade as it was when the hit kicked the ball (the kick moves the
  // bullseye with it), else the rings' grade of the aim.
  Grade CalculateGrade() override;
  // Where to shoot so that the kick lands in the goal from where the ball
  // lies now; the centre of the goal when no landing there can be reached.
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  // The landing point (parent space) of a kick by a shot at `aim` (world).
  engine::Vector2 LandingFor(engine::Vector3 aim) const;
  // Left edge <= x < right edge, bottom edge <= y < top edge.
  bool InGoal(engine::Vector2 landing) const;
  // The perspective scale the ball has at local position `local`.
  static float PerspectiveScale(engine::Vector2 local);

  static void Describe(engine::Fields<Ball>& f);

 protected:
  void OnReset() override;

 private:
  engine::Routine MakePerspective();
  void Kick();
  // The kick direction (unit, y >= 0) a shot at `aim` gives the ball.
  engine::Vector2 KickDirection(engine::Vector3 aim) const;

  engine::Ref<engine::SceneObject> shadow;
  engine::RoutineHandle makePerspective;
  engine::Vector2 originLocalPos{};
  engine::Ref<Bullet> bullet;
  std::optional<Grade> gradeAtKick;
};

// ---- bursts ----

// A set of bodies found by name, with their places in the stage group's
// space; the shared part of Popcorn, Cereal and PieceOfPopcorn.
class BurstBodies {
 public:
  // Every 2D body under `holder` (active ones, hierarchy order), their
  // places recorded relative to `group`.
  void Collect(engine::SceneObject& holder, const engine::Transform* group);
  // No velocity, no spin; kinematic when `kinematic`.
  void Stop(bool kinematic);
  // Every body back at its recorded place and rotation.
  void ResetPlaces();
  // Every body thrown up with x drawn from [-spreadX, spreadX], y `upY`, a
  // spin from [0, 3] degrees a second.
  void Pop(float spreadX, float upY);
  size_t size() const { return bodies.size(); }
  const std::vector<engine::Ref<engine::Rigidbody2D>>& Bodies() const { return bodies; }

 private:
  struct Place {
    engine::Vector3 inGroup;
    engine::Quaternion localRotation;
  };
  std::vector<engine::Ref<engine::Rigidbody2D>> bodies;
  std::vector<Place> places;
  engine::Ref<engine::SceneObject> group;
};

// A bowl whose pieces (under the child `holder`) burst out when hit: each
// flies up with a velocity of (a draw from [-spreadX, spreadX], upY) and
// freezes again, kinematic, `stopDelay` seconds later. A reset cancels a
// pending freeze, freezes the pieces and puts them back.
class BowlBurst : public TargetBehaviour {
 public:
  struct Burst {
    const char* tag;       // the log's tag: the class
    const char* holder;    // the child the pieces sit under
    const char* stopName;  // the delayed freeze's name
    float spreadX;
    float upY;
    float stopDelay;
  };

  void onCreate() override;
  void OnPlayHit() override;
  const BurstBodies& Pieces() const { return pieces; }

 protected:
  explicit BowlBurst(Burst burst) : burst(burst) {}
  void OnReset() override;
  void StopPieces() { pieces.Stop(true); }

 private:
  Burst burst;
  BurstBodies pieces;
};

class Popcorn : public BowlBurst {
 public:
  static constexpr float kSpreadX = 4, kUpY = 9;
  static constexpr float kStopDelay = 6;

  Popcorn() : BowlBurst({"Popcorn", "Corns", "StopCorns", kSpreadX, kUpY, kStopDelay}) {}
  void StopCorns() { StopPieces(); }
  const BurstBodies& Corns() const { return Pieces(); }

  static void Describe(engine::Fields<Popcorn>& f) { f.Base<TargetBehaviour>(); }
};

class Cereal : public BowlBurst {
 public:
  static constexpr float kSpreadX = 7, kUpY = 11;
  static constexpr float kStopDelay = 6;

  Cereal() : BowlBurst({"Cereal", "Cereals", "StopCereals", kSpreadX, kUpY, kStopDelay}) {}
  void StopCereals() { StopPieces(); }
  const BurstBodies& Cereals() const { return Pieces(); }

  static void Describe(engine::Fields<Cereal>& f) { f.Base<TargetBehaviour>(); }
};

// The pieces fall from the reset on and are stilled (they stay dynamic)
// after kSettleDelay. The bot waits for that before it shoots.
class PieceOfPopcorn : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr float kSettleDelay = 3;
  static constexpr float kReach = 0.5f;

  void onCreate() override;
  void StopCorns();
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;
  const BurstBodies& Pieces() const { return cornsRigidBody; }

  static void Describe(engine::Fields<PieceOfPopcorn>& f) { f.Base<TargetBehaviour>(); }

 protected:
  void OnReset() override;

 private:
  BurstBodies cornsRigidBody;
  float resetAt = -1;
};

class ToiletPaperHolder : public TargetBehaviour {
 public:
  static constexpr engine::Vector3 kRollPlace{-0.07f, -0.96f, 0};
  static constexpr engine::Vector2 kPopVelocity{4, 15};
  static constexpr float kMinSpin = 900, kMaxSpin = 1000;
  static constexpr float kStopDelay = 4;
  static constexpr int kFrontOrderAtRest = 3, kFrontOrderFlying = 1;
  static constexpr float kTargetRise = 1.3f;

  void onCreate() override;
  void OnPlayHit() override;
  engine::Vector3 GetTargetPos() override;
  void StopToiletPaper();

  static void Describe(engine::Fields<ToiletPaperHolder>& f) { f.Base<TargetBehaviour>(); }

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  engine::Ref<engine::Rigidbody2D> toiletPaper;
  engine::Ref<engine::SpriteRenderer> toiletPaperHolderFrontSprite;
};

}  // namespace quorl
