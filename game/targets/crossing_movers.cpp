/*
 * Moves the targets that cross the view and forecasts where each will be a given number of seconds
 * ahead. Each target restarts its motion in OnReset, either as tweens chained by their completion
 * callbacks or as a looping routine, and notes the start time and the values it needs later.
 * ExposureAt works the motion out again from those notes without moving anything, and gives
 * nothing when the answer depends on a random draw not yet made. The forecasts hold only while
 * their formulas match the tweens, so a change of times, end points or eases has to be made in
 * both.
 */
#include "game/targets/crossing_movers.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/log/log.h"
#include "engine/physics/collider2d.h"
#include "engine/random/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "game/results/grade_point.h"
#include "lib/util/util.h"

namespace quorl {

using Orvo::Util::Util;

namespace {

float Now() { return engine::Time::time(); }

// A half turn about y mirrors the thief for runs from the left; runs from the right use no
// rotation.
const engine::Quaternion kFacingRight = engine::Quaternion::Euler({0, 180, 0});

// The bullseye (else the part itself) once `part` has moved by `localShift`
// in its parent's space.
ExposureForecast::Exposure Ahead(const GradePoint* bullseye, const engine::Transform& part, engine::Vector3 localShift,
                                 float reach) {
  // The bullseye is read where it is now and only the shift is added, so its offset from the
  // moving part need not be known.
  const engine::Vector2 now = bullseye ? bullseye->GetXPos() : part.position().xy();
  const engine::Transform* parent = part.parent();
  const engine::Vector3 shift = parent ? parent->TransformVector(localShift) : localShift;
  // The smaller of the two scales counts, so a stretched part gets no more reach than its narrow
  // side allows. A mirrored part has a negative scale, hence the absolute values.
  return {now + shift.xy(), reach * std::min(std::fabs(part.lossyScale().x), std::fabs(part.lossyScale().y))};
}

// The clamp holds the result at either end. Forecasts rely on this for the time between the end of
// a pass and the end of its wait.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

// Gives nothing during the delay and after the arrival. With a delay of 0.5, a duration of 2 and a
// run from -4 to 4, an elapsed time of 1 is 0.5 into the run, a quarter of the way, so x is -2.
std::optional<float> CrossingLeg::XAt(float elapsed) const {
  const float into = elapsed - delay;
  if (into < 0 || into > duration) return std::nullopt;
  // A leg without duration counts as finished at once, which also avoids dividing by zero.
  return Lerp(fromX, toX, duration > 0 ? into / duration : 1);
}

// =============================================================================================
// Thief1 and Thief2

void RunningThief::onCreate() {
  TargetBehaviour::onCreate();
  thiefTrans = FindTargetPart(*this, Tag(), "Thief", kTargetStaysStill);
  if (thiefTrans) thiefCollider = thiefTrans->GetComponent<engine::Collider2D>();
}

// Callers make sure that thiefTrans is set and that its old tweens are gone; neither is checked
// here. `arrived` runs at the far wall and starts the next leg, which is what keeps the thief
// running.
void RunningThief::RunAcross(bool fromLeft, float wallX, float y, float delay, float duration,
                             std::function<void()> arrived) {
  engine::Transform& t = thiefTrans->transform();
  // Stays off until the tween's OnStart callback, so a thief still waiting at the wall has no
  // collider.
  if (thiefCollider) thiefCollider->SetEnabled(false);
  t.SetRotation(fromLeft ? kFacingRight : engine::Quaternion{});
  const float side = fromLeft ? -wallX : wallX;
  t.SetLocalPosition({side, y, 0});
  engine::Tween run = engine::tween::LocalMoveX(t, -side - transform().localPosition().x, duration);
  run.SetEase(engine::Ease::Linear);
  if (delay > 0) run.SetDelay(delay);
  run.OnStart([this] { EnableThiefCollider(); }).OnComplete(std::move(arrived));
}

void RunningThief::EnableThiefCollider() {
  if (thiefCollider) thiefCollider->SetEnabled(true);
}

// A paused tween does not complete, so `arrived` is not called and no new leg begins. OnReset
// kills the tween before the next try.
void RunningThief::OnPlayHit() {
  if (thiefTrans) engine::tween::Pause(&thiefTrans->transform());
}

void RunningThief::OnStop() {
  if (thiefTrans) engine::tween::Pause(&thiefTrans->transform());
}

engine::Vector3 RunningThief::GetTargetPos() {
  return thiefTrans ? thiefTrans->transform().position() : transform().position();
}

void Thief1::OnReset() {
  TargetBehaviour::OnReset();
  if (!thiefTrans) return;
  // A leftover tween would compete for the same x, and its completion would start a second chain
  // of runs beside the new one.
  engine::tween::Kill(&thiefTrans->transform());
  OnMeetLeftWall();
}

// Each is named for the wall the thief stands at and sends it to the other one; Run calls them in
// turn.
void Thief1::OnMeetLeftWall() { Run(true); }
void Thief1::OnMeetRightWall() { Run(false); }

void Thief1::Run(bool fromLeft) {
  const float side = fromLeft ? -kWallX : kWallX;
  // Drawn once per leg and stored, because ExposureAt has to use the same delay and duration as
  // the tween.
  leg = {Now(), engine::Random::Range(kMinDelay, kMaxDelay), engine::Random::Range(kMinRun, kMaxRun), side, -side,
         kLaneY};
  RunAcross(fromLeft, kWallX, kLaneY, leg.delay, leg.duration, [this, fromLeft] {
    if (fromLeft) {
      OnMeetRightWall();
    } else {
      OnMeetLeftWall();
    }
  });
}

std::optional<ExposureForecast::Exposure> Thief1::ExposureAt(float secondsAhead) const {
  if (!thiefTrans || !isActiveAndEnabled() || !engine::tween::IsTweening(&thiefTrans->transform())) return std::nullopt;
  // Empty while the thief waits and once this leg is over, since the next leg's delay and duration
  // are drawn only on arrival.
  const auto x = leg.XAt(Now() + secondsAhead - leg.startedAt);
  if (!x) return std::nullopt;
  const engine::Transform& t = thiefTrans->transform();
  return Ahead(gradePoint(), t, {*x - t.localPosition().x, 0, 0}, kReach);
}

void Thief2::OnReset() {
  TargetBehaviour::OnReset();
  lane = -1;
  if (!thiefTrans) return;
  engine::tween::Kill(&thiefTrans->transform());
  OnMeetFirstLeftWall();
}

// Six lanes follow one another and lane 5 leads back to lane 0. Despite its name, runSpeed is the
// time of one crossing in seconds, so a larger value is slower. It is drawn on lanes 0 and 3 and
// kept for the two lanes after each.
void Thief2::RunLane(int index) {
  lane = index;
  laneStartedAt = Now();
  // Lanes 0, 2 and 4 leave the left wall.
  const bool fromLeft = index % 2 == 0;
  if (index == 0 || index == 3) runSpeed = engine::Random::Range(kMinRun, kMaxRun);
  // The index is captured by value, so the callback follows the lane that has just ended.
  RunAcross(fromLeft, kWallX, kLanes[index], 0, runSpeed, [this, index] {
    switch (index) {
      case 0:
        OnMeetFirstRightWall();
        break;
      case 1:
        OnMeetSecondLeftWall();
        break;
      case 2:
        OnMeetThirdRightWall();
        break;
      case 3:
        OnMeetThirdLeftWall();
        break;
      case 4:
        OnMeetSecondRightWall();
        break;
      default:
        OnMeetFirstLeftWall();
        break;
    }
  });
}

// Walks forward lane by lane. With a run time of 2 s, 1.5 s into lane 1, a look 1 s ahead gives
// 2.5; one lane is taken off, leaving 0.5 s into lane 2. That is a quarter of the way from -kWallX
// to kWallX, so x is -kWallX / 2.
std::optional<ExposureForecast::Exposure> Thief2::ExposureAt(float secondsAhead) const {
  if (!thiefTrans || lane < 0 || !isActiveAndEnabled() || !engine::tween::IsTweening(&thiefTrans->transform()))
    return std::nullopt;
  // Later lanes keep the run time until lane 3 or lane 0 draws a new one.
  float into = Now() + secondsAhead - laneStartedAt;
  int at = lane;
  while (into > runSpeed) {
    into -= runSpeed;
    at = (at + 1) % 6;
    // These two lanes draw a new run time when they start, so nothing from there on can be
    // forecast.
    if (at == 0 || at == 3) return std::nullopt;
  }
  const float side = at % 2 == 0 ? -kWallX : kWallX;
  const engine::Transform& t = thiefTrans->transform();
  const engine::Vector3 then{Lerp(side, -side, into / runSpeed), kLanes[at], 0};
  return Ahead(gradePoint(), t, then - t.localPosition(), kReach);
}

// =============================================================================================
// Tire

void Tire::Describe(engine::Fields<Tire>& f) {
  f.Base<TargetBehaviour>();
  f("normal", &Tire::normal);
  f("flat", &Tire::flat);
}

void Tire::onCreate() {
  TargetBehaviour::onCreate();
  if (engine::SceneObject* rubber = FindTargetPart(*this, "Tire", "Rubber", kTargetStaysStill))
    rubberSprite = rubber->GetComponent<engine::SpriteRenderer>();
}

void Tire::OnReset() {
  TargetBehaviour::OnReset();
  Util::StartRoutineSingleton(*this, roll, Roll());
}

// One circuit is a front pass and a back pass, each a tween of kPassSeconds followed through a
// wait of kWaitSeconds. The loop has no end of its own; OnPlayHit and OnStop stop it.
engine::Routine Tire::Roll() {
  engine::Transform& t = transform();
  engine::tween::Kill(&t);
  // A hit in the last try left the flat sprite on.
  if (rubberSprite) rubberSprite->SetSprite(normal);
  // Set once, not at each pass: the circuit has a fixed length, so ExposureAt finds the current
  // pass from the remainder.
  rollStartedAt = Now();
  for (;;) {
    Util::SetLocalScale(t, 1);
    t.SetLocalPosition({kEndX, kFrontY, 0});
    engine::tween::LocalMoveX(t, -kEndX, kPassSeconds).SetEase(engine::Ease::Linear);
    t.SetRotation({});
    // Four full turns, which bring the tyre back to its starting angle. The mode matters, as the
    // shortest way to 1440 degrees would be no turn at all.
    engine::tween::Rotate(t, {0, 0, 1440}, kPassSeconds, engine::RotateMode::FullTurns).SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(kWaitSeconds);
    // The back pass keeps the x the front pass reached.
    Util::SetLocalPositionY(t, kBackY);
    Util::SetLocalScale(t, kBackScale);
    engine::tween::LocalMoveX(t, kEndX, kPassSeconds).SetEase(engine::Ease::Linear);
    // Six full turns the other way.
    engine::tween::Rotate(t, {0, 0, -2160}, kPassSeconds, engine::RotateMode::FullTurns).SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(kWaitSeconds);
  }
}

void Tire::OnPlayHit() {
  if (rubberSprite) rubberSprite->SetSprite(flat);
  // The routine goes first; left running, it would start the next pass on a tyre that has already
  // been hit.
  Util::StopRoutineSingleton(*this, roll);
  engine::Transform& t = transform();
  engine::tween::Kill(&t);
  Util::SetLocalPositionY(t, t.localPosition().y - kFlatDrop);
  // Only the rubber is set upright, so the flat sprite sits level whatever angle the tyre had at
  // the hit.
  if (rubberSprite) rubberSprite->transform().SetRotation({});
}

void Tire::OnStop() {
  Util::StopRoutineSingleton(*this, roll);
  engine::tween::Kill(&transform());
}

std::optional<ExposureForecast::Exposure> Tire::ExposureAt(float secondsAhead) const {
  if (!IsRoutineRunning(roll)) return std::nullopt;
  constexpr float kCircuit = 2 * kWaitSeconds;
  // A moment 2.5 waits after the start leaves 0.5 waits, in the front pass. One at 3.25 waits
  // leaves 1.25, which is 0.25 waits into the back pass.
  const float t = std::fmod(Now() + secondsAhead - rollStartedAt, kCircuit);
  const bool front = t < kWaitSeconds;
  const float into = front ? t : t - kWaitSeconds;
  const float x = front ? Lerp(kEndX, -kEndX, into / kPassSeconds) : Lerp(-kEndX, kEndX, into / kPassSeconds);
  if (std::fabs(x) > kViewHalfWidth) return std::nullopt;
  const engine::Transform& tr = transform();
  // The bullseye turns with the tyre: aim at its hub, which the scale keeps.
  const engine::Vector3 then{x, front ? kFrontY : kBackY, 0};
  const engine::Transform* parent = tr.parent();
  const engine::Vector3 world = parent ? parent->TransformPoint(then) : then;
  // The reach follows the scale of the forecast pass, not the scale the tyre has at the time of
  // asking.
  return Exposure{world.xy(), kReach * (front ? 1.0f : kBackScale)};
}

// =============================================================================================
// ToyCar

void ToyCar::Describe(engine::Fields<ToyCar>& f) {
  f.Base<TargetBehaviour>();
  f("startTrans", &ToyCar::startTrans);
  f("endTrans", &ToyCar::endTrans);
}

void ToyCar::onCreate() {
  TargetBehaviour::onCreate();
  toyCarTrans = FindTargetPart(*this, "ToyCar", "ToyCar", kTargetStaysStill);
}

// MoveCar draws one index and uses it in both lists without a check, so the lists need the same
// length and no gaps. OnReset asks here before the first drive.
bool ToyCar::HasRoutes() const {
  if (startTrans.empty() || startTrans.size() != endTrans.size()) {
    LogTargetProblem(*this, "ToyCar",
                     fmt::format("{} route start(s) and {} end(s); they must be equal and not none", startTrans.size(),
                                 endTrans.size()),
                     kTargetStaysStill);
    return false;
  }
  for (size_t i = 0; i < startTrans.size(); ++i) {
    if (!startTrans[i] || !endTrans[i]) {
      LogTargetProblem(*this, "ToyCar", fmt::format("route {} misses its start or end", i), kTargetStaysStill);
      return false;
    }
  }
  return true;
}

void ToyCar::OnReset() {
  TargetBehaviour::OnReset();
  // -1 means no route is drawn. It stays that way when the car or its routes are missing, and
  // ExposureAt then gives nothing.
  route = -1;
  if (!toyCarTrans) return;
  engine::tween::Kill(&toyCarTrans->transform());
  if (HasRoutes()) MoveCar();
}

// A route point may have another parent than the car, so it goes through world space into the
// space that LocalMove works in.
engine::Vector3 ToyCar::InCarSpace(const engine::SceneObject& point) const {
  const engine::Transform* parent = toyCarTrans->transform().parent();
  const engine::Vector3 world = point.transform().position();
  return parent ? parent->InverseTransformPoint(world) : world;
}

// Draws a route, a pause and a drive time, then runs again from the tween's completion. The car is
// therefore put at a new start as soon as it arrives.
void ToyCar::MoveCar() {
  route = Util::GetRandomIndex(startTrans);
  driveSeconds = engine::Random::Range(kMinDrive, kMaxDrive);
  drivePause = engine::Random::Range(kMinPause, kMaxPause);
  driveStartedAt = Now();
  // In the car's parent space, so the run follows the group as it slides in.
  driveFrom = InCarSpace(*startTrans[static_cast<size_t>(route)]);
  driveTo = InCarSpace(*endTrans[static_cast<size_t>(route)]);
  engine::Transform& t = toyCarTrans->transform();
  t.SetLocalPosition(driveFrom);
  engine::tween::LocalMove(t, driveTo, driveSeconds)
      .SetEase(engine::Ease::Linear)
      .SetDelay(drivePause)
      .OnComplete([this] { MoveCar(); });
}

void ToyCar::OnPlayHit() {
  if (toyCarTrans) engine::tween::Kill(&toyCarTrans->transform());
}

void ToyCar::OnStop() {
  if (toyCarTrans) engine::tween::Kill(&toyCarTrans->transform());
}

engine::Vector3 ToyCar::GetTargetPos() {
  return toyCarTrans ? toyCarTrans->transform().position() : transform().position();
}

std::optional<ExposureForecast::Exposure> ToyCar::ExposureAt(float secondsAhead) const {
  if (!toyCarTrans || route < 0 || !isActiveAndEnabled() || !engine::tween::IsTweening(&toyCarTrans->transform()))
    return std::nullopt;
  // Negative during the pause, which the clamp below turns into the start point, so a waiting car
  // counts as exposed there. With a pause of 0.5 s and a drive of 2 s, a moment 1.5 s after the
  // draw is 1 s into the drive, or halfway.
  const float into = Now() + secondsAhead - driveStartedAt - drivePause;
  if (into > driveSeconds) return std::nullopt;  // the next route is not drawn yet
  const float f = std::clamp(into / driveSeconds, 0.0f, 1.0f);
  const engine::Vector3 then = driveFrom + (driveTo - driveFrom) * f;
  const engine::Transform& t = toyCarTrans->transform();
  return Ahead(gradePoint(), t, then - t.localPosition(), kReach);
}

// =============================================================================================
// PaperShip

void PaperShip::onCreate() {
  TargetBehaviour::onCreate();
  shipTrans = FindTargetPart(*this, "PaperShip", "Ship", kTargetStaysStill);
}

void PaperShip::OnReset() {
  TargetBehaviour::OnReset();
  Util::StartRoutineSingleton(*this, sail, Sail());
}

// The group makes the crossing while the ship inside it bobs, so the two tweens act on different
// transforms and do not disturb each other.
engine::Routine PaperShip::Sail() {
  engine::Transform& t = transform();
  engine::tween::Kill(&t);
  t.SetLocalPosition(kNearShore);
  if (shipTrans) {
    engine::Transform& ship = shipTrans->transform();
    // The bob loops forever, so one left from an earlier try would never end by itself and would
    // fight the new one over y.
    engine::tween::Kill(&ship);
    Util::SetLocalPositionY(ship, 0.682f);
    // One second down to 0.622 and one second back up to 0.682.
    engine::tween::LocalMoveY(ship, 0.622f, 1).SetLoops(-1, engine::LoopType::Yoyo);
  }
  sailStartedAt = Now();
  for (;;) {
    engine::tween::LocalMove(t, kFarShore, kCrossSeconds).SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(kWaitSeconds);
    engine::tween::LocalMove(t, kNearShore, kCrossSeconds).SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(kWaitSeconds);
  }
}

// The bob is outside the routine's loop, so stopping the routine is not enough: both tweens have
// to be killed as well.
void PaperShip::Freeze() {
  Util::StopRoutineSingleton(*this, sail);
  engine::tween::Kill(&transform());
  if (shipTrans) engine::tween::Kill(&shipTrans->transform());
}

void PaperShip::OnPlayHit() { Freeze(); }
void PaperShip::OnStop() { Freeze(); }

engine::Vector3 PaperShip::GetTargetPos() { return transform().position() + engine::Vector3{0, 0.5f, 0}; }

// Gives the group's place t seconds after sailStartedAt. The inner min holds it at the shore until
// the wait is over. If a crossing took 4 s and a wait 5 s, t = 12 would fold to 2, halfway to the
// far shore.
engine::Vector3 PaperShip::LocalAt(float t) {
  t = std::fmod(std::max(t, 0.0f), 2 * kWaitSeconds);
  if (t < kWaitSeconds) return kNearShore + (kFarShore - kNearShore) * std::min(t / kCrossSeconds, 1.0f);
  t -= kWaitSeconds;
  return kFarShore + (kNearShore - kFarShore) * std::min(t / kCrossSeconds, 1.0f);
}

std::optional<ExposureForecast::Exposure> PaperShip::ExposureAt(float secondsAhead) const {
  if (!IsRoutineRunning(sail)) return std::nullopt;
  const engine::Transform& t = transform();
  const engine::Vector3 shift = LocalAt(Now() + secondsAhead - sailStartedAt) - t.localPosition();
  const GradePoint* bullseye = gradePoint();
  // Without a bullseye the forecast starts from the group's origin, so it needs the same 0.5 lift
  // as GetTargetPos. A bullseye brings its own height. Only the crossing is forecast, not the bob.
  if (!bullseye) return Ahead(nullptr, t, shift + engine::Vector3{0, 0.5f, 0}, kReach);
  return Ahead(bullseye, t, shift, kReach);
}

// =============================================================================================
// ToiletPaper

void ToiletPaper::Describe(engine::Fields<ToiletPaper>& f) {
  f.Base<TargetBehaviour>();
  f("paperTail", &ToiletPaper::paperTail);
}

void ToiletPaper::OnReset() {
  TargetBehaviour::OnReset();
  if (!paperTail) LogTargetProblem(*this, "ToiletPaper", "no paperTail; the roll unrolls no strip", kTargetStaysStill);
  Util::StartRoutineSingleton(*this, unroll, Unroll());
}

// The floor moves with the stage's target offset; without stage data the offset is 0.
float ToiletPaper::FloorY() const { return kFloorY + (stageData ? stageData->target.position.y : 0.0f); }

void ToiletPaper::KillTweens() {
  engine::tween::Kill(&transform());
  if (paperTail) engine::tween::Kill(&paperTail->transform());
}

// Rolls from end to end, smaller and lower with each pass up to a limit. The routine sets the
// position, turn and scale anew at its start, so a retry begins with a full roll.
engine::Routine ToiletPaper::Unroll() {
  int count = 0;
  float direction = -1;
  engine::Transform& t = transform();
  KillTweens();
  floorY = FloorY();
  t.SetLocalPosition({kReachX, floorY, 0});
  t.SetLocalRotation({});
  if (paperTail) Util::SetLocalPositionX(paperTail->transform(), kReachX);
  for (bool first = true;; first = false) {
    passStartedAt = Now();
    // Stored because the position in mid-pass no longer tells ExposureAt where the pass began.
    passFromX = t.localPosition().x;
    passToX = direction * kReachX;
    engine::tween::LocalMoveX(t, passToX, kPassSeconds).SetEase(engine::Ease::Linear);
    // On the first pass direction is -1, so this is +3600, ten full turns. The sign flips with the
    // direction, so the roll turns the other way on its way back.
    engine::tween::LocalRotate(t, {0, 0, -3600 * direction}, kPassSeconds, engine::RotateMode::FullTurns)
        .SetEase(engine::Ease::Linear);
    // The strip makes only the first pass and then stays at that end while the roll goes back and
    // forth.
    if (first && paperTail)
      engine::tween::LocalMoveX(paperTail->transform(), passToX, kPassSeconds).SetEase(engine::Ease::Linear);
    direction = -direction;
    // The first pass has count 0: full size, at floor height. If the limit were 3, passes one to
    // four would use counts 0 to 3, and each later pass would keep the size and height of the
    // fourth.
    if (count <= maxUnrollCount) {
      Util::SetLocalPositionY(t, floorY - kSinkPerPass * static_cast<float>(count));
      Util::SetLocalScale(t, 1 - unrollScale * static_cast<float>(count));
      ++count;
    }
    co_await engine::WaitForSeconds(kWaitSeconds);
  }
}

void ToiletPaper::OnPlayHit() {
  Util::StopRoutineSingleton(*this, unroll);
  KillTweens();
}

void ToiletPaper::OnStop() { KillTweens(); }

std::optional<ExposureForecast::Exposure> ToiletPaper::ExposureAt(float secondsAhead) const {
  if (!IsRoutineRunning(unroll)) return std::nullopt;
  const float into = Now() + secondsAhead - passStartedAt;
  if (into > kWaitSeconds) return std::nullopt;  // the next pass may shrink the roll
  const float x = Lerp(passFromX, passToX, into / kPassSeconds);
  if (std::fabs(x) > kViewHalfWidth) return std::nullopt;
  const engine::Transform& t = transform();
  // Height and scale are set at the start of a pass and then stay, so the current values also hold
  // for the moment asked about.
  const engine::Vector3 then{x, t.localPosition().y, 0};
  const engine::Transform* parent = t.parent();
  const engine::Vector3 world = parent ? parent->TransformPoint(then) : then;
  return Exposure{world.xy(), kReach * std::fabs(t.localScale().y)};
}

// =============================================================================================
// Ladybug

void Ladybug::Describe(engine::Fields<Ladybug>& f) {
  f.Base<TargetBehaviour>();
  f("bugs", &Ladybug::bugs);
  f("idleCurve", &Ladybug::idleCurve);
}

void Ladybug::onCreate() {
  TargetBehaviour::onCreate();
  uniqueBug = FindTargetPart(*this, "Ladybug", "UniqueLadybug", kTargetStaysStill);
  // Reserved once, so the copy taken at every step does not have to allocate.
  xsAtStep.reserve(bugs.size());
}

// The row code uses the entries without checking them, so a single gap, or a missing uniqueBug,
// keeps the whole row from moving.
bool Ladybug::HasBugs() const {
  if (bugs.empty()) {
    LogTargetProblem(*this, "Ladybug", "bugs is empty", kTargetStaysStill);
    return false;
  }
  for (size_t i = 0; i < bugs.size(); ++i) {
    if (!bugs[i]) {
      LogTargetProblem(*this, "Ladybug", fmt::format("bugs[{}] is missing", i), kTargetStaysStill);
      return false;
    }
  }
  return static_cast<bool>(uniqueBug);
}

void Ladybug::OnReset() {
  TargetBehaviour::OnReset();
  step = -1;
  if (!HasBugs()) {
    // A routine from an earlier try may still be working on the row.
    Util::StopRoutineSingleton(*this, move);
    return;
  }
  Util::StartRoutineSingleton(*this, move, Move());
}

// Tests each entry, because a hit or a stop can also reach a row that HasBugs has turned down.
void Ladybug::KillTweens() {
  engine::tween::Kill(&transform());
  for (const auto& bug : bugs)
    if (bug) engine::tween::Kill(&bug->transform());
}

void Ladybug::ResetBugPos() {
  for (size_t i = 0; i < bugs.size(); ++i)
    Util::SetLocalPositionX(bugs[i]->transform(), kSpacing * static_cast<float>(i) + kRowLeft);
}

// Finds the leftmost bug. On a tie the higher index wins, and the replay in ExposureAt compares
// with <= too, so both pick the same bug.
int Ladybug::GetFirstBug() const {
  int first = 0;
  for (size_t i = 1; i < bugs.size(); ++i)
    if (bugs[i]->transform().localPosition().x <= bugs[static_cast<size_t>(first)]->transform().localPosition().x)
      first = static_cast<int>(i);
  return first;
}

// Has to equal the sum of the waits Move makes for that kind of step, or the replay drifts away
// from the row. Both kinds come to animSpeed + 0.1, so 0.6 s for an animSpeed of 0.5.
float Ladybug::StepSeconds(int steps) { return steps == 0 ? animSpeed + 0.1f : 0.1f + (animSpeed - 0.4f) + 0.4f; }

// Plays a circuit of ten steps, each an idle or a jump of the given number of spacings. A jump
// step squashes, leaves the ground 0.1 s later, squashes again 0.4 s before its end and then moves
// the leftmost bug to the right end, so the row does not run out.
engine::Routine Ladybug::Move() {
  KillTweens();
  engine::Transform& t = transform();
  t.SetLocalPosition({});
  t.SetLocalRotation({});
  t.SetLocalScale({1, 1, 1});
  ResetBugPos();
  // The steps run inline, not as child routines: each of those would
  // allocate its frame, several times a second.
  for (int i = 0;; i = (i + 1) % 10) {
    step = i;
    stepStartedAt = Now();
    // Taken before this step's tweens start, so ExposureAt knows where the row stood even when
    // asked in mid-jump.
    xsAtStep.clear();
    for (const auto& bug : bugs) xsAtStep.push_back(bug->transform().localPosition().x);
    const int steps = kCircuit[i];
    if (steps == 0) {
      Idle();
      co_await engine::WaitForSeconds(animSpeed + 0.1f);
      continue;
    }
    Squash(0.2f);
    co_await engine::WaitForSeconds(0.1f);
    Jump(steps);
    co_await engine::WaitForSeconds(animSpeed - 0.4f);
    Squash(0.2f);
    co_await engine::WaitForSeconds(0.4f);
    // The row stops moving animSpeed after the step began and the waits end 0.1 s later, so no
    // tween is left to pull this bug back. One bug wraps per jump, however many spacings the jump
    // covered.
    Util::SetLocalPositionX(bugs[static_cast<size_t>(GetFirstBug())]->transform(), kRowRight);
  }
}

// Move sets the scale to 1 only at its start, so any return to full height between squashes has to
// come from the shape of idleCurve.
void Ladybug::Squash(float seconds) { engine::tween::ScaleY(transform(), kIdleScaleY, seconds).SetEase(idleCurve); }

void Ladybug::Idle() { Squash(animSpeed - 0.1f); }

// The group hops on the spot while each bug slides left under it. The slide is measured from the
// bug's current x, so the previous one must be finished or the spacing would drift.
void Ladybug::Jump(int steps) {
  engine::tween::LocalJump(transform(), {0, 0, 0}, 0.4f, 1, animSpeed - 0.15f);
  for (const auto& bug : bugs) {
    engine::Transform& b = bug->transform();
    engine::tween::LocalMoveX(b, b.localPosition().x - kSpacing * static_cast<float>(steps), animSpeed - 0.1f);
  }
}

void Ladybug::OnPlayHit() {
  Util::StopRoutineSingleton(*this, move);
  KillTweens();
}

void Ladybug::OnStop() {
  Util::StopRoutineSingleton(*this, move);
  KillTweens();
}

// The slide moves the bugs and not the group, so the group's own position would not show where the
// target is.
engine::Vector3 Ladybug::GetTargetPos() {
  return uniqueBug ? uniqueBug->transform().position() : transform().position();
}

std::optional<ExposureForecast::Exposure> Ladybug::ExposureAt(float secondsAhead) const {
  constexpr size_t kMaxBugs = 64;
  // The copy of the row lives in a fixed array, so a forecast allocates nothing; a longer row gets
  // no forecast.
  if (!uniqueBug || step < 0 || !IsRoutineRunning(move) || xsAtStep.size() != bugs.size() || bugs.size() > kMaxBugs)
    return std::nullopt;
  // Replays the circuit from the step running now on a copy of the row.
  std::array<float, kMaxBugs> xs{};
  size_t unique = 0;
  for (size_t i = 0; i < bugs.size(); ++i) {
    xs[i] = xsAtStep[i];
    if (bugs[i].get() == uniqueBug.get()) unique = i;
  }
  // The index stays 0 when nothing matches, so this second comparison tells that case from a
  // target that really is first.
  if (bugs[unique].get() != uniqueBug.get()) return std::nullopt;  // the target is not in the row
  float into = Now() + secondsAhead - stepStartedAt;
  int at = step;
  float x = xs[unique];
  for (;;) {
    const int steps = kCircuit[at];
    const float length = StepSeconds(steps);
    if (steps > 0) {
      const float shift = kSpacing * static_cast<float>(steps);
      if (into < length) {
        // The row moves from 0.1 s into the jump for 0.4 s, on the default ease.
        const float f = std::clamp((into - 0.1f) / (animSpeed - 0.1f), 0.0f, 1.0f);
        x = xs[unique] - shift * engine::EvaluateEase(engine::Ease::OutQuad, f);
        break;
      }
      // A jump that is over by then is applied as Move would do it: the whole row shifts, then its
      // leftmost bug goes to the right end. The target itself may be the one that wraps.
      size_t first = 0;
      for (size_t i = 0; i < bugs.size(); ++i) {
        xs[i] -= shift;
        if (xs[i] <= xs[first]) first = i;
      }
      xs[first] = kRowRight;
    } else if (into < length) {
      x = xs[unique];
      break;
    }
    into -= length;
    at = (at + 1) % 10;
  }
  if (std::fabs(x) > kViewHalfWidth) return std::nullopt;
  const engine::Transform& b = uniqueBug->transform();
  return Ahead(gradePoint(), b, {x - b.localPosition().x, 0, 0}, kReach);
}

}  // namespace quorl
