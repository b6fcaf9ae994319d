/*
 * Moves the swinging, rocking, flying and floating targets with looping tweens, and forecasts
 * where their bullseye will be some seconds ahead. onCreate finds the moving parts, OnReset puts
 * them in their start pose and starts the motion, and OnPlayHit and OnStop halt it. ExposureAt
 * does not step the tweens: it recomputes the pose from elapsed time with the same constants and
 * curves, then carries the present bullseye by the difference. A change to a motion's start, end,
 * easing or loop type must therefore be made in its forecast too. Soap differs in that its bubbles
 * move only after a hit, and it has no forecast here.
 */
#include "game/targets/swinging_targets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/ease.h"
#include "game/results/grade_point.h"
#include "game/shooting/bullet.h"
#include "lib/sound/sound_player.h"
#include "lib/tween/tweeners.h"

namespace quorl {

namespace {

// The signed z angle of a rotation, in (-180, 180].
float AngleZ(const engine::Quaternion& q) {
  float z = q.eulerAngles().z;
  // For example 350 becomes -10, while 180 stays 180.
  return z > 180 ? z - 360 : z;
}

// Where a tween of `passSeconds` a pass stands `secondsAhead` from now, as a
// progress 0..1 through its pass (yoyo passes count backwards).
float PassProgress(const engine::Tween& tween, float passSeconds, float secondsAhead, bool yoyo) {
  // A pass without length counts as finished, which also keeps the division below from dividing by
  // zero.
  if (passSeconds <= 0) return 1;
  const float t = std::max(0.0f, tween.Elapsed() + secondsAhead);
  const float passes = t / passSeconds;
  const float pass = std::floor(passes);
  const float into = passes - pass;
  // With passes of 2 seconds and 3.5 seconds reached, passes is 1.75: pass 1, 0.75 of the way in.
  // A yoyo runs its odd passes backwards and gives 0.25, a restarting loop gives 0.75. Exactly at
  // the end of a pass the result belongs to the next one.
  return yoyo && static_cast<int64_t>(pass) % 2 == 1 ? 1 - into : into;
}

float Eased(const engine::AnimationCurve& curve, float progress) {
  // An unset curve counts as linear motion.
  return curve.empty() ? progress : curve.Evaluate(progress);
}

// `point` turned about `pivot` by `degrees` in the XY plane.
engine::Vector2 TurnedAbout(engine::Vector2 point, engine::Vector2 pivot, float degrees) {
  // Positive degrees turn counter-clockwise: (1, 0) about the origin by 90 gives (0, 1).
  const float r = degrees * 3.14159265f / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  const engine::Vector2 d = point - pivot;
  return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
}

// The bullseye, or the part itself without one.
engine::Vector2 BullseyeOr(const GradePoint* bullseye, const engine::Transform& part) {
  return bullseye ? bullseye->GetXPos() : part.position().xy();
}

// Scales a reach to world size by the smaller axis, so that the circle does not outgrow a part
// squashed in one direction. A reach of 1 under a scale of (2, -0.5) gives 0.5; fabs keeps
// mirrored parts positive.
float ReachOf(const engine::Transform& part, float reach) {
  const engine::Vector3 s = part.lossyScale();
  return reach * std::min(std::fabs(s.x), std::fabs(s.y));
}

void PlayEffect(const char* name) {
  if (auto* player = Orvo::Sound::SoundPlayer::Instance()) player->PlayOneShotEffect(name, 0);
}

}  // namespace

// Null when the target has no parent; the bubble code then takes group space to be world space.
const engine::Transform* StageGroupOf(const TargetBehaviour& target) { return target.transform().parent(); }

// =============================================================================================
// Pendulum

void Pendulum::Describe(engine::Fields<Pendulum>& f) {
  f.Base<TargetBehaviour>();
  f("curve", &Pendulum::curve);
}

void Pendulum::onCreate() {
  targetPendulumTrans = FindTargetPart(*this, "Pendulum", "TargetPendulum", kTargetStaysStill, PartDepth::Children);
  pendulumTrans = FindTargetPart(*this, "Pendulum", "Pendulum", kTargetStaysStill, PartDepth::Children);
  if (targetPendulumTrans && pendulumTrans) {
    // Built once and left paused; OnReset restarts this same sequence on each try, which is why it
    // must not be killed when it completes. The two arms swing one after the other, each for
    // kSwingSeconds.
    seq = engine::tween::NewSequence();
    seq.Append(engine::tween::LocalRotate(targetPendulumTrans->transform(), {0, 0, -kSwingDegrees}, kSwingSeconds)
                   .SetEase(curve)
                   .OnComplete([this] { OnMoveComplete(); }))
        .Append(engine::tween::LocalRotate(pendulumTrans->transform(), {0, 0, kSwingDegrees}, kSwingSeconds)
                    .SetEase(curve)
                    .OnComplete([this] { OnMoveComplete(); }));
    seq.SetLoops(-1, engine::LoopType::Restart).SetAutoKill(false).SetTarget(this);
    seq.Pause();
  }
  TargetBehaviour::onCreate();
}

// Runs at the end of each arm's swing, so the sound plays twice per loop of the sequence.
void Pendulum::OnMoveComplete() { PlayEffect("pendulum"); }

void Pendulum::OnReset() {
  TargetBehaviour::OnReset();
  // The sequence exists only if both parts were found, so this return also guards the Restart
  // below.
  if (!targetPendulumTrans || !pendulumTrans) return;
  // A hit may have frozen either arm in mid-swing, so both go back to zero rotation before the
  // sequence starts over.
  targetPendulumTrans->transform().SetLocalRotation(engine::Quaternion::identity());
  pendulumTrans->transform().SetLocalRotation(engine::Quaternion::identity());
  seq.Restart();
}

// Pauses rather than kills, because OnReset needs the sequence again.
void Pendulum::OnPlayHit() { seq.Pause(); }
void Pendulum::OnStop() { seq.Pause(); }

engine::Vector3 Pendulum::GetTargetPos() { return transform().position() + engine::Vector3{-2, 0, 0}; }

std::optional<ExposureForecast::Exposure> Pendulum::ExposureAt(float secondsAhead) const {
  if (!targetPendulumTrans || !seq.IsPlaying()) return std::nullopt;
  const engine::Transform& arm = targetPendulumTrans->transform();
  // One full cycle is two swings, the target arm's and then the other arm's.
  const float into = std::fmod(std::max(0.0f, seq.Elapsed() + secondsAhead), 2 * kSwingSeconds);
  // In the second half the target arm is taken to rest at zero while the other arm swings, which
  // matches the tween as long as the curve ends at 0.
  const float angle = into < kSwingSeconds ? -kSwingDegrees * Eased(curve, into / kSwingSeconds) : 0.0f;
  // The bullseye is read where it is now, so it is turned only by the angle still to go: with the
  // arm at -10 and a forecast of -25, by -15.
  const engine::Vector2 point =
      TurnedAbout(BullseyeOr(gradePoint(), arm), arm.position().xy(), angle - AngleZ(arm.localRotation()));
  return Exposure{point, ReachOf(arm, kReach)};
}

// =============================================================================================
// RolyPolyToy

void RolyPolyToy::OnReset() {
  TargetBehaviour::OnReset();
  // The old loop has to go before the pose is set, or it would go on turning the same transform
  // beside the new one.
  engine::tween::Kill(&transform());
  // The rock runs from this angle to its opposite and back, and ExposureAt counts on kTilt as the
  // start.
  transform().SetLocalEulerAngles({0, 0, kTilt});
  rock = engine::tween::LocalRotate(transform(), {0, 0, -kTilt}, kRockSeconds)
             .SetLoops(-1, engine::LoopType::Yoyo)
             .SetEase(engine::Ease::InOutQuad);
}

void RolyPolyToy::OnPlayHit() { engine::tween::Kill(&transform()); }
void RolyPolyToy::OnStop() { engine::tween::Kill(&transform()); }

engine::Vector3 RolyPolyToy::GetTargetPos() { return transform().position() + engine::Vector3{0, 2.5f, 0}; }

std::optional<ExposureForecast::Exposure> RolyPolyToy::ExposureAt(float secondsAhead) const {
  if (!rock.IsPlaying()) return std::nullopt;
  const float p = PassProgress(rock, kRockSeconds, secondsAhead, true);
  // The yoyo progress is already reversed on the way back, so one formula serves both directions.
  // At p = 0.25 the ease gives 0.125 and the angle is 0.75 * kTilt; at p = 0.5 it is 0.
  const float angle = kTilt - 2 * kTilt * engine::EvaluateEase(engine::Ease::InOutQuad, p);
  const engine::Transform& t = transform();
  const engine::Vector2 point =
      TurnedAbout(BullseyeOr(gradePoint(), t), t.position().xy(), angle - AngleZ(t.localRotation()));
  return Exposure{point, ReachOf(t, kReach)};
}

// =============================================================================================
// PaperPlane

void PaperPlane::Describe(engine::Fields<PaperPlane>& f) {
  f.Base<TargetBehaviour>();
  f("bounce", &PaperPlane::bounce);
  f("fly", &PaperPlane::fly);
}

void PaperPlane::onCreate() {
  TargetBehaviour::onCreate();
  planeTrans = FindTargetPart(*this, "PaperPlane", "Plane", kTargetStaysStill, PartDepth::Children);
}

void PaperPlane::OnReset() {
  TargetBehaviour::OnReset();
  Fly();
}

// The motion is split over two transforms, the target's own and the plane part's, so both have to
// be cleared.
void PaperPlane::KillTweens() {
  engine::tween::Kill(&transform());
  if (planeTrans) engine::tween::Kill(&planeTrans->transform());
}

void PaperPlane::Fly() {
  KillTweens();
  if (!planeTrans) return;
  engine::Transform& own = transform();
  // The start pose is set before the tweens are made, since they run from the values they find and
  // the forecast assumes exactly these.
  own.SetLocalPosition({0, 0, 0});
  own.SetLocalRotation(engine::Quaternion::identity());
  own.SetLocalEulerAngles({0, 0, kStartTilt});
  engine::Transform& plane = planeTrans->transform();
  plane.SetLocalPosition(kPlaneStart);
  // Three loops combine into the flight: the target itself bobs and tilts while the plane part
  // drifts inside it. The bob repeats every kBounceSeconds, the other two every kDriftSeconds.
  bob =
      engine::tween::LocalMoveY(own, kBounceY, kBounceSeconds).SetEase(bounce).SetLoops(-1, engine::LoopType::Restart);
  tilt = engine::tween::LocalRotate(own, {0, 0, kEndTilt}, kDriftSeconds)
             .SetEase(bounce)
             .SetLoops(-1, engine::LoopType::Restart);
  drift =
      engine::tween::LocalMove(plane, kPlaneEnd, kDriftSeconds).SetEase(fly).SetLoops(-1, engine::LoopType::Restart);
}

void PaperPlane::OnPlayHit() { KillTweens(); }
void PaperPlane::OnStop() { KillTweens(); }

engine::Vector3 PaperPlane::GetTargetPos() {
  if (!planeTrans) return transform().position();
  return planeTrans->transform().position() + engine::Vector3{-1, -0.8f, 0};
}

std::optional<ExposureForecast::Exposure> PaperPlane::ExposureAt(float secondsAhead) const {
  // Checking the bob is enough for all three tweens, because Fly starts them together and
  // KillTweens ends them together.
  if (!planeTrans || !bob.IsPlaying()) return std::nullopt;
  const engine::Transform& own = transform();
  const engine::Transform& plane = planeTrans->transform();
  // The bullseye in the target's own space, carried by the plane's drift.
  const engine::Vector2 bullseye = BullseyeOr(gradePoint(), plane);
  // Using the target's own z keeps the flat bullseye point in the target's plane before it is
  // taken into local space.
  const engine::Vector3 inOwn = own.InverseTransformPoint({bullseye.x, bullseye.y, own.position().z});
  const engine::Vector3 planeThen =
      kPlaneStart + (kPlaneEnd - kPlaneStart) * Eased(fly, PassProgress(drift, kDriftSeconds, secondsAhead, false));
  // The bullseye rides on the plane part, so it shifts by the distance the plane has still to
  // drift from where it is now.
  const engine::Vector3 local = inOwn + (planeThen - plane.localPosition());
  const float y = kBounceY * Eased(bounce, PassProgress(bob, kBounceSeconds, secondsAhead, false));
  const float angle =
      kStartTilt + (kEndTilt - kStartTilt) * Eased(bounce, PassProgress(tilt, kDriftSeconds, secondsAhead, false));
  // Rebuilds the target's local transform as it will be: scale first, then the forecast tilt, then
  // the bob height. The offset has no x or z because Fly puts the target at its local origin.
  const engine::Vector3 inParent = engine::Vector3{0, y, 0} + engine::Quaternion::Euler(0, 0, angle) *
                                                                  engine::Vector3::Scale(own.localScale(), local);
  const engine::Transform* parent = own.parent();
  const engine::Vector3 world = parent ? parent->TransformPoint(inParent) : inParent;
  return Exposure{world.xy(), ReachOf(plane, kReach)};
}

// =============================================================================================
// Grape

void Grape::Describe(engine::Fields<Grape>& f) {
  f.Base<TargetBehaviour>();
  f("face", &Grape::face);
  f("happy", &Grape::happy);
  f("sad", &Grape::sad);
  f("eyeFlickering", &Grape::eyeFlickering);
  f("jump", &Grape::jump);
}

void Grape::onCreate() {
  TargetBehaviour::onCreate();
  grapeTrans = FindTargetPart(*this, "Grape", "Grape", kTargetStaysStill, PartDepth::Children);
  // The eyes may sit deeper in the hierarchy than the grape, hence the search through all
  // descendants.
  eyesTrans = FindTargetPart(*this, "Grape", "Eyes", kTargetStaysStill, PartDepth::Descendants);
}

void Grape::ShowFace(const SpritePtr& sprite) {
  if (engine::SpriteRenderer* r = face.get()) r->SetSprite(sprite);
}

void Grape::OnReset() {
  TargetBehaviour::OnReset();
  // Ends the loops of the previous try first, so that they cannot write over the scale and
  // position set below.
  OnStop();
  ShowFace(sad);
  if (eyesTrans) {
    engine::Transform& eyes = eyesTrans->transform();
    eyes.SetLocalScale(engine::Vector3::one());
    // Blinks by squeezing the y scale from the full size set above towards kBlinkScale, shaped by
    // the authored curve.
    engine::tween::ScaleY(eyes, kBlinkScale, kBlinkSeconds)
        .SetEase(eyeFlickering)
        .SetLoops(-1, engine::LoopType::Restart);
  }
  if (grapeTrans) {
    engine::Transform& grape = grapeTrans->transform();
    grape.SetLocalPosition({0, 0, 0});
    hop = engine::tween::LocalMoveY(grape, kHopY, kHopSeconds).SetEase(jump).SetLoops(-1, engine::LoopType::Restart);
  }
}

// Only the hop ends on a hit; the eyes go on blinking until OnStop or the next reset.
void Grape::OnPlayHit() {
  ShowFace(happy);
  if (grapeTrans) engine::tween::Kill(&grapeTrans->transform());
}

void Grape::OnStop() {
  if (grapeTrans) engine::tween::Kill(&grapeTrans->transform());
  if (eyesTrans) engine::tween::Kill(&eyesTrans->transform());
}

std::optional<ExposureForecast::Exposure> Grape::ExposureAt(float secondsAhead) const {
  if (!grapeTrans || !hop.IsPlaying()) return std::nullopt;
  const engine::Transform& grape = grapeTrans->transform();
  const float y = kHopY * Eased(jump, PassProgress(hop, kHopSeconds, secondsAhead, false));
  const engine::Transform* parent = grape.parent();
  // Only the height still to go counts, since the bullseye is read at the present height. Now at
  // 0.3 with 0.5 forecast, the shift is 0.2, and a parent scaled by 2 makes it 0.4 in the world.
  const engine::Vector3 shift{0, y - grape.localPosition().y, 0};
  const engine::Vector2 point =
      BullseyeOr(gradePoint(), grape) + (parent ? parent->TransformVector(shift) : shift).xy();
  return Exposure{point, ReachOf(grape, kReach)};
}

// =============================================================================================
// Balloon

void Balloon::onCreate() {
  TargetBehaviour::onCreate();
  spriteTrans = FindTargetPart(*this, "Balloon", "Sprite", kTargetStaysStill, PartDepth::Children);
  if (!spriteTrans) return;
  // The local rotation is kept to restore the pose on each try. The angle is taken in world space
  // because the sway tween turns the world rotation.
  startRotation = spriteTrans->transform().localRotation();
  startAngle = AngleZ(spriteTrans->transform().rotation());
}

void Balloon::OnReset() {
  TargetBehaviour::OnReset();
  if (!spriteTrans) return;
  engine::Transform& t = spriteTrans->transform();
  engine::tween::Kill(&t);
  // From the authored pose each try, whatever angle the last hit left.
  t.SetLocalRotation(startRotation);
  // Measured again because the world angle also depends on the parents, which may have turned
  // since onCreate.
  startAngle = AngleZ(t.rotation());
  swing = engine::tween::Rotate(t, {0, 0, kSwayTo}, kSwaySeconds)
              .SetLoops(-1, engine::LoopType::Yoyo)
              .SetEase(engine::Ease::Linear);
}

void Balloon::OnPlayHit() {
  if (spriteTrans) engine::tween::Kill(&spriteTrans->transform());
}
void Balloon::OnStop() { OnPlayHit(); }

std::optional<ExposureForecast::Exposure> Balloon::ExposureAt(float secondsAhead) const {
  if (!spriteTrans || !swing.IsPlaying()) return std::nullopt;
  const engine::Transform& t = spriteTrans->transform();
  const float p = PassProgress(swing, kSwaySeconds, secondsAhead, true);
  // The sway is linear, so no easing is applied: at p = 0.5 the angle is midway between startAngle
  // and kSwayTo. Like startAngle, the present angle subtracted below is a world angle.
  const float angle = startAngle + (kSwayTo - startAngle) * p;
  const engine::Vector2 point =
      TurnedAbout(BullseyeOr(gradePoint(), t), t.position().xy(), angle - AngleZ(t.rotation()));
  return Exposure{point, ReachOf(t, kReach)};
}

// =============================================================================================
// Bubble

void Bubble::BubbleVariation::Describe(engine::Fields<BubbleVariation>& f) {
  f("trans", &BubbleVariation::trans);
  f("initPos", &BubbleVariation::initPos);
  f("moveTo", &BubbleVariation::moveTo);
  f("weaveDuration", &BubbleVariation::weaveDuration);
  f("moveDuration", &BubbleVariation::moveDuration);
}

// Starts one bubble from initPos to moveTo. Both points are given in the stage group's space but
// the tweens move the local position, so they pass through world space into the parent's space.
// With the group at x = 10, the parent at x = 12 and no scale or rotation, an initPos.x of 1 is 11
// in the world and -1 locally. An axis without a loop type plays once.
void Bubble::BubbleVariation::Reset(const engine::Transform* group, std::optional<engine::LoopType> xType,
                                    std::optional<engine::LoopType> yType) {
  engine::SceneObject* o = trans.get();
  if (!o) return;
  engine::Transform& t = o->transform();
  engine::tween::Kill(&t);
  // moveTo has only x and y, so the bubble keeps its starting depth in the group's space.
  const engine::Vector3 to{moveTo.x, moveTo.y, initPos.z};
  const engine::Vector3 worldFrom = group ? group->TransformPoint(initPos) : initPos;
  const engine::Vector3 worldTo = group ? group->TransformPoint(to) : to;
  const engine::Transform* parent = t.parent();
  localFrom = parent ? parent->InverseTransformPoint(worldFrom) : worldFrom;
  localTo = parent ? parent->InverseTransformPoint(worldTo) : worldTo;
  // Placed before the tweens are made, so that they start from localFrom, the point LocalAt
  // interpolates from.
  t.SetLocalPosition(localFrom);
  // x and y are separate tweens because they differ in duration and loop type; together they give
  // a zigzag path.
  weave = engine::tween::LocalMoveX(t, localTo.x, weaveDuration).SetEase(engine::Ease::Linear);
  if (xType) weave.SetLoops(-1, *xType);
  // Kept for LocalAt, which has to know whether odd passes run backwards. It is false when no loop
  // type is given.
  weaveYoyo = xType == engine::LoopType::Yoyo;
  rise = engine::tween::LocalMoveY(t, localTo.y, moveDuration).SetEase(engine::Ease::Linear);
  if (yType) rise.SetLoops(-1, *yType);
}

void Bubble::BubbleVariation::Stop() {
  // Leaves the bubble where it is; the tweens are only paused, and the next Reset kills them.
  if (engine::SceneObject* o = trans.get()) engine::tween::Pause(&o->transform());
}

// The local position some seconds ahead, or nothing unless both axes are moving. With a yoyo weave
// of 2 seconds and a rise of 8, a bubble 3 seconds in is halfway back in x (0.5) and 0.375 of the
// way in y.
std::optional<engine::Vector3> Bubble::BubbleVariation::LocalAt(float secondsAhead) const {
  if (!weave.IsPlaying() || !rise.IsPlaying()) return std::nullopt;
  const float px = PassProgress(weave, weaveDuration, secondsAhead, weaveYoyo);
  const float py = PassProgress(rise, moveDuration, secondsAhead, false);
  return engine::Vector3{localFrom.x + (localTo.x - localFrom.x) * px, localFrom.y + (localTo.y - localFrom.y) * py,
                         localFrom.z};
}

void Bubble::Describe(engine::Fields<Bubble>& f) {
  f.Base<TargetBehaviour>();
  f("bubbleVariations", &Bubble::bubbleVariations);
}

void Bubble::onCreate() {
  TargetBehaviour::onCreate();
  if (bubbleVariations.empty()) {
    LogTargetProblem(*this, "Bubble", "no bubbleVariations", kTargetStaysStill);
    return;
  }
  for (size_t i = 0; i < bubbleVariations.size(); ++i) {
    const engine::SceneObject* o = bubbleVariations[i].trans.get();
    if (!o) {
      LogTargetProblem(*this, "Bubble", fmt::format("bubbleVariations {} has no trans", i), kTargetStaysStill);
    } else if (countingBubble < 0 && o->layer() == Bullet::kHitLayer) {
      // The forecast follows a single bubble, the first one on the layer bullets hit; later ones
      // on that layer are passed over. A negative index means none was found, and ExposureAt then
      // returns nothing.
      countingBubble = static_cast<int>(i);
    }
  }
}

void Bubble::OnReset() {
  TargetBehaviour::OnReset();
  // The weave swings to and fro while the rise jumps back to its start, which is what LocalAt
  // assumes for y.
  for (BubbleVariation& b : bubbleVariations)
    b.Reset(StageGroupOf(*this), engine::LoopType::Yoyo, engine::LoopType::Restart);
}

void Bubble::OnPlayHit() {
  for (BubbleVariation& b : bubbleVariations) b.Stop();
}
void Bubble::OnStop() { OnPlayHit(); }

std::optional<ExposureForecast::Exposure> Bubble::ExposureAt(float secondsAhead) const {
  if (countingBubble < 0) return std::nullopt;
  const BubbleVariation& b = bubbleVariations[static_cast<size_t>(countingBubble)];
  const auto local = b.LocalAt(secondsAhead);
  if (!local) return std::nullopt;
  const engine::Transform& t = b.trans->transform();
  // The difference is in the parent's space, so below it is turned into a world vector before it
  // is added to the bullseye's world position.
  const engine::Vector3 shift = *local - t.localPosition();
  const engine::Transform* parent = t.parent();
  const engine::Vector2 point = BullseyeOr(gradePoint(), t) + (parent ? parent->TransformVector(shift) : shift).xy();
  return Exposure{point, ReachOf(t, kReach)};
}

// =============================================================================================
// Soap

void Soap::onCreate() {
  TargetBehaviour::onCreate();
  for (engine::SpriteRenderer* r : sceneObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    // The soap's own sprite is left out, or HideBubbles would switch off the soap itself along
    // with its bubbles.
    if (r->sceneObject() == sceneObject()) continue;
    Bubble::BubbleVariation b;
    b.trans = r->sceneObject();
    // Only the object is filled in here; positions and durations are drawn anew at each hit.
    bubbleVariations.push_back(b);
  }
  if (bubbleVariations.empty()) LogTargetProblem(*this, "Soap", "no bubble sprites below the soap", kTargetStaysStill);
}

void Soap::HideBubbles() {
  for (Bubble::BubbleVariation& b : bubbleVariations) {
    b.Stop();
    if (engine::SceneObject* o = b.trans.get()) o->SetActive(false);
  }
}

void Soap::OnReset() {
  TargetBehaviour::OnReset();
  HideBubbles();
}

void Soap::OnStop() { HideBubbles(); }

void Soap::OnPlayHit() { MakeBubblesToAim(); }

// Sends every bubble out from the aim point, each with its own random end point and speeds.
// Entries whose object is gone are skipped.
void Soap::MakeBubblesToAim() {
  const engine::Transform* group = StageGroupOf(*this);
  // Read once before the loop, so that all bubbles leave from the same point.
  const engine::Vector3 aim = AimPoint();
  for (Bubble::BubbleVariation& b : bubbleVariations) {
    engine::SceneObject* o = b.trans.get();
    if (!o) continue;
    o->SetActive(true);
    // The aim point is in world space while Reset expects initPos in the group's space, so it is
    // converted here and Reset converts it back.
    b.initPos = group ? group->InverseTransformPoint(aim) : aim;
    b.moveDuration = engine::Random::Range(kMinRise, kMaxRise);
    b.weaveDuration = engine::Random::Range(kMinWeave, kMaxWeave);
    const float toX = engine::Random::Range(kMinToX, kMaxToX);
    b.moveTo = {toX, engine::Random::Range(kMinToY, kMaxToY)};
    // The rise plays once and ends at its drawn height, while the weave goes on until HideBubbles
    // pauses it.
    b.Reset(group, engine::LoopType::Yoyo, std::nullopt);
  }
}

// =============================================================================================
// RotationPizza

void RotationPizza::onCreate() {
  TargetBehaviour::onCreate();
  tweener = GetComponent<Orvo::Tween::RotationTweener>();
  if (!tweener) LogTargetProblem(*this, "RotationPizza", "no RotationTweener on the pizza", kTargetStaysStill);
}

void RotationPizza::OnReset() {
  TargetBehaviour::OnReset();
  // A retry turns again from the tweener's start, not from where the hit froze it.
  if (auto* t = tweener.get()) t->Play();
}

void RotationPizza::OnPlayHit() {
  if (auto* t = tweener.get()) t->Stop();
}

std::optional<ExposureForecast::Exposure> RotationPizza::ExposureAt(float secondsAhead) const {
  const Orvo::Tween::RotationTweener* t = tweener.get();
  // A duration of zero or less is turned away because both the fmod and the division below need a
  // positive one.
  if (!t || !t->IsPlaying() || t->duration <= 0) return std::nullopt;
  float into = t->TimeSinceStartTween() + secondsAhead;
  if (t->isLoop) into = std::fmod(into, t->duration);
  // With a duration of 4 and 5 seconds reached, a looping tweener wraps to 1 and gives 0.25; one
  // that plays once gives 1.25, held at 1, its end pose.
  const float p = std::clamp(into / t->duration, 0.0f, 1.0f);
  const float angle = t->fromLocalRotation.z + (t->toLocalRotation.z - t->fromLocalRotation.z) * Eased(t->animCurve, p);
  const engine::Transform& own = transform();
  // The tweener's angles are local, so the present angle subtracted here is the local one as well.
  const engine::Vector2 point =
      TurnedAbout(BullseyeOr(gradePoint(), own), own.position().xy(), angle - AngleZ(own.localRotation()));
  return Exposure{point, ReachOf(own, kReach)};
}

}  // namespace quorl
