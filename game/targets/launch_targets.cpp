#include "game/targets/launch_targets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "game/results/grade_point.h"
#include "game/shooting/bullet.h"
#include "lib/util/util.h"

namespace quorl {

using Orvo::Util::Util;

namespace {

// A vector of length 1, or 0 when it is too short to have a direction.
engine::Vector2 Unit(engine::Vector2 v) {
  const float m = v.magnitude();
  return m > 0.00001f ? v / m : engine::Vector2{};
}
engine::Vector3 Unit(engine::Vector3 v) {
  const float m = v.magnitude();
  return m > 0.00001f ? v / m : engine::Vector3{};
}

// The place of `t` in `group`'s space (world space without a group).
engine::Vector3 InGroup(const engine::Transform& t, const engine::SceneObject* group) {
  return group ? group->transform().InverseTransformPoint(t.position()) : t.position();
}

}  // namespace

// =============================================================================================
// Ball

void Ball::GoalPost::Describe(engine::Fields<GoalPost>& f) {
  f("x", &GoalPost::x);
  f("y", &GoalPost::y);
  f("width", &GoalPost::width);
  f("height", &GoalPost::height);
}

void Ball::Describe(engine::Fields<Ball>& f) {
  f.Base<TargetBehaviour>();
  f("shootPower", &Ball::shootPower);
  f("goalPost", &Ball::goalPost);
}

void Ball::OnInject(engine::Injector& injector) {
  TargetBehaviour::OnInject(injector);
  bullet = injector.Resolve<Bullet>();
}

void Ball::onCreate() {
  shadow = FindTargetPart(*this, "Ball", "Shadow");
  originLocalPos = transform().localPosition().xy();
  TargetBehaviour::onCreate();
}

void Ball::onEnable() {
  TargetBehaviour::onEnable();
  Util::StartRoutineSingleton(*this, makePerspective, MakePerspective());
}

void Ball::OnReset() {
  TargetBehaviour::OnReset();
  engine::tween::Kill(&transform());
  gradeAtKick.reset();
  // The rotation an earlier kick left stays: a ball at rest may lie any way up.
  if (engine::SceneObject* s = shadow.get()) s->SetActive(true);
}

float Ball::PerspectiveScale(engine::Vector2 local) {
  return std::max(kMinScale, 1.5f - 0.0625f * engine::Vector2::Distance(local, kPerspectivePoint));
}

engine::Routine Ball::MakePerspective() {
  for (;;) {
    // In the group's space: in world space the point would move with the
    // group as it slides in, and the scale would pass through 0.
    // z stays 1: a flat scale would make the ball's matrix singular.
    const float s = PerspectiveScale(transform().localPosition().xy());
    transform().SetLocalScale({s, s, 1});
    co_await engine::WaitForSeconds(kPerspectiveInterval);
  }
}

engine::Vector2 Ball::KickDirection(engine::Vector3 aim) const {
  engine::Vector3 d = Unit(transform().position() - aim);
  d.x /= kSteer;
  engine::Vector2 dir = Unit(d.xy());
  dir.y = std::fabs(dir.y);
  return dir;
}

engine::Vector2 Ball::LandingFor(engine::Vector3 aim) const {
  return transform().localPosition().xy() + KickDirection(aim) * shootPower;
}

bool Ball::InGoal(engine::Vector2 p) const {
  const engine::Rect goal = goalPost.rect();
  return p.x >= goal.x && p.x < goal.xMax() && p.y >= goal.y && p.y < goal.yMax();
}

bool Ball::IsHitCondition() { return InGoal(LandingFor(AimPoint())); }

Grade Ball::CalculateGrade() { return gradeAtKick ? *gradeAtKick : TargetBehaviour::CalculateGrade(); }

void Ball::OnPlayShoot() { gradeAtKick.reset(); }

void Ball::OnPlayHit() {
  gradeAtKick = TargetBehaviour::CalculateGrade();
  Kick();
}

void Ball::OnPlayMiss() {
  if (Bullet* b = bullet.get(); b && b->IsRayCastHit()) Kick();
}

void Ball::Kick() {
  const engine::Vector2 landing = LandingFor(AimPoint());
  engine::Transform& t = transform();
  engine::tween::LocalRotate(t, {0, 0, kKickSpin}, kKickSeconds, engine::RotateMode::Fastest);
  engine::tween::LocalMove(t, {landing.x, landing.y, 0}, kKickSeconds);
  if (engine::SceneObject* s = shadow.get()) s->SetActive(false);
}

std::optional<ExposureForecast::Exposure> Ball::ExposureAt(float) const {
  if (!isActiveAndEnabled() || engine::tween::IsTweening(&transform())) return std::nullopt;
  // Landing spots to try, from the goal's centre outwards; the first the
  // kick can reach wins. A kick always carries shootPower and goes upwards,
  // so after a near miss the centre may be out of reach.
  const engine::Vector2 from = transform().localPosition().xy();
  const engine::Rect goal = goalPost.rect();
  const engine::Vector2 centre = goal.center();
  engine::Vector2 towards = centre;
  bool found = false;
  for (int ring = 0; ring <= 4 && !found; ++ring)
    for (int k = 0; k < (ring == 0 ? 1 : 16) && !found; ++k) {
      const float angle = static_cast<float>(k) * 3.14159265f / 8;
      const float out = 0.4f * static_cast<float>(ring) / 4;
      const engine::Vector2 spot{centre.x + out * goal.width * std::cos(angle),
                                 centre.y + out * goal.height * std::sin(angle)};
      const engine::Vector2 u = Unit(spot - from);
      if (u.y < 0) continue;
      const engine::Vector2 landing = from + u * shootPower;
      const engine::Vector2 inset{goal.width * 0.2f, goal.height * 0.2f};
      if (landing.x >= goal.x + inset.x && landing.x < goal.xMax() - inset.x && landing.y >= goal.y + inset.y &&
          landing.y < goal.yMax() - inset.y) {
        towards = spot;
        found = true;
      }
    }
  // The kick's direction u comes from d = (2.5 u.x, u.y) before the squeeze.
  const engine::Vector2 u = Unit(towards - from);
  const engine::Vector2 d = Unit(engine::Vector2{kSteer * u.x, std::max(u.y, 0.0f)});
  const float scale = std::fabs(transform().lossyScale().y);
  const engine::Vector2 ball = transform().position().xy();
  // As deep below the centre as the authored bullseye, so the kick spot's
  // grade is the bullseye's; the stage makes every shot inside the S ring
  // land in the goal, so that ring is the reach.
  const GradePoint* bullseye = gradePoint();
  const float depth = bullseye ? engine::Vector2::Distance(bullseye->GetXPos(), ball) : kKickDepth * scale;
  const float reach = bullseye ? bullseye->GetPointsDistance()[0] : kKickReach * scale;
  return Exposure{ball - d * depth, reach};
}

// =============================================================================================
// BurstBodies

void BurstBodies::Collect(engine::SceneObject& holder, const engine::Transform* groupTransform) {
  group = groupTransform ? groupTransform->sceneObject() : nullptr;
  bodies.clear();
  places.clear();
  for (engine::Rigidbody2D* body : holder.GetComponentsInChildren<engine::Rigidbody2D>(false)) {
    bodies.emplace_back(body);
    places.push_back({InGroup(body->transform(), group.get()), body->transform().localRotation()});
  }
}

void BurstBodies::Stop(bool kinematic) {
  for (const auto& ref : bodies) {
    engine::Rigidbody2D* body = ref.get();
    if (!body) continue;
    if (kinematic) {
      Util::Stop(*body);
    } else {
      body->SetVelocity({0, 0});
      body->SetAngularVelocity(0);
    }
  }
}

void BurstBodies::ResetPlaces() {
  const engine::SceneObject* g = group.get();
  for (size_t i = 0; i < bodies.size(); ++i) {
    engine::Rigidbody2D* body = bodies[i].get();
    if (!body) continue;
    engine::Transform& t = body->transform();
    t.SetPosition(g ? g->transform().TransformPoint(places[i].inGroup) : places[i].inGroup);
    t.SetLocalRotation(places[i].localRotation);
  }
}

void BurstBodies::Pop(float spreadX, float upY) {
  for (const auto& ref : bodies)
    if (engine::Rigidbody2D* body = ref.get())
      Util::Pop(*body, {engine::Random::Range(-spreadX, spreadX), upY}, engine::Random::Range(0.0f, 3.0f));
}

// =============================================================================================
// BowlBurst: Popcorn and Cereal

void BowlBurst::onCreate() {
  if (engine::SceneObject* holder = FindTargetPart(*this, burst.tag, burst.holder)) {
    pieces.Collect(*holder, transform().parent());
    pieces.Stop(true);
  }
  TargetBehaviour::onCreate();
}

void BowlBurst::OnReset() {
  TargetBehaviour::OnReset();
  CancelInvoke(burst.stopName);
  pieces.Stop(true);
  pieces.ResetPlaces();
}

void BowlBurst::OnPlayHit() {
  pieces.Pop(burst.spreadX, burst.upY);
  Invoke(burst.stopName, burst.stopDelay, [this] { StopPieces(); });
}

// =============================================================================================
// PieceOfPopcorn

void PieceOfPopcorn::onCreate() {
  engine::Transform* parent = transform().parent();
  engine::Transform* holder = parent ? parent->Find("Corns") : nullptr;
  if (holder) {
    cornsRigidBody.Collect(*holder->sceneObject(), parent);
  } else {
    LogTargetProblem(*this, "PieceOfPopcorn", "no sibling named \"Corns\"");
  }
  TargetBehaviour::onCreate();
}

void PieceOfPopcorn::OnReset() {
  TargetBehaviour::OnReset();
  // Each try the pieces fall again from rest, not with the speed they had.
  cornsRigidBody.Stop(false);
  cornsRigidBody.ResetPlaces();
  CancelInvoke("StopCorns");
  Invoke("StopCorns", kSettleDelay, [this] { StopCorns(); });
  resetAt = engine::Time::time();
}

void PieceOfPopcorn::StopCorns() { cornsRigidBody.Stop(false); }

std::optional<ExposureForecast::Exposure> PieceOfPopcorn::ExposureAt(float secondsAhead) const {
  if (!isActiveAndEnabled() || resetAt < 0) return std::nullopt;
  // Until the pieces are stilled they may still tumble in front of the bowl.
  if (engine::Time::time() + secondsAhead < resetAt + kSettleDelay + 0.2f) return std::nullopt;
  const GradePoint* point = gradePoint();
  const engine::Vector2 at = point ? point->GetXPos() : transform().position().xy();
  return Exposure{at, kReach * std::fabs(transform().lossyScale().y)};
}

// =============================================================================================
// ToiletPaperHolder

void ToiletPaperHolder::onCreate() {
  TargetBehaviour::onCreate();
  if (engine::SceneObject* roll = FindTargetPart(*this, "ToiletPaperHolder", "ToiletPaper")) {
    toiletPaper = roll->GetComponent<engine::Rigidbody2D>();
    if (!toiletPaper) LogTargetProblem(*this, "ToiletPaperHolder", "\"ToiletPaper\" has no 2D body");
  }
  if (engine::SceneObject* front = FindTargetPart(*this, "ToiletPaperHolder", "ToiletPaperHolderFront"))
    toiletPaperHolderFrontSprite = front->GetComponent<engine::SpriteRenderer>();
}

void ToiletPaperHolder::OnReset() {
  TargetBehaviour::OnReset();
  CancelInvoke("StopToiletPaper");
  if (engine::Rigidbody2D* roll = toiletPaper.get()) {
    Util::Stop(*roll);
    roll->transform().SetLocalPosition(kRollPlace);
    roll->transform().SetLocalRotation({});
  }
  if (engine::SpriteRenderer* front = toiletPaperHolderFrontSprite.get()) front->SetSortingOrder(kFrontOrderAtRest);
}

void ToiletPaperHolder::OnPlayHit() {
  if (engine::Rigidbody2D* roll = toiletPaper.get())
    Util::Pop(*roll, kPopVelocity, engine::Random::Range(kMinSpin, kMaxSpin));
  CancelInvoke("StopToiletPaper");
  Invoke("StopToiletPaper", kStopDelay, [this] { StopToiletPaper(); });
  // The roll flies in front of the holder.
  if (engine::SpriteRenderer* front = toiletPaperHolderFrontSprite.get()) front->SetSortingOrder(kFrontOrderFlying);
}

void ToiletPaperHolder::StopToiletPaper() {
  if (engine::Rigidbody2D* roll = toiletPaper.get()) Util::Stop(*roll);
}

void ToiletPaperHolder::OnStop() { StopToiletPaper(); }

engine::Vector3 ToiletPaperHolder::GetTargetPos() {
  return transform().position() + engine::Vector3{0, kTargetRise, 0};
}

}  // namespace quorl
