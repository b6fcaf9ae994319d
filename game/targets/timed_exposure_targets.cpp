/*
 * Runs shooting targets whose hittable spot appears, moves or vanishes on a clock. A reset puts a
 * target in its starting pose and starts its cycle, mostly as a single stored routine; a hit stops
 * that cycle. The cycles stamp the time at which the current phase began, and ExposureAt adds the
 * seconds ahead to the clock and replays the schedule from that stamp, without touching the scene.
 * Timings and eases therefore live twice, once in the cycle and once in the forecast, and must
 * change together. Where grading is overridden, the ring radii are laid around the exposed spot
 * nearest the aim.
 */
#include "game/targets/timed_exposure_targets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/log.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation.h"
#include "game/results/grade_point.h"
#include "lib/tween/tweeners.h"
#include "lib/util/util.h"

namespace quorl {

using Orvo::Util::Util;

namespace {

float Now() { return engine::Time::time(); }

// Bounding box of a polygon's points: centre and half extents.
struct Box {
  engine::Vector2 centre{};
  engine::Vector2 half{};
};
Box BoundsOf(const std::vector<engine::Vector2>& points) {
  // front() needs at least one point; an empty polygon gives a zero box, and so a forecast radius
  // of 0.
  if (points.empty()) return {};
  engine::Vector2 lo = points.front(), hi = points.front();
  for (const auto& p : points) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Points spanning (0, 0) to (4, 2) give centre (2, 1) and half extents (2, 1).
  return {{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2}, {(hi.x - lo.x) / 2, (hi.y - lo.y) / 2}};
}

// A collider's centre in its object's local space, and the radius of a
// circle around it that lies inside the shape (roughly, for polygons).
struct Shape {
  engine::Vector2 centre{};
  // In the collider's own units, before scaling; callers multiply it by MinScale. It stays 0 for a
  // collider type ShapeOf does not know, which leaves a bare point.
  float radius = 0;
};
Shape ShapeOf(const engine::Collider2D& c) {
  Shape s{c.offset(), 0};
  if (const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(&c)) {
    s.radius = circle->radius();
  } else if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(&c)) {
    // Half the shorter side is the largest circle that fits around a box's centre: 2 x 1 gives
    // 0.5.
    s.radius = std::min(box->size().x, box->size().y) / 2;
  } else if (const auto* poly = dynamic_cast<const engine::PolygonCollider2D*>(&c)) {
    const Box b = BoundsOf(poly->points());
    // The points are taken as relative to the collider's offset, so the box centre is added to the
    // offset instead of replacing it.
    s.centre = s.centre + b.centre;
    // The bounding box overstates a polygon; its inner part is safe.
    s.radius = 0.6f * std::min(b.half.x, b.half.y);
  }
  return s;
}

// Takes the smaller axis so that a circle scaled by it still fits a squashed object: a scale of
// (1, 0.2) gives 0.2. The absolute values keep a mirrored object from producing a negative radius.
float MinScale(const engine::Transform& t) {
  const engine::Vector3 s = t.lossyScale();
  return std::min(std::fabs(s.x), std::fabs(s.y));
}

// Where a collider is now, as an exposure.
ExposureForecast::Exposure ExposureOf(const engine::Collider2D& c) {
  const Shape s = ShapeOf(c);
  const engine::Transform& t = c.transform();
  const engine::Vector3 world = t.TransformPoint({s.centre.x, s.centre.y, 0});
  return {{world.x, world.y}, s.radius * MinScale(t)};
}

// Where a collider will be once its object stands at local height `localY`
// (x, rotation and scale as they are now).
ExposureForecast::Exposure ExposureAtLocalY(const engine::Collider2D& c, float localY) {
  const engine::Transform& t = c.transform();
  const Shape s = ShapeOf(c);
  // Works on a copy of the local position: the live object must not move just because a forecast
  // was asked for.
  engine::Vector3 local = t.localPosition();
  local.y = localY;
  const engine::Vector3 scale = t.localScale();
  // Applies scale, then rotation, then translation by hand. The object's own TransformPoint would
  // use its present height instead of localY.
  const engine::Vector3 centre =
      local + t.localRotation() * engine::Vector3{s.centre.x * scale.x, s.centre.y * scale.y, 0};
  const engine::Transform* parent = t.parent();
  // Without a parent the local space is already the world's.
  const engine::Vector3 world = parent ? parent->TransformPoint(centre) : centre;
  return {{world.x, world.y}, s.radius * MinScale(t)};
}

// The grade of `aim` against a bullseye at `centre`, with the radii of the
// authored rings (S without a GradePoint).
Grade GradeAround(const GradePoint* point, engine::Vector2 centre, engine::Vector3 aim) {
  // The ring index is cast straight to a grade, so the radii must be in the order of Grade's
  // values and grow outwards. With radii 0.1, 0.2 and 0.3, a distance of 0.15 fails the first test
  // and passes the second, giving index 1. A distance equal to a radius falls to the next ring,
  // and one beyond the last ring is a C.
  if (!point) return Grade::S;
  const float distance = engine::Vector2::Distance(centre, {aim.x, aim.y});
  const auto& radii = point->GetPointsDistance();
  for (size_t i = 0; i < radii.size(); ++i)
    if (distance < radii[i]) return static_cast<Grade>(i);
  return Grade::C;
}

// Of the exposures, the one nearest the aim.
std::optional<ExposureForecast::Exposure> Nearest(const std::vector<ExposureForecast::Exposure>& exposures,
                                                  engine::Vector3 aim) {
  std::optional<ExposureForecast::Exposure> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (const auto& e : exposures) {
    const float d = engine::Vector2::Distance(e.point, {aim.x, aim.y});
    // The strict comparison keeps the earlier exposure on a tie. An empty list leaves the result
    // empty, which the grading methods answer with the base class's grade.
    if (d < bestDistance) {
      bestDistance = d;
      best = e;
    }
  }
  return best;
}

// Whole steps of `interval` from `since` to `at` (0 for a bad interval).
int StepsBetween(float since, float at, float interval) {
  // Written as a negated test so that a NaN interval is refused along with zero and negative ones.
  // For a good interval the result rounds down: 2.5 s at an interval of 1 is 2 steps.
  if (!(interval > 0) || at <= since) return 0;
  return static_cast<int>(std::floor((at - since) / interval));
}

// An empty curve leaves the tween's default ease in place. The tween is handed back so that
// callers can chain their completion callback.
engine::Tween Eased(engine::Tween tween, const engine::AnimationCurve& curve) {
  if (!curve.empty()) tween.SetEase(curve);
  return tween;
}

}  // namespace

// =============================================================================================
// TargetPanel

void TargetPanel::Describe(engine::Fields<TargetPanel>& f) {
  f.Base<TargetBehaviour>();
  f("standSec", &TargetPanel::standSec);
  f("upAnimationCurve", &TargetPanel::upAnimationCurve);
  f("downAnimationCurve", &TargetPanel::downAnimationCurve);
}

void TargetPanel::onCreate() {
  TargetBehaviour::onCreate();
  // The three lists run in parallel, one index per panel, and are filled together. A panel without
  // a "Sprite" still gets an entry, or the later indexes would no longer match.
  polygonCollider.clear();
  targetTrans.clear();
  targetSpriteTrans.clear();
  for (engine::PolygonCollider2D* c : GetComponentsInChildren<engine::PolygonCollider2D>(false)) {
    // The panel that turns is the parent of the object with the collider; a collider without a
    // parent enters none of the lists.
    engine::SceneObject* panel = c->sceneObject()->parent();
    if (!panel) continue;
    polygonCollider.emplace_back(c);
    targetTrans.emplace_back(panel);
    targetSpriteTrans.emplace_back(panel->Find("Sprite"));
  }
  laying.assign(polygonCollider.size(), false);
}

bool TargetPanel::CanCycle() const {
  if (polygonCollider.empty()) {
    LogTargetProblem(*this, "TargetPanel", "no panel has a polygon collider", kTargetStaysStill);
    return false;
  }
  // StandAndLay and ExposureAt index standSec by panel without a check, so 3 panels with 2 entries
  // would read past the end. Surplus entries do no harm and are not read.
  if (standSec.size() < polygonCollider.size()) {
    LogTargetProblem(*this, "TargetPanel",
                     fmt::format("{} panels but {} standSec entries", polygonCollider.size(), standSec.size()),
                     kTargetStaysStill);
    return false;
  }
  return true;
}

// The collider's enabled flag is the record of being up. It goes on when the raise ends and off
// only when the lay ends, so a panel that is tipping over still counts as exposed.
bool TargetPanel::IsExposed(int panel) const {
  if (!Util::IsValid(polygonCollider, panel)) return false;
  const engine::PolygonCollider2D* c = polygonCollider[static_cast<size_t>(panel)].get();
  return c && c->enabled();
}

void TargetPanel::KillPanelTweens() {
  // A retry in mid-stand would otherwise let the old tween stand the panel
  // and switch its collider on out of turn.
  for (const auto& panel : targetTrans)
    if (panel) engine::tween::Kill(&panel->transform());
  // A killed lay tween cannot be counted on to run the callback that clears its flag, and a flag
  // left set would hold StandAndLay in its waiting loop.
  std::fill(laying.begin(), laying.end(), false);
}

void TargetPanel::OnReset() {
  TargetBehaviour::OnReset();
  // The routine stops first, then the tweens, and only then is the pose set; a tween still alive
  // would turn the panels away from the lying angle again.
  Util::StopRoutineSingleton(*this, standAndLay);
  KillPanelTweens();
  for (const auto& c : polygonCollider)
    if (c) c->SetEnabled(false);
  for (const auto& panel : targetTrans)
    if (panel) panel->transform().SetLocalEulerAngles({kLyingAngle, 0, 0});
  // Marks that nothing has been raised yet, so ExposureAt gives no forecast until the routine has
  // stood its first panel.
  standingPanel = -1;
  // When the setup is refused the panels stay lying with their colliders off, and no routine runs.
  if (CanCycle()) Util::StartRoutineSingleton(*this, standAndLay, StandAndLay());
}

void TargetPanel::OnStop() {
  Util::StopRoutineSingleton(*this, standAndLay);
  KillPanelTweens();
}

// The completion callbacks capture only `this` and an index: small enough
// for std::function to keep without a heap allocation.
void TargetPanel::SetColliderEnabled(size_t index, bool enabled) {
  // Completion callbacks call this later, so the index is checked against the list as it is at
  // that moment.
  if (index >= polygonCollider.size()) return;
  if (engine::PolygonCollider2D* c = polygonCollider[index].get()) c->SetEnabled(enabled);
}

void TargetPanel::Stand(int i) {
  const auto index = static_cast<size_t>(i);
  engine::SceneObject* panel = targetTrans[index].get();
  if (!panel) return;
  // The collider goes on only when the raise completes, so a panel cannot be hit while rising. Lay
  // leaves it on until the panel is down, which makes a panel hittable for its standSec plus one
  // tween.
  Eased(engine::tween::LocalRotate(panel->transform(), {0, 0, 0}, kTweenSeconds), upAnimationCurve)
      .OnComplete([this, index] { SetColliderEnabled(index, true); });
}

void TargetPanel::Lay(int i) {
  const auto index = static_cast<size_t>(i);
  engine::SceneObject* panel = targetTrans[index].get();
  if (!panel) return;
  // Set before the tween starts, so that StandAndLay sees it straight away when the next panel is
  // this same one.
  laying[index] = true;
  Eased(engine::tween::LocalRotate(panel->transform(), {kLyingAngle, 0, 0}, kTweenSeconds), downAnimationCurve)
      .OnComplete([this, index] {
        SetColliderEnabled(index, false);
        if (index < laying.size()) laying[index] = false;
      });
}

engine::Routine TargetPanel::StandAndLay() {
  int i = 0;
  while (true) {
    // With one panel the next stand is the panel that is still lying down:
    // let its lay finish first, or the two tweens fight over it.
    while (laying[static_cast<size_t>(i)]) co_await engine::NextFrame();
    standingPanel = i;
    standSince = Now();
    Stand(i);
    // The wait covers the raise and the hold but not the lay. With several panels the next one
    // therefore starts rising in the same step in which this one starts lying down.
    co_await engine::WaitForSeconds(kTweenSeconds + standSec[static_cast<size_t>(i)]);
    Lay(i);
    i = Util::PlusPlus(i, polygonCollider);
  }
}

// Freezes the panels as they were when hit. The colliders are left alone, so IsExposed still tells
// CalculateGrade which panels were up.
void TargetPanel::OnPlayHit() {
  Util::StopRoutineSingleton(*this, standAndLay);
  KillPanelTweens();
}

engine::Vector3 TargetPanel::GetTargetPos() {
  std::vector<engine::SceneObject*> sprites;
  for (const auto& s : targetSpriteTrans)
    if (s) sprites.push_back(s.get());
  // The centre is empty when there is no sprite to average, and the target's own position stands
  // in.
  const auto centre = Util::Center2D(sprites);
  return centre ? *centre : transform().position();
}

// Gives the world point where the collider's centre lies once the panel is upright, whatever its
// angle now, so a panel still tilting is graded and forecast as if it stood.
engine::Vector2 TargetPanel::StandingCentre(int i) const {
  const auto index = static_cast<size_t>(i);
  const engine::SceneObject* panel = targetTrans[index].get();
  const engine::PolygonCollider2D* c = polygonCollider[index].get();
  if (!panel || !c) return {};
  // The collider's place in the panel's space, then the panel upright.
  const engine::Transform& colliderTransform = c->transform();
  const Shape s = ShapeOf(*c);
  engine::Vector3 local{s.centre.x, s.centre.y, 0};
  // Climbs from the collider to the panel, applying each object's scale, rotation and position,
  // and stops before the panel's own. Leaving out the panel's rotation is what stands it up.
  for (const engine::Transform* t = &colliderTransform; t && t != &panel->transform(); t = t->parent()) {
    const engine::Vector3 scale = t->localScale();
    local = t->localPosition() + t->localRotation() * engine::Vector3{local.x * scale.x, local.y * scale.y, 0};
  }
  const engine::Vector3 scale = panel->transform().lossyScale();
  // Only scale and position are applied here. A centre at (0, 1) in a panel of scale 2 standing at
  // (3, 0) ends at (3, 2).
  const engine::Vector3 world =
      panel->transform().position() + engine::Vector3{local.x * scale.x, local.y * scale.y, 0};
  return {world.x, world.y};
}

Grade TargetPanel::CalculateGrade() {
  // More than one panel may be exposed around a changeover, so all are collected and the one
  // nearest the aim is graded. The radius is 0 because Nearest looks only at the points.
  std::vector<Exposure> standing;
  for (int i = 0; i < PanelCount(); ++i)
    if (IsExposed(i)) standing.push_back({StandingCentre(i), 0});
  const engine::Vector3 aim = AimPoint();
  const auto nearest = Nearest(standing, aim);
  return nearest ? GradeAround(gradePoint(), nearest->point, aim) : TargetBehaviour::CalculateGrade();
}

// Replays StandAndLay's timing from standSince. If a tween took 0.5 s and standSec were 1, a panel
// raised at 10 would be up from 10.5 to 12; the next would start rising at 11.5 and be up from 12.
std::optional<ExposureForecast::Exposure> TargetPanel::ExposureAt(float secondsAhead) const {
  if (standingPanel < 0 || !standAndLay || !IsRoutineRunning(standAndLay)) return std::nullopt;
  const float at = Now() + secondsAhead;
  const int n = PanelCount();
  const auto exposureOf = [this](int i) {
    const Shape s = ShapeOf(*polygonCollider[static_cast<size_t>(i)]);
    const float scale = MinScale(polygonCollider[static_cast<size_t>(i)]->transform());
    return Exposure{StandingCentre(i), s.radius * scale};
  };
  // The panel before the standing one lies down during its first tween.
  if (n > 1 && at < standSince + kTweenSeconds) {
    // Adding n before the modulo keeps the index from going negative: panel 0 of 3 gives 2. On the
    // first stand after a reset the previous panel never stood, so its collider is off and there
    // is no forecast.
    const int previous = (standingPanel + n - 1) % n;
    return IsExposed(previous) ? std::optional<Exposure>(exposureOf(previous)) : std::nullopt;
  }
  // Walk the schedule forward: panel i is up from its stand's end to its
  // lay's end.
  float start = standSince;
  int i = standingPanel;
  // The bound ends the walk for a time too far ahead; the answer is then no forecast.
  for (int guard = 0; guard < 1000; ++guard) {
    const float up = start + kTweenSeconds;
    const float down = up + standSec[static_cast<size_t>(i)] + kTweenSeconds;
    // This is the gap of a lone panel, which has no neighbour still up while it rises.
    if (at < up) return std::nullopt;
    if (at < down) return exposureOf(i);
    const float nextStart = up + standSec[static_cast<size_t>(i)];
    // A lone panel has to finish its own lay before it rises again, as the waiting loop in
    // StandAndLay demands; with more, the next starts as soon as the hold ends.
    start = n == 1 ? down : nextStart;
    i = (i + 1) % n;
    if (at < start + kTweenSeconds && n > 1) return exposureOf((i + n - 1) % n);
  }
  return std::nullopt;
}

// =============================================================================================
// TrafficLight

void TrafficLight::Describe(engine::Fields<TrafficLight>& f) {
  f.Base<TargetBehaviour>();
  f("sequence", &TrafficLight::sequence);
  f("lightChangeInterval", &TrafficLight::lightChangeInterval);
}

void TrafficLight::onCreate() {
  TargetBehaviour::onCreate();
  // A missing object or component leaves a null in the lamp and a warning in the log. Glow and
  // collider are checked separately later on, so a lamp with only a glow still lights but cannot
  // be hit.
  const auto find = [this](const char* name, Lamp& lamp) {
    engine::SceneObject* o = Util::FindDeeply(sceneObject(), name);
    lamp.glow = o ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
    lamp.collider = o ? o->GetComponent<engine::CircleCollider2D>() : nullptr;
    if (!lamp.glow || !lamp.collider)
      engine::Log::Warningf("[ TrafficLight ] {}: \"{}\" needs a sprite renderer and a circle collider",
                            TargetPlace(*this), name);
  };
  find("RedGlow", red);
  find("YellowGlow", yellow);
  find("GreenGlow", green);
}

const TrafficLight::Lamp* TrafficLight::LampOf(TrafficLightType type) const {
  switch (type) {
    case TrafficLightType::red:
      return &red;
    case TrafficLightType::yellow:
      return &yellow;
    case TrafficLightType::green:
      return &green;
  }
  // Reached only by a value outside the three named ones; SwitchOn and ExposureAt check for the
  // null.
  return nullptr;
}

void TrafficLight::SwitchAllOff() {
  for (const Lamp* lamp : {&red, &yellow, &green}) {
    if (lamp->glow) lamp->glow->SetEnabled(false);
    if (lamp->collider) lamp->collider->SetEnabled(false);
  }
}

void TrafficLight::SwitchOn(TrafficLightType type) {
  const Lamp* lamp = LampOf(type);
  if (!lamp) return;
  if (lamp->glow) lamp->glow->SetEnabled(true);
  if (lamp->collider) lamp->collider->SetEnabled(true);
}

// Asks the colliders, not the routine, so the answer still holds after a hit has stopped the
// sequence. It relies on PlaySequence switching everything off before it lights a lamp.
std::optional<TrafficLight::TrafficLightType> TrafficLight::Lit() const {
  for (const auto type : {TrafficLightType::red, TrafficLightType::yellow, TrafficLightType::green}) {
    const Lamp* lamp = LampOf(type);
    if (lamp->collider && lamp->collider->enabled()) return type;
  }
  return std::nullopt;
}

void TrafficLight::OnReset() {
  TargetBehaviour::OnReset();
  litEntry = -1;
  // PlaySequence reads the first entry before any wait, so it must not start on an empty sequence.
  if (sequence.empty()) {
    SwitchAllOff();
    LogTargetProblem(*this, "TrafficLight", "the sequence is empty", kTargetStaysStill);
    Util::StopRoutineSingleton(*this, playSequence);
    return;
  }
  Util::StartRoutineSingleton(*this, playSequence, PlaySequence());
}

engine::Routine TrafficLight::PlaySequence() {
  int i = 0;
  while (true) {
    // Switching off comes first, or the previous lamp would stay lit and hittable beside the new
    // one.
    SwitchAllOff();
    SwitchOn(sequence[static_cast<size_t>(i)]);
    // The entry, not the colour, is kept: a colour may occur several times in the sequence, and
    // ExposureAt has to count on from the right place.
    litEntry = i;
    litSince = Now();
    co_await engine::WaitForSeconds(lightChangeInterval);
    i = Util::PlusPlus(i, sequence);
  }
}

void TrafficLight::OnPlayHit() { Util::StopRoutineSingleton(*this, playSequence); }

Grade TrafficLight::CalculateGrade() {
  const auto lit = Lit();
  const Lamp* lamp = lit ? LampOf(*lit) : nullptr;
  if (!lamp || !lamp->collider) return TargetBehaviour::CalculateGrade();
  // The rings are centred on the lit lamp's collider, so the same radii serve all three lamps.
  return GradeAround(gradePoint(), ExposureOf(*lamp->collider).point, AimPoint());
}

std::optional<ExposureForecast::Exposure> TrafficLight::ExposureAt(float secondsAhead) const {
  if (litEntry < 0 || sequence.empty() || !IsRoutineRunning(playSequence)) return std::nullopt;
  // Entry 2 of 4, lit for 0.5 s at an interval of 1 s and asked 1.7 s ahead, gives 2.2 s, so 2
  // steps and entry (2 + 2) % 4 = 0. An interval of zero or less gives 0 steps and the current
  // lamp.
  const int steps = StepsBetween(litSince, Now() + secondsAhead, lightChangeInterval);
  const auto entry = static_cast<size_t>((litEntry + steps) % static_cast<int>(sequence.size()));
  const Lamp* lamp = LampOf(sequence[entry]);
  if (!lamp || !lamp->collider) return std::nullopt;
  // The lamp may be dark now; only its collider's geometry is read, so that does not matter.
  return ExposureOf(*lamp->collider);
}

// =============================================================================================
// FlashTarget

void FlashTarget::Describe(engine::Fields<FlashTarget>& f) {
  f.Base<TargetBehaviour>();
  f("interval", &FlashTarget::interval);
  f("flashGroups", &FlashTarget::flashGroups);
}

void FlashTarget::OnReset() {
  TargetBehaviour::OnReset();
  // Until Flash has shown a group, neither grading nor the forecast has one to work with.
  shownGroup = -1;
  if (flashGroups.empty()) {
    LogTargetProblem(*this, "FlashTarget", "flashGroups is empty", kTargetStaysStill);
    Util::StopRoutineSingleton(*this, flash);
    return;
  }
  Util::StartRoutineSingleton(*this, flash, Flash());
}

engine::Routine FlashTarget::Flash() {
  int cursor = 0;
  while (true) {
    // All groups are hidden first, so that only the chosen one remains shown.
    Util::SetActiveAll(flashGroups, false);
    Util::SetActive(flashGroups[static_cast<size_t>(cursor)], true);
    shownGroup = cursor;
    shownSince = Now();
    // The cursor moves on before the wait, so while a group is visible it already points to the
    // next. Other methods must use shownGroup.
    cursor = Util::PlusPlus(cursor, flashGroups);
    co_await engine::WaitForSeconds(interval);
  }
}

void FlashTarget::OnPlayHit() { Util::StopRoutineSingleton(*this, flash); }

Grade FlashTarget::CalculateGrade() {
  const engine::SceneObject* group =
      Util::IsValid(flashGroups, shownGroup) ? flashGroups[static_cast<size_t>(shownGroup)].get() : nullptr;
  std::vector<Exposure> shown;
  // A shown group may hold several colliders; the one nearest the aim decides where the rings are
  // centred.
  if (group)
    for (const auto* c : group->GetComponentsInChildren<engine::Collider2D>(false)) shown.push_back(ExposureOf(*c));
  const engine::Vector3 aim = AimPoint();
  const auto nearest = Nearest(shown, aim);
  return nearest ? GradeAround(gradePoint(), nearest->point, aim) : TargetBehaviour::CalculateGrade();
}

std::optional<ExposureForecast::Exposure> FlashTarget::ExposureAt(float secondsAhead) const {
  if (shownGroup < 0 || flashGroups.empty() || !IsRoutineRunning(flash)) return std::nullopt;
  // The same count as TrafficLight's: group 1 of 3, two whole intervals later, is (1 + 2) % 3 = 0.
  const int steps = StepsBetween(shownSince, Now() + secondsAhead, interval);
  const auto index = static_cast<size_t>((shownGroup + steps) % static_cast<int>(flashGroups.size()));
  const engine::SceneObject* group = flashGroups[index].get();
  // The group may be switched off at present, hence the search with true, where CalculateGrade
  // searches the shown group with false. Only the first collider found is offered as the aim
  // point.
  const engine::Collider2D* c = group ? group->GetComponentInChildren<engine::Collider2D>(true) : nullptr;
  if (!c) return std::nullopt;
  return ExposureOf(*c);
}

// =============================================================================================
// FlickeringPhone

void FlickeringPhone::Describe(engine::Fields<FlickeringPhone>& f) {
  f.Base<TargetBehaviour>();
  f("on", &FlickeringPhone::on);
  f("off", &FlickeringPhone::off);
}

void FlickeringPhone::onCreate() {
  TargetBehaviour::onCreate();
  phoneSprite = GetComponent<engine::SpriteRenderer>();
  phoneCollider = GetComponent<engine::PolygonCollider2D>();
  // The screen is a sibling of the phone, so it is looked up through the parent; without one both
  // screen fields stay null and are skipped in OnReset.
  const engine::SceneObject* parent = sceneObject()->parent();
  engine::SceneObject* screen = parent ? parent->Find("ScreenSprite") : nullptr;
  screenSprite = screen ? screen->GetComponent<engine::SpriteRenderer>() : nullptr;
  screenAnim = screen ? screen->GetComponent<engine::TweenAnimation>() : nullptr;
  if (!phoneSprite || !phoneCollider)
    engine::Log::Warningf("[ FlickeringPhone ] {}: the phone needs a sprite renderer and a polygon collider",
                          TargetPlace(*this));
  if (!screenSprite)
    engine::Log::Warningf("[ FlickeringPhone ] {}: no sibling \"ScreenSprite\" with a sprite renderer",
                          TargetPlace(*this));
}

void FlickeringPhone::OnReset() {
  TargetBehaviour::OnReset();
  if (phoneSprite && on) phoneSprite->SetSprite(on);
  // The screen is made transparent before its animation restarts, so nothing of the last run
  // shows.
  if (screenSprite) Util::SetAlpha(*screenSprite, 0);
  if (screenAnim) screenAnim->Restart();
  Util::StartRoutineSingleton(*this, turnOffPeriodly, TurnOffPeriodly());
}

// One half of the cycle. The face, the collider and the flag change at once, and the slide
// follows, so the phone can be hit from the start of its raise and no longer from the start of its
// lowering.
void FlickeringPhone::Apply(bool switchOn) {
  isOn = switchOn;
  appliedSince = Now();
  if (phoneSprite) {
    const SpritePtr& face = switchOn ? on : off;
    if (face) phoneSprite->SetSprite(face);
  }
  if (phoneCollider) phoneCollider->SetEnabled(switchOn);
  engine::Transform& t = transform();
  // The old slide is killed and the phone put at the far end before the new slide starts, so a
  // half always travels the full way even if the last one was cut short.
  engine::tween::Kill(&t);
  Util::SetLocalPositionY(t, switchOn ? takeInLocalYPos : takeOutLocalYPos);
  engine::tween::LocalMoveY(t, switchOn ? takeOutLocalYPos : takeInLocalYPos, kMoveSeconds);
}

engine::Routine FlickeringPhone::TurnOffPeriodly() {
  bool state = true;
  while (true) {
    Apply(state);
    state = !state;
    co_await engine::WaitForSeconds(kPeriodSeconds);
  }
}

// Shows the dark face but, unlike Apply(false), leaves collider and height alone.
void FlickeringPhone::OnPlayHit() {
  if (phoneSprite && off) phoneSprite->SetSprite(off);
  Util::StopRoutineSingleton(*this, turnOffPeriodly);
  engine::tween::Kill(&transform());  // it stays where it is
}

std::optional<ExposureForecast::Exposure> FlickeringPhone::ExposureAt(float secondsAhead) const {
  if (!phoneCollider || !IsRoutineRunning(turnOffPeriodly)) return std::nullopt;
  const float at = Now() + secondsAhead;
  const int steps = StepsBetween(appliedSince, at, kPeriodSeconds);
  // An odd number of periods flips the state. A phone that is on, seen 1.5 periods after
  // appliedSince, has made 1 step and is off; at 2.5 periods it has made 2 and is on again.
  const bool onThen = isOn != (steps % 2 == 1);
  // Hittable from the start of the raise; aim once it stands up.
  if (!onThen || at - (appliedSince + static_cast<float>(steps) * kPeriodSeconds) < kMoveSeconds) return std::nullopt;
  // The raised height is used because the phone may be lowered or still sliding now.
  return ExposureAtLocalY(*phoneCollider, takeOutLocalYPos);
}

// =============================================================================================
// Mole and MoleGame

void Mole::Describe(engine::Fields<Mole>& f) {
  f("normalSprite", &Mole::normalSprite);
  f("ouchSprite", &Mole::ouchSprite);
  f("showCurve", &Mole::showCurve);
}

void Mole::onCreate() {
  engine::SceneObject* face = sceneObject()->Find("Expression");
  expression = face ? face->GetComponent<engine::SpriteRenderer>() : nullptr;
  helmet = sceneObject()->Find("Helmet");
  hitBox = GetComponent<engine::PolygonCollider2D>();
  if (!expression || !helmet || !hitBox)
    engine::Log::Warningf("[ Mole ] \"{}\" needs an \"Expression\" sprite, a \"Helmet\" and a polygon collider",
                          sceneObject()->path());
}

// Leaves a bare-headed mole with its collider on but flattened to no height, so it stays out of
// sight until a show method pops it up.
void Mole::Reset() {
  if (expression && normalSprite) expression->SetSprite(normalSprite);
  Util::SetActive(helmet, false);
  if (hitBox) hitBox->SetEnabled(true);
  engine::tween::Kill(&transform());
  Util::SetLocalScaleY(transform(), 0);
}

void Mole::PopUp() {
  engine::Transform& t = transform();
  // A Hide tween may still be shrinking the mole, and would fight the growth if it lived on.
  engine::tween::Kill(&t);
  Util::SetLocalScaleY(t, 0);
  Eased(engine::tween::ScaleY(t, 1, kShowSeconds), showCurve);
}

void Mole::Show(engine::Vector3 localPos) {
  transform().SetLocalPosition(localPos);
  Util::SetActive(helmet, false);
  if (hitBox) hitBox->SetEnabled(true);
  PopUp();
}

void Mole::ShowWithHelmet(engine::Vector3 localPos) {
  transform().SetLocalPosition(localPos);
  Util::SetActive(helmet, true);
  // The helmet protects by switching the collider off; Show has to switch it on again, since the
  // same mole is reused for every appearance.
  if (hitBox) hitBox->SetEnabled(false);
  PopUp();
}

// The collider is not touched: the shrinking height takes it away, and the next PopUp kills this
// tween if it is still running.
void Mole::Hide() { engine::tween::ScaleY(transform(), 0, kHideSeconds); }

void Mole::Ouch() {
  if (expression && ouchSprite) expression->SetSprite(ouchSprite);
  // Stops a growth or a sinking under way, so the mole stays at the height at which it was hit.
  // The hurt face lasts until Reset, as the show methods do not change it.
  engine::tween::Kill(&transform());
}

bool Mole::HasHelmet() const { return helmet && helmet->activeSelf(); }

void MoleGame::Describe(engine::Fields<MoleGame>& f) {
  f.Base<TargetBehaviour>();
  f("holes", &MoleGame::holes);
  f("mole", &MoleGame::mole);
  f("wearHelmet", &MoleGame::wearHelmet);
}

void MoleGame::onCreate() {
  TargetBehaviour::onCreate();
  holeCovers.clear();
  for (size_t i = 0; i < holes.size(); ++i) {
    engine::SceneObject* hole = holes[i].get();
    engine::SceneObject* cover = hole ? hole->child(0) : nullptr;
    if (!cover) engine::Log::Warningf("[ MoleGame ] {}: hole {} has no cover (its first child)", TargetPlace(*this), i);
    // A null cover is stored too, which keeps cover i matched to hole i.
    holeCovers.emplace_back(cover);
  }
}

// An index outside the list, such as the -1 used on reset, hides every cover.
void MoleGame::ShowCover(int hole) {
  Util::SetActiveAll(holeCovers, false);
  if (Util::IsValid(holeCovers, hole)) Util::SetActive(holeCovers[static_cast<size_t>(hole)], true);
}

void MoleGame::OnReset() {
  TargetBehaviour::OnReset();
  currentHole = -1;
  // Spawn uses the mole and picks a hole without checking for an empty list, so both are made sure
  // of before it starts.
  if (holes.empty() || !mole) {
    LogTargetProblem(*this, "MoleGame", holes.empty() ? "there are no holes" : "there is no mole", kTargetStaysStill);
    Util::StopRoutineSingleton(*this, spawn);
    ShowCover(-1);
    if (mole) mole->Reset();
    return;
  }
  Util::StartRoutineSingleton(*this, spawn, Spawn());
}

engine::Routine MoleGame::Spawn() {
  ShowCover(-1);
  mole->Reset();
  while (true) {
    const int hole = Util::GetRandomIndex(holes);
    ShowCover(hole);
    const engine::SceneObject* picked = holes[static_cast<size_t>(hole)].get();
    // The hole's local position is given to the mole as its own local position, so both must sit
    // in the same parent space.
    const engine::Vector3 at = picked ? picked->transform().localPosition() : engine::Vector3{};
    // The draw is kept in a field because ExposureAt must not offer a helmeted mole as a target.
    helmeted = wearHelmet && Util::PercentTrue(kHelmetPercent);
    // The mole is looked up again on each pass and after each wait instead of being held across
    // them, in case it has gone in the meantime.
    if (Mole* m = mole.get()) {
      if (helmeted) {
        m->ShowWithHelmet(at);
      } else {
        m->Show(at);
      }
    }
    currentHole = hole;
    shownSince = Now();
    // The pop-up runs inside this wait, so the mole stands at full height for kUpSeconds less the
    // time it needs to rise.
    co_await engine::WaitForSeconds(kUpSeconds);
    if (Mole* m = mole.get()) m->Hide();
    co_await engine::WaitForSeconds(kDownSeconds);
  }
}

void MoleGame::OnPlayHit() {
  if (mole) mole->Ouch();
  Util::StopRoutineSingleton(*this, spawn);
}

void MoleGame::OnStop() {
  if (mole) mole->Reset();
  Util::StopRoutineSingleton(*this, spawn);
}

engine::Vector3 MoleGame::GetTargetPos() {
  const Mole* m = mole.get();
  return m ? Util::RelateY(m->transform().position(), 1) : transform().position();
}

std::optional<ExposureForecast::Exposure> MoleGame::ExposureAt(float secondsAhead) const {
  const Mole* m = mole.get();
  if (!m || !m->HitBox() || currentHole < 0 || helmeted || !IsRoutineRunning(spawn)) return std::nullopt;
  // Only the present appearance can be foreseen: the next hole is drawn at random, so a time past
  // kUpSeconds gets no answer.
  const float into = Now() + secondsAhead - shownSince;
  // Out from the end of the pop-up until it starts to sink.
  if (into < Mole::kShowSeconds || into > kUpSeconds) return std::nullopt;
  const engine::Transform& t = m->transform();
  const Shape s = ShapeOf(*m->HitBox());
  const engine::Vector3 scale = t.lossyScale();
  const engine::Vector3 world =
      t.position() + engine::Vector3{s.centre.x * scale.x, s.centre.y * std::fabs(scale.x), 0};
  return Exposure{{world.x, world.y}, s.radius * std::fabs(scale.x)};
}

// =============================================================================================
// Faucet

void Faucet::Describe(engine::Fields<Faucet>& f) {
  f.Base<TargetBehaviour>();
  f("tensionProb", &Faucet::tensionProb);
}

void Faucet::onCreate() {
  TargetBehaviour::onCreate();
  waterDropTrans = sceneObject()->Find("WaterDrop");
  // A direct child is preferred; the search through deeper levels comes only when there is none.
  if (!waterDropTrans) waterDropTrans = Util::FindDeeply(sceneObject(), "WaterDrop");
}

void Faucet::StopAll() {
  Util::StopRoutineSingleton(*this, tensionAndDrop);
  // The routine clears this flag itself at the end of a fall, but a stopped routine never gets
  // there.
  dropping = false;
  if (waterDropTrans) engine::tween::Kill(&waterDropTrans->transform());
}

void Faucet::OnReset() {
  TargetBehaviour::OnReset();
  // Stopping comes before the check for the drop, so nothing of an earlier run goes on when the
  // check fails.
  StopAll();
  if (!waterDropTrans) {
    LogTargetProblem(*this, "Faucet", "there is no \"WaterDrop\"", kTargetStaysStill);
    return;
  }
  Util::StartRoutineSingleton(*this, tensionAndDrop, TensionAndDrop());
}

// The tremble and the drop run inside the main routine rather than as
// routines of their own: starting a routine allocates, and this one cycles
// every 0.7 s for as long as the stage is shown. Stopping it stops both.
engine::Routine Faucet::TensionAndDrop() {
  engine::Transform& t = waterDropTrans->transform();
  Util::SetLocalPositionY(t, kRestLocalY);
  while (true) {
    // tensionProb is the percentage of falls, not of trembles: at 30, about 30 cycles in 100 let
    // the drop go and the others only shake it.
    if (Util::PercentTrue(tensionProb)) {
      StartDrop();
      co_await engine::WaitForSeconds(kDropCycleSeconds);
      // Cleared after the whole drop cycle, not when the fall ends, which is why ExposureAt also
      // compares the time with kFallSeconds.
      dropping = false;
    } else {
      StartTension();
      co_await engine::WaitForSeconds(kTensionSeconds);
    }
  }
}

void Faucet::StartTension() {
  engine::Transform& t = waterDropTrans->transform();
  // The punch swings around the scale it finds, so a scale left over from an interrupted tremble
  // would otherwise carry on into this one.
  t.SetLocalScale({1, 1, 1});
  engine::tween::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.6f, 2, 1);
}

void Faucet::StartDrop() {
  engine::Transform& t = waterDropTrans->transform();
  Util::SetLocalPositionY(t, kRestLocalY);
  dropping = true;
  dropSince = Now();
  // ExposureAt computes the fall as a straight line in time, so the ease has to stay linear unless
  // both are changed.
  engine::tween::LocalMoveY(t, kFallenLocalY, kFallSeconds).SetEase(engine::Ease::Linear).OnComplete([this] {
    if (waterDropTrans) Util::SetLocalPositionY(waterDropTrans->transform(), kRestLocalY);
  });
}

engine::Vector3 Faucet::GetTargetPos() {
  return waterDropTrans ? waterDropTrans->transform().position() : transform().position();
}

void Faucet::OnPlayHit() { StopAll(); }

std::optional<ExposureForecast::Exposure> Faucet::ExposureAt(float secondsAhead) const {
  const engine::SceneObject* waterDrop = waterDropTrans.get();
  const engine::Collider2D* c = waterDrop ? waterDrop->GetComponent<engine::Collider2D>() : nullptr;
  if (!c || !IsRoutineRunning(tensionAndDrop)) return std::nullopt;
  const float into = Now() + secondsAhead - dropSince;
  // A tremble may turn into a fall at its end; that cannot be foreseen, so
  // the drop is taken to stay at the spout until a fall has begun.
  float y = kRestLocalY;
  // Halfway through kFallSeconds the drop is halfway between the two heights. Once the fall is
  // over it is back at the spout, which is the value y starts with.
  if (dropping && into < kFallSeconds) y = kRestLocalY + (kFallenLocalY - kRestLocalY) * (into / kFallSeconds);
  return ExposureAtLocalY(*c, y);
}

// =============================================================================================
// Spider

void Spider::Describe(engine::Fields<Spider>& f) {
  f.Base<TargetBehaviour>();
  f("scaleCurve", &Spider::scaleCurve);
}

// During a move the tween's callback carries the cycle on, and between moves a pending call does,
// so both must be cut. The names must match those given to Invoke. The kill also ends the endless
// scale pulse, which runs on the same transform.
void Spider::Freeze() {
  CancelInvoke("MoveUp");
  CancelInvoke("MoveDown");
  engine::tween::Kill(&transform());
}

void Spider::OnReset() {
  TargetBehaviour::OnReset();
  Freeze();
  engine::Transform& t = transform();
  Util::SetLocalScale(t, 1.3f);
  // Pulses between 1.3 and 1.26 without end, apart from the moves. ExposureAt relies on it to tell
  // a running spider from a frozen one.
  Eased(engine::tween::Scale(t, 1.26f, 1), scaleCurve).SetLoops(-1, engine::LoopType::Yoyo);
  MoveDown();
}

void Spider::MoveDown() {
  // Time zero of the cycle that LocalYAt computes; it is renewed at each descent, so small delays
  // in the calls do not add up.
  moveDownSince = Now();
  engine::Transform& t = transform();
  Util::SetLocalPositionY(t, kOutOfViewLocalY);
  // No ease is set here, and LocalYAt treats this move as OutQuad; an ease given here must be
  // given there too.
  engine::tween::LocalMoveY(t, kInViewLocalY, kMoveSeconds).OnComplete([this] {
    Invoke("MoveUp", kWaitSeconds, [this] { MoveUp(); });
  });
}

void Spider::MoveUp() {
  engine::tween::LocalMoveY(transform(), kOutOfViewLocalY, kMoveSeconds)
      .SetEase(engine::Ease::OutQuad)
      .OnComplete([this] { Invoke("MoveDown", kWaitSeconds, [this] { MoveDown(); }); });
}

void Spider::OnPlayHit() { Freeze(); }
void Spider::OnStop() { Freeze(); }

// Height at t seconds into the cycle of descent, wait, climb, wait. If a move took 1 s and a wait
// 2 s, the cycle would be 6 s; at 3.5 s the two subtractions leave 0.5 s of the climb, where
// OutQuad is 0.75, so the spider is three quarters of the way back out of view. Negative times
// count as 0.
float Spider::LocalYAt(float t) {
  constexpr float kCycle = 2 * (kMoveSeconds + kWaitSeconds);
  t = std::fmod(std::max(t, 0.0f), kCycle);
  const float travel = kInViewLocalY - kOutOfViewLocalY;
  if (t < kMoveSeconds)
    return kOutOfViewLocalY + travel * engine::EvaluateEase(engine::Ease::OutQuad, t / kMoveSeconds);
  t -= kMoveSeconds;
  if (t < kWaitSeconds) return kInViewLocalY;
  t -= kWaitSeconds;
  if (t < kMoveSeconds) return kInViewLocalY - travel * engine::EvaluateEase(engine::Ease::OutQuad, t / kMoveSeconds);
  return kOutOfViewLocalY;
}

std::optional<ExposureForecast::Exposure> Spider::ExposureAt(float secondsAhead) const {
  const auto* c = GetComponent<engine::Collider2D>();
  // No move runs during the waits, but the scale pulse keeps the transform tweening, so this test
  // fails only once Freeze has killed everything or before the first reset.
  if (!c || !engine::tween::IsTweening(&transform()) || !isActiveAndEnabled()) return std::nullopt;
  return ExposureAtLocalY(*c, LocalYAt(Now() + secondsAhead - moveDownSince));
}

// =============================================================================================
// Paul

void Paul::Describe(engine::Fields<Paul>& f) {
  f.Base<TargetBehaviour>();
  f("pauls", &Paul::pauls);
}

// Shuffle dereferences every figure without a check, so a wrong count or a single null must keep
// it from running.
bool Paul::HasEight() const {
  if (static_cast<int>(pauls.size()) != kFigures) return false;
  return std::all_of(pauls.begin(), pauls.end(), [](const auto& p) { return static_cast<bool>(p); });
}

void Paul::onCreate() {
  TargetBehaviour::onCreate();
  paulsInitialInfo.clear();
  for (size_t i = 0; i < pauls.size(); ++i) {
    const engine::SceneObject* p = pauls[i].get();
    // The places are recorded once, before any shuffle. Shuffle deals out these and not the
    // current positions, so the set of places never changes; an empty entry is recorded at the
    // origin to keep the indexes aligned.
    const engine::Vector3 at = p ? p->transform().localPosition() : engine::Vector3{};
    paulsInitialInfo.push_back({static_cast<int>(i), {at.x, at.y}});
  }
}

void Paul::Shuffle() {
  Util::Shuffle(indexArr);
  shuffledAt = Now();
  for (size_t i = 0; i < pauls.size(); ++i) {
    engine::Transform& t = pauls[i]->transform();
    // Figure i takes the starting place of figure indexArr[i]: with indexArr[0] = 3, figure 0 goes
    // to where figure 3 began. No two share a place as long as indexArr holds each index once.
    const engine::Vector2 at = paulsInitialInfo[static_cast<size_t>(indexArr[i])].initialPos;
    t.SetLocalPosition({at.x, at.y, 0});
    // The turn swings out from the rotation it finds, so a figure caught in mid-turn is first set
    // straight.
    t.SetLocalRotation({});
    engine::tween::Kill(&t);
    engine::tween::PunchRotation(t, {0, 90, 0}, kTurnSeconds, 1, 1);
  }
}

void Paul::OnReset() {
  TargetBehaviour::OnReset();
  if (!HasEight()) {
    LogTargetProblem(*this, "Paul", fmt::format("pauls holds {} figures, not {}", pauls.size(), kFigures),
                     kTargetStaysStill);
    Util::StopRoutineSingleton(*this, timer);
    return;
  }
  // The first shuffle happens here because Timer waits before it shuffles; the time from reset to
  // the second one is thus a full kShuffleSeconds.
  Shuffle();
  Util::StartRoutineSingleton(*this, timer, Timer());
}

engine::Routine Paul::Timer() {
  while (true) {
    co_await engine::WaitForSeconds(kShuffleSeconds);
    Shuffle();
  }
}

void Paul::OnPlayHit() { Util::StopRoutineSingleton(*this, timer); }

std::optional<ExposureForecast::Exposure> Paul::ExposureAt(float secondsAhead) const {
  if (!HasEight() || !IsRoutineRunning(timer)) return std::nullopt;
  const float into = Now() + secondsAhead - shuffledAt;
  // The next shuffle's places are not drawn yet; during the turn the figure
  // stands edge-on.
  if (into < kTurnSeconds || into > kShuffleSeconds) return std::nullopt;
  // Takes the first figure on which a collider is found, at the place the last shuffle gave it.
  // The figures need no null check after HasEight.
  for (const auto& p : pauls)
    if (const auto* c = p->GetComponentInChildren<engine::Collider2D>(false)) return ExposureOf(*c);
  return std::nullopt;
}

// =============================================================================================
// CircusRing

void CircusRing::onCreate() {
  TargetBehaviour::onCreate();
  rings.clear();
  // Takes itself as an argument so that it can recurse. Every active object below the target is
  // collected as a ring, at any depth, and an inactive one is left out with all its children.
  const auto collect = [this](auto&& self, const engine::SceneObject& parent) -> void {
    for (size_t i = 0; i < parent.childCount(); ++i) {
      engine::SceneObject* child = parent.child(i);
      if (!child->activeSelf()) continue;
      rings.emplace_back(child);
      self(self, *child);
    }
  };
  collect(collect, *sceneObject());
  tweeners.clear();
  for (auto* t : GetComponentsInChildren<Orvo::Tween::PositionTween>(false)) tweeners.emplace_back(t);
}

bool CircusRing::InsideAll(engine::Vector2 aim) const {
  for (const auto& ring : rings) {
    if (!ring) continue;
    const engine::Transform& t = ring->transform();
    const engine::Vector3 p = t.position();
    // The aim must be strictly inside every ring. With ringRadius 1 and a scale of 0.5, rings at x
    // = 0 and x = 0.6 both hold an aim at 0.3, but an aim at 0 is 0.6 from the second and misses.
    // With no rings any aim passes.
    if (!(engine::Vector2::Distance({p.x, p.y}, aim) < ringRadius * t.localScale().x)) return false;
  }
  return true;
}

// A hit is decided here by distance to the rings' present positions, not by a collider.
bool CircusRing::IsHitCondition() {
  const engine::Vector3 aim = AimPoint();
  return InsideAll({aim.x, aim.y});
}

void CircusRing::OnPlayHit() {
  // Stopping the tweens holds the rings where they were when the shot went through.
  for (const auto& t : tweeners)
    if (t) t->Stop();
}

std::optional<ExposureForecast::Exposure> CircusRing::ExposureAt(float secondsAhead) const {
  struct Circle {
    engine::Vector2 centre;
    float radius;
  };
  std::vector<Circle> circles;
  for (const auto& ring : rings) {
    if (!ring) continue;
    const engine::Transform& t = ring->transform();
    engine::Vector3 local = t.localPosition();
    const auto* tween = ring->GetComponent<Orvo::Tween::PositionTween>();
    if (tween && tween->IsPlaying() && tween->duration > 0) {
      // The remainder gives the place within the current pass, each pass starting over from the
      // beginning. With a duration of 2 s, 1.5 s played and 1.2 s ahead, 2.7 leaves 0.7, so the
      // position at 0.35 of the way is used.
      const float pass = std::fmod(tween->TimeSinceStartTween() + secondsAhead, tween->duration);
      local = tween->PositionAt(pass / tween->duration);
    }
    // PositionAt works in local space, so the parent's present transform takes the point to the
    // world. A ring with no playing tween is taken to stay where it is.
    const engine::Transform* parent = t.parent();
    const engine::Vector3 world = parent ? parent->TransformPoint(local) : local;
    circles.push_back({{world.x, world.y}, ringRadius * t.localScale().x});
  }
  // Without rings every aim would hit, so the target's own position is offered with a nominal
  // radius; this also keeps the mean below from dividing by zero.
  if (circles.empty()) return Exposure{{transform().position().x, transform().position().y}, 0.5f};
  // The mean of the centres, and how far from it every ring still holds.
  engine::Vector2 mean{};
  for (const auto& c : circles) mean = mean + c.centre;
  mean = mean * (1.0f / static_cast<float>(circles.size()));
  float slack = std::numeric_limits<float>::max();
  // The tightest ring sets the room around the mean. Two rings of radius 0.5 with centres 0.6
  // apart have their mean 0.3 from each, which leaves 0.2.
  for (const auto& c : circles) slack = std::min(slack, c.radius - engine::Vector2::Distance(mean, c.centre));
  // At zero or below, the mean itself is on or outside the edge of a ring, so it cannot serve as
  // an aim point.
  if (slack <= 0) return std::nullopt;
  return Exposure{mean, slack};
}

}  // namespace quorl
