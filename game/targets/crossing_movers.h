// Crossing movers: the target travels across the scene on an endless
// scripted circuit of tweens, and the player must lead it.
//
//   Thief1       waits off one side, unhittable, for 0.2 to 1 s, then dashes
//                to the other wall in 0.8 to 4 s; and back
//   Thief2       a six-lane zigzag at y -8, -3.25, 1.5, 1.5, -3.25, -8,
//                `runSpeed` seconds a lane, redrawn at lanes 1 and 4
//   Tire         rolls from x 14 to -14 in front in 3 s, rests 1 s, then
//                back to 14 far behind (y 2.5, scale 0.4); an 8 s circuit
//   ToyCar       drives a random authored route in 9 to 10 s after up to 2 s
//   PaperShip    crosses a pond diagonally in 10 s and rests 2 s a shore
//   ToiletPaper  rolls along the floor (6.54 below its authored position) in
//                5 s a pass, shrinking by 0.2 and sinking by 0.21 a pass
//                until its fifth
//   Ladybug      a row marching left: four idles, two steps, four idles,
//                one step; only the leftmost ladybug wraps to the right end
//
// Positions stated for the scene's origin are taken in the stage group's
// space: a stage resets while it still slides in from the side (next) or
// from the board, and a leg computed in world space there would run beside
// the screen once the group has arrived.
//
// A hit freezes the circuit where the bullet met it; deactivation stops it;
// the next reset starts it again from its first leg, with fresh draws. A
// missing named child or an authored list out of its limits (no routes,
// `startTrans` and `endTrans` of unequal length, no `bugs`, a missing
// entry) is logged with the stage, and the target then stays still.
//
// Each member forecasts where its moving part will be (ExposureForecast),
// for the autoplay bot, who must lock the lines ahead of the hit test;
// nullopt while the part cannot be hit (a thief waiting, a tyre or ladybug
// off the view) or its next draw is not made yet.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/targets/target_behaviour.h"
#include "game/targets/timed_exposure_targets.h"

namespace engine {
class Collider2D;
class PolygonCollider2D;
class SceneObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace quorl {

// One straight run along x: from `fromX` to `toX` (the moving part's local
// space) over `duration`, after `delay`, started at game time `startedAt`.
struct CrossingLeg {
  float startedAt = 0;
  float delay = 0;
  float duration = 0;
  float fromX = 0;
  float toX = 0;
  float y = 0;
  // Local x at `elapsed` seconds into the leg (linear); nullopt outside the run.
  std::optional<float> XAt(float elapsed) const;
};

// ---- Thief1 and Thief2 ----

// What both thieves share: the running figure, the child named "Thief", is
// their target point; each leg is one RunAcross from wall to wall; a hit or
// a stop pauses the run where it is.
class RunningThief : public TargetBehaviour, public ExposureForecast {
 public:
  void onCreate() override;
  void OnPlayHit() override;
  engine::Vector3 GetTargetPos() override;

 protected:
  void OnStop() override;
  // The class name, for log lines.
  virtual std::string_view Tag() const = 0;
  // One leg: the figure turns to face the run, waits at its wall (x -wallX
  // from the left, else wallX; the walls are stated for a Target at the
  // group's x 0) on the lane at `y` for `delay` with its collider off, then
  // runs to the other wall in `duration`, its collider on from the first
  // frame of the run; `arrived` is called at the other wall.
  void RunAcross(bool fromLeft, float wallX, float y, float delay, float duration, std::function<void()> arrived);
  void EnableThiefCollider();

  engine::Ref<engine::SceneObject> thiefTrans;
  engine::Ref<engine::Collider2D> thiefCollider;
};

class Thief1 : public RunningThief {
 public:
  static constexpr float kWallX = 6.26f;
  static constexpr float kLaneY = -3.144f;
  static constexpr float kMinRun = 0.8f, kMaxRun = 4.0f;
  static constexpr float kMinDelay = 0.2f, kMaxDelay = 1.0f;
  static constexpr float kReach = 0.45f;

  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  static void Describe(engine::Fields<Thief1>& f) { f.Base<TargetBehaviour>(); }

 protected:
  void OnReset() override;
  std::string_view Tag() const override { return "Thief1"; }

 private:
  void OnMeetLeftWall();
  void OnMeetRightWall();
  void Run(bool fromLeft);

  CrossingLeg leg;
};

class Thief2 : public RunningThief {
 public:
  static constexpr float kWallX = 6.26f;
  static constexpr float kLanes[6] = {-8.0f, -3.25f, 1.5f, 1.5f, -3.25f, -8.0f};
  static constexpr float kMinRun = 1.0f, kMaxRun = 3.0f;
  static constexpr float kReach = 0.45f;

  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  float RunSpeed() const { return runSpeed; }
  // The lane running now, 0 to 5 in the order above; -1 before the first.
  int Lane() const { return lane; }

  static void Describe(engine::Fields<Thief2>& f) { f.Base<TargetBehaviour>(); }

 protected:
  void OnReset() override;
  std::string_view Tag() const override { return "Thief2"; }

 private:
  void OnMeetFirstLeftWall() { RunLane(0); }
  void OnMeetFirstRightWall() { RunLane(1); }
  void OnMeetSecondLeftWall() { RunLane(2); }
  void OnMeetThirdRightWall() { RunLane(3); }
  void OnMeetThirdLeftWall() { RunLane(4); }
  void OnMeetSecondRightWall() { RunLane(5); }
  void RunLane(int index);

  float runSpeed = 1;
  int lane = -1;
  float laneStartedAt = 0;
};

// ---- Tire ----

class Tire : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr float kEndX = 14.0f;
  static constexpr float kFrontY = -1.0f, kBackY = 2.5f;
  static constexpr float kBackScale = 0.4f;
  static constexpr float kPassSeconds = 3.0f, kWaitSeconds = 4.0f;
  static constexpr float kFlatDrop = 0.5f;
  static constexpr float kReach = 0.5f;
  // Only the part of the run inside this half width of the stage is in view.
  static constexpr float kViewHalfWidth = 4.6f;

  // Authored.
  SpritePtr normal;
  SpritePtr flat;

  void onCreate() override;
  void OnPlayHit() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  static void Describe(engine::Fields<Tire>& f);

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  engine::Routine Roll();

  engine::Ref<engine::SpriteRenderer> rubberSprite;
  engine::RoutineHandle roll;
  float rollStartedAt = 0;
};

// ---- ToyCar ----

class ToyCar : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr float kMinDrive = 9.0f, kMaxDrive = 10.0f;
  static constexpr float kMinPause = 0.01f, kMaxPause = 2.0f;
  static constexpr float kReach = 0.45f;

  // Authored: start and end point of each route.
  std::vector<engine::Ref<engine::SceneObject>> startTrans;
  std::vector<engine::Ref<engine::SceneObject>> endTrans;

  void onCreate() override;
  void OnPlayHit() override;
  engine::Vector3 GetTargetPos() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  int Route() const { return route; }

  static void Describe(engine::Fields<ToyCar>& f);

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  bool HasRoutes() const;
  void MoveCar();
  // A route point in the car's parent space.
  engine::Vector3 InCarSpace(const engine::SceneObject& point) const;

  engine::Ref<engine::SceneObject> toyCarTrans;
  int route = -1;
  float driveStartedAt = 0;
  float drivePause = 0;
  float driveSeconds = 0;
  engine::Vector3 driveFrom{}, driveTo{};
};

// ---- PaperShip ----

class PaperShip : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr engine::Vector3 kNearShore{-3.54f, -1.32f, 0};
  static constexpr engine::Vector3 kFarShore{3.59f, 0.95f, 0};
  static constexpr float kCrossSeconds = 10.0f, kWaitSeconds = 12.0f;
  static constexpr float kReach = 0.4f;

  void onCreate() override;
  void OnPlayHit() override;
  engine::Vector3 GetTargetPos() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  static void Describe(engine::Fields<PaperShip>& f) { f.Base<TargetBehaviour>(); }

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  engine::Routine Sail();
  void Freeze();
  // Own local position at `t` seconds after the sail began.
  static engine::Vector3 LocalAt(float t);

  engine::Ref<engine::SceneObject> shipTrans;
  engine::RoutineHandle sail;
  float sailStartedAt = 0;
};

// ---- ToiletPaper ----

class ToiletPaper : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr int maxUnrollCount = 4;
  static constexpr float unrollScale = 0.2f;
  static constexpr float kReachX = 10.0f;
  static constexpr float kFloorY = -6.54f, kSinkPerPass = 0.21f;
  static constexpr float kPassSeconds = 5.0f, kWaitSeconds = 6.0f;
  static constexpr float kReach = 0.5f;
  static constexpr float kViewHalfWidth = 4.6f;

  // Authored: the unrolled strip, a sibling of the roll.
  engine::Ref<engine::SceneObject> paperTail;

  void OnPlayHit() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  static void Describe(engine::Fields<ToiletPaper>& f);

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  engine::Routine Unroll();
  void KillTweens();
  // The floor the roll runs on: kFloorY below the authored target position,
  // so the scene places the circuit (at the origin the numbers above hold).
  float FloorY() const;

  engine::RoutineHandle unroll;
  float floorY = kFloorY;
  float passStartedAt = 0;
  float passFromX = 0;
  float passToX = 0;
};

// ---- Ladybug ----

class Ladybug : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr float animSpeed = 0.5f;
  static constexpr float kSpacing = 1.5f;
  static constexpr float kRowLeft = -9.0f, kRowRight = 9.0f;
  static constexpr float kIdleScaleY = 0.92f;
  static constexpr float kReach = 0.35f;
  static constexpr float kViewHalfWidth = 4.6f;
  // The steps of one circuit: 0 an idle, else a jump of that many steps.
  static constexpr int kCircuit[10] = {0, 0, 0, 0, 2, 0, 0, 0, 0, 1};

  // Authored.
  std::vector<engine::Ref<engine::SceneObject>> bugs;
  engine::AnimationCurve idleCurve;

  void onCreate() override;
  void OnPlayHit() override;
  engine::Vector3 GetTargetPos() override;
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  static void Describe(engine::Fields<Ladybug>& f);

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  bool HasBugs() const;
  // The circuit: idles and jumps, with their waits.
  engine::Routine Move();
  void Squash(float seconds);
  void Idle();
  // The row hops in place while every ladybug steps `steps` to the left.
  void Jump(int steps);
  int GetFirstBug() const;
  void ResetBugPos();
  void KillTweens();
  // Seconds one step of the circuit takes.
  static float StepSeconds(int steps);

  engine::Ref<engine::SceneObject> uniqueBug;
  engine::RoutineHandle move;
  int step = -1;  // index into kCircuit
  float stepStartedAt = 0;
  std::vector<float> xsAtStep;  // every ladybug's local x when the step began
};

}  // namespace quorl
