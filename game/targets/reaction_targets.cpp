/*
 * Implements the targets that stay at their place and react to a hit: something pops up, grows,
 * spins, goes dark or falls silent. The pattern is shared: onCreate looks up the child parts and
 * logs what is missing, OnReset restores the state before the hit, OnPlayHit starts the reaction,
 * and OnStop, where there is one, ends what is still running. Parts are kept as references that
 * may be empty, and the code checks them before use, so a target with a missing part still plays
 * the rest. Where a reset places a part that a tween may be moving, it kills the tween first.
 */
#include "game/targets/reaction_targets.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_animation.h"
#include "game/results/grade_point.h"
#include "lib/localize/language.h"
#include "lib/sound/sound_player.h"
#include "lib/tween/tweeners.h"
#include "lib/util/util.h"

namespace quorl {

using Orvo::Util::Util;

namespace {

// Puts "no" in front of what is missing, so callers pass a bare noun phrase: "GradePoint below it"
// is logged as "no GradePoint below it", followed by the consequence.
void LogMissing(const TargetBehaviour& t, std::string_view tag, std::string_view what, std::string_view consequence) {
  LogTargetProblem(t, tag, fmt::format("no {}", what), consequence);
}

constexpr std::string_view kPartLeftOut = "that part of the reaction is left out";
constexpr std::string_view kOwnPositionAsTarget = "its target point is its own position";

// Passes a null object through as a null component, so the result of a failed child lookup can be
// handed on without a check in between.
template <class C>
C* ComponentOn(engine::SceneObject* o) {
  return o ? o->GetComponent<C>() : nullptr;
}

// Without a SoundPlayer instance the sound is skipped, and the rest of the reaction goes on.
void Play(const char* sound, float delay = 0) {
  if (auto* player = Orvo::Sound::SoundPlayer::Instance()) player->PlayOneShotEffect(sound, delay);
}

// StopEffect gets no sound name, so a caller cannot choose which effect it ends.
void StopSound() {
  if (auto* player = Orvo::Sound::SoundPlayer::Instance()) player->StopEffect();
}

void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
  if (engine::SceneObject* p = o.get()) p->SetActive(active);
}

// Reaches tweens that are keyed to the transform. The fades in StarryNight are keyed to their
// SpriteRenderer and have to be killed there.
void KillTweens(const engine::Ref<engine::SceneObject>& o) {
  if (engine::SceneObject* p = o.get()) engine::tween::Kill(&p->transform());
}

void SetAlpha(const engine::Ref<engine::SpriteRenderer>& r, float alpha) {
  if (engine::SpriteRenderer* p = r.get()) Util::SetAlpha(*p, alpha);
}

// Falls back to the component's own position, so a target with a missing part still offers a point
// to aim at.
engine::Vector3 PositionOr(const engine::Ref<engine::SceneObject>& o, const engine::Component& self) {
  if (const engine::SceneObject* p = o.get()) return p->transform().position();
  return self.transform().position();
}

}  // namespace

// =============================================================================================
// Monster

void Monster::Describe(engine::Fields<Monster>& f) {
  f.Base<TargetBehaviour>();
  f("handAnimCurve", &Monster::handAnimCurve);
  f("ouchPopPos", &Monster::ouchPopPos);
}

// Inverse of ToGroup. A target without a parent has no group space, and both methods then return
// the point unchanged, which keeps the pair consistent.
engine::Vector3 Monster::ToWorld(engine::Vector3 groupPoint) const {
  const engine::SceneObject* group = sceneObject()->parent();
  return group ? group->transform().TransformPoint(groupPoint) : groupPoint;
}

engine::Vector3 Monster::ToGroup(engine::Vector3 worldPoint) const {
  const engine::SceneObject* group = sceneObject()->parent();
  return group ? group->transform().InverseTransformPoint(worldPoint) : worldPoint;
}

void Monster::onCreate() {
  // Done before the base's onCreate, unlike in the other classes here, so the resting places are
  // known before the base does its own setup.
  handTrans = FindTargetPart(*this, "Monster", "Hand", kPartLeftOut, PartDepth::Children);
  ouchTrans = FindTargetPart(*this, "Monster", "Ouch", kPartLeftOut, PartDepth::Children);
  // Recorded in the group's space: the stage may be sliding in right now.
  if (engine::SceneObject* hand = handTrans.get()) {
    // With a group 10 units to the right and not rotated or scaled, a hand at world x 12 is stored
    // as 2. Once the group has slid to 0, ToWorld gives 2, where a stored world position would put
    // the hand 10 units off.
    handInitPos = ToGroup(hand->transform().position());
    handInitScale = hand->transform().localScale();
  }
  if (engine::SceneObject* ouch = ouchTrans.get()) {
    ouchInitPos = ToGroup(ouch->transform().position());
    ouchInitScale = ouch->transform().localScale();
  }
  TargetBehaviour::onCreate();
}

// Ends the three stages of the slap wherever they are: calls still waiting, tweens on both parts
// and the camera shake. The names must match those given to Invoke, or a waiting call would start
// the hand after the reset.
void Monster::Halt() {
  CancelInvoke("OnHandStart");
  CancelInvoke("OnTouchBelly");
  KillTweens(handTrans);
  KillTweens(ouchTrans);
  // A shake ends where it began; cutting it short would leave the camera off.
  if (shake.IsActive()) shake.Complete();
  // Drops the finished handle, so the next Halt starts without a shake.
  shake = {};
}

void Monster::OnReset() {
  TargetBehaviour::OnReset();
  // Has to come before the parts are placed, because a tween still running would move them away
  // again on its next update.
  Halt();
  if (engine::SceneObject* hand = handTrans.get()) {
    hand->transform().SetPosition(ToWorld(handInitPos));
    hand->transform().SetLocalScale(handInitScale);
  }
  if (engine::SceneObject* ouch = ouchTrans.get()) {
    ouch->transform().SetPosition(ToWorld(ouchInitPos));
    ouch->transform().SetLocalScale(ouchInitScale);
  }
}

// Leaves the parts where they are; the next OnReset puts them back.
void Monster::OnStop() { Halt(); }

void Monster::OnPlayHit() {
  Play("monster", kSoundDelay);
  // Kept for OnHandStart, which runs kHandDelay later: the hand strikes the point aimed at when
  // the hit happened, even if that point has changed since.
  slapAim = AimPoint();
  if (engine::SceneObject* ouch = ouchTrans.get()) {
    engine::Transform& t = ouch->transform();
    engine::tween::Move(t, ToWorld(ouchPopPos), kOuchSeconds).SetDelay(kOuchDelay);
    // Set at once and not after the delay, so the pop-up is invisible while it waits and grows
    // from nothing. It ends at scale 1, whatever its authored scale was, which is why OnReset
    // restores the recorded one.
    t.SetLocalScale(engine::Vector3::zero());
    engine::tween::Scale(t, engine::Vector3::one(), kOuchSeconds).SetDelay(kOuchDelay);
  }
  Invoke("OnHandStart", kHandDelay, [this] { OnHandStart(); });
}

void Monster::OnHandStart() {
  if (engine::SceneObject* hand = handTrans.get()) {
    engine::Transform& t = hand->transform();
    engine::tween::Move(t, slapAim + engine::Vector3{kHandReachX, 0, 0}, kHandSeconds);
    t.SetLocalScale(kHandStartScale);
    engine::Tween scale = engine::tween::Scale(t, kHandEndScale, kHandSeconds);
    // With no curve authored the tween keeps its default ease.
    if (!handAnimCurve.empty()) scale.SetEase(handAnimCurve);
  }
  // Counted from the start of the hand and not from the hit, so the belly is touched kHandDelay +
  // kTouchDelay after the hit. It is scheduled even when there is no hand, so shake and sound
  // still come.
  Invoke("OnTouchBelly", kTouchDelay, [this] { OnTouchBelly(); });
}

void Monster::OnTouchBelly() {
  // The handle is kept so that Halt can finish the shake. Without a main camera only the sound
  // plays.
  if (engine::Camera* cam = engine::Camera::main())
    shake =
        engine::tween::ShakePosition(cam->transform(), kShakeSeconds, kShakeStrength, kShakeVibrato, 90, false, true);
  Play("monster_boom");
}

// =============================================================================================
// AlarmClock

void AlarmClock::onCreate() {
  TargetBehaviour::onCreate();
  rotateAnim = GetComponent<engine::TweenAnimation>();
  if (!rotateAnim) LogMissing(*this, "AlarmClock", "rocking TweenAnimation on the clock", "it cannot stop rocking");
  engine::SceneObject* led = FindTargetPart(*this, "AlarmClock", "LED", kPartLeftOut, PartDepth::Children);
  blinkAnim = ComponentOn<engine::TweenAnimation>(led);
  ledSprite = ComponentOn<engine::SpriteRenderer>(led);
  // Asks for the LED first: if the child itself is missing, the lookup above has dealt with it and
  // a second message would add nothing.
  if (led && !blinkAnim) LogMissing(*this, "AlarmClock", "blinking TweenAnimation on \"LED\"", "it cannot stop");
}

void AlarmClock::OnReset() {
  TargetBehaviour::OnReset();
  // Undoes the dimming of the last hit.
  SetAlpha(ledSprite, 1);
  Play("alarm");
}

void AlarmClock::OnPlayHit() {
  // Both animations pause before the alpha is set, since a blink that kept running would overwrite
  // the dimmed value.
  if (engine::TweenAnimation* a = rotateAnim.get()) a->Pause();
  if (engine::TweenAnimation* a = blinkAnim.get()) a->Pause();
  SetAlpha(ledSprite, kDimmedAlpha);
  StopSound();
}

// The alarm starts with the reset, so a stage left without a hit must silence it here.
void AlarmClock::OnStop() { StopSound(); }

// =============================================================================================
// CCTV

void CCTV::onCreate() {
  TargetBehaviour::onCreate();
  engine::SceneObject* light = FindTargetPart(*this, "CCTV", "CCTVLight", kPartLeftOut, PartDepth::Children);
  recordingTween = ComponentOn<Orvo::Tween::SpriteAlphaTweener>(light);
  recordingSprite = ComponentOn<engine::SpriteRenderer>(light);
  if (light && !recordingTween) LogMissing(*this, "CCTV", "SpriteAlphaTweener on \"CCTVLight\"", "it cannot blink");
}

void CCTV::OnReset() {
  TargetBehaviour::OnReset();
  if (auto* t = recordingTween.get()) t->Play();
}

void CCTV::OnPlayHit() {
  // Stopped before the alpha is written, for the same reason as the alarm clock's LED: the blink
  // drives that alpha.
  if (auto* t = recordingTween.get()) t->Stop();
  SetAlpha(recordingSprite, kOffAlpha);
  Play("clank");
}

// =============================================================================================
// LightBulb

void LightBulb::onCreate() {
  TargetBehaviour::onCreate();
  bloom = FindTargetPart(*this, "LightBulb", "Bloom", kPartLeftOut, PartDepth::Children);
}

void LightBulb::OnReset() {
  TargetBehaviour::OnReset();
  SetActive(bloom, true);
}

void LightBulb::OnPlayHit() {
  SetActive(bloom, false);
  Play("clank");
}

// Together with the reset and the hit this keeps the bloom lit only from a reset until a hit or a
// stop, whichever comes first.
void LightBulb::OnStop() { SetActive(bloom, false); }

// =============================================================================================
// BrokenWindow

void BrokenWindow::OnPlayHit() { Play("clank"); }

// =============================================================================================
// PaintSpray, Toothpaste, WhippedCream

void GrowingPartTarget::onCreate() {
  TargetBehaviour::onCreate();
  // The growth settings supply the child's name, log tag, sound, axis and duration, so the targets
  // built on this class differ in data and share the code.
  part = FindTargetPart(*this, growth.tag, growth.child, kPartLeftOut, PartDepth::Children);
}

void GrowingPartTarget::Collapse() {
  engine::SceneObject* p = part.get();
  if (!p) return;
  // With xOnly the part shrinks to a line and keeps its authored y and z; otherwise it vanishes on
  // all axes. OnPlayHit grows along the same axes.
  if (growth.xOnly) {
    Util::SetLocalScaleX(p->transform(), 0);
  } else {
    p->transform().SetLocalScale(engine::Vector3::zero());
  }
}

void GrowingPartTarget::OnReset() {
  TargetBehaviour::OnReset();
  // Killed first, or a growth cut short by a retry would go on enlarging the collapsed part.
  KillTweens(part);
  Collapse();
}

void GrowingPartTarget::OnPlayHit() {
  // Comes before the check for the part, so the sound plays even if there is nothing to grow. A
  // null sound means a silent reaction.
  if (growth.sound) Play(growth.sound);
  engine::SceneObject* p = part.get();
  if (!p) return;
  // Makes the growth start from nothing whatever the scale is now; without fromZero it continues
  // from the current scale.
  if (growth.fromZero) Collapse();
  if (growth.xOnly) {
    engine::tween::ScaleX(p->transform(), 1, growth.seconds);
  } else {
    engine::tween::Scale(p->transform(), engine::Vector3::one(), growth.seconds);
  }
}

// =============================================================================================
// Pinwheel

void Pinwheel::onCreate() {
  TargetBehaviour::onCreate();
  pinwheelTrans = FindTargetPart(*this, "Pinwheel", "Pinwheel",
                                 "it cannot spin and its target point is its own position", PartDepth::Children);
}

// The spin loops without end, so this is the only thing in the class that ends it. Rotation is
// reset after the kill, so no update can turn it again.
void Pinwheel::StopSpin() {
  KillTweens(pinwheelTrans);
  if (engine::SceneObject* p = pinwheelTrans.get()) p->transform().SetLocalRotation(engine::Quaternion::identity());
}

void Pinwheel::OnReset() {
  TargetBehaviour::OnReset();
  StopSpin();
}

void Pinwheel::OnStop() { StopSpin(); }

void Pinwheel::OnPlayHit() {
  if (engine::SceneObject* p = pinwheelTrans.get())
    engine::tween::Rotate(p->transform(), {0, 0, 359}, kTurnSeconds, engine::RotateMode::FullTurns)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

engine::Vector3 Pinwheel::GetTargetPos() { return PositionOr(pinwheelTrans, *this); }

// =============================================================================================
// ErasableIcon, ArrangeableIcon

namespace {

// The GradePoint's bullseye, else the target's own position.
engine::Vector3 GradePointOr(const GradePoint* point, const engine::Component& self) {
  // Tries three places in turn: the bullseye's transform, the GradePoint itself if it has none,
  // and the target if there is no GradePoint.
  if (!point) return self.transform().position();
  if (const engine::Transform* x = point->GetXTrans()) return x->position();
  return point->transform().position();
}

// Reports the gap once, at creation; GetTargetPos then uses the fallback on each call without
// logging.
void RequireGradePoint(const TargetBehaviour& t, const GradePoint* point, std::string_view tag) {
  if (!point) LogMissing(t, tag, "GradePoint below it", kOwnPositionAsTarget);
}

}  // namespace

void ErasableIcon::onCreate() {
  TargetBehaviour::onCreate();
  messy = FindTargetPart(*this, "ErasableIcon", "Messy", kPartLeftOut, PartDepth::Children);
  RequireGradePoint(*this, gradePoint(), "ErasableIcon");
}

void ErasableIcon::OnReset() {
  TargetBehaviour::OnReset();
  // Brings back what a hit has hidden, so each retry starts with something to erase.
  SetActive(messy, true);
}

void ErasableIcon::OnPlayHit() {
  SetActive(messy, false);
  Play("erase_folder");
}

engine::Vector3 ErasableIcon::GetTargetPos() { return GradePointOr(gradePoint(), *this); }

void ArrangeableIcon::Icon::Describe(engine::Fields<Icon>& f) {
  f("iconTrans", &Icon::iconTrans);
  f("messyLocalPos", &Icon::messyLocalPos);
  f("organizedLocalPos", &Icon::organizedLocalPos);
}

void ArrangeableIcon::Icon::Reset() const {
  // A move still under way would carry the icon on to its organized place after it had been put
  // back.
  KillTweens(iconTrans);
  SetMessy();
}

void ArrangeableIcon::Icon::SetMessy() const {
  // Both places are authored in two dimensions; z is set to 0 here and in Organize, so icons stay
  // in one plane.
  if (engine::SceneObject* o = iconTrans.get()) o->transform().SetLocalPosition({messyLocalPos.x, messyLocalPos.y, 0});
}

void ArrangeableIcon::Icon::Organize() const {
  if (engine::SceneObject* o = iconTrans.get())
    engine::tween::LocalMove(o->transform(), {organizedLocalPos.x, organizedLocalPos.y, 0}, kOrganizeSeconds);
}

void ArrangeableIcon::Describe(engine::Fields<ArrangeableIcon>& f) {
  f.Base<TargetBehaviour>();
  f("icons", &ArrangeableIcon::icons);
}

void ArrangeableIcon::onCreate() {
  TargetBehaviour::onCreate();
  RequireGradePoint(*this, gradePoint(), "ArrangeableIcon");
  // An entry without its transform is reported by its index, counted from 0, and then skipped by
  // Reset and Organize while the other icons still move.
  for (size_t i = 0; i < icons.size(); ++i)
    if (!icons[i].iconTrans)
      LogMissing(*this, "ArrangeableIcon", fmt::format("iconTrans in icon {}", i), "that icon stays where it is");
}

void ArrangeableIcon::OnReset() {
  TargetBehaviour::OnReset();
  for (const Icon& icon : icons) icon.Reset();
}

void ArrangeableIcon::OnPlayHit() {
  for (const Icon& icon : icons) icon.Organize();
}

engine::Vector3 ArrangeableIcon::GetTargetPos() { return GradePointOr(gradePoint(), *this); }

// =============================================================================================
// Cat

void Cat::onCreate() {
  SpriteChangableTarget::onCreate();
  ShiveringGo = FindTargetPart(*this, "Cat", "Shivering", kPartLeftOut, PartDepth::Children);
  heartEyeLeftGo = FindTargetPart(*this, "Cat", "HeartEyeLeft", kPartLeftOut, PartDepth::Children);
  // Recorded while the heart is untouched, since the punch changes its scale and a retry may come
  // in the middle of it.
  if (engine::SceneObject* heart = heartEyeLeftGo.get()) heartInitScale = heart->transform().localScale();
}

void Cat::OnReset() {
  SpriteChangableTarget::OnReset();
  SetActive(ShiveringGo, true);
  // The order matters: a punch that lived on would change the scale again after it was restored.
  KillTweens(heartEyeLeftGo);
  if (engine::SceneObject* heart = heartEyeLeftGo.get()) {
    heart->transform().SetLocalScale(heartInitScale);
    heart->SetActive(false);
  }
}

void Cat::OnPlayHit() {
  SpriteChangableTarget::OnPlayHit();
  SetActive(ShiveringGo, false);
  if (engine::SceneObject* heart = heartEyeLeftGo.get()) {
    // Shown before the punch begins, as the reset left it inactive.
    heart->SetActive(true);
    engine::tween::PunchScale(heart->transform(), kHeartPunch, kHeartPunchSeconds, 10, 1);
  }
}

// =============================================================================================
// StaticPhone

void StaticPhone::Describe(engine::Fields<StaticPhone>& f) {
  f.Base<TargetBehaviour>();
  f("on", &StaticPhone::on);
  f("off", &StaticPhone::off);
}

void StaticPhone::onCreate() {
  TargetBehaviour::onCreate();
  phoneSprite = GetComponent<engine::SpriteRenderer>();
  if (!phoneSprite) LogMissing(*this, "StaticPhone", "SpriteRenderer of its own", "it cannot switch off");
  engine::SceneObject* parent = sceneObject()->parent();
  // The glow is a sibling of the phone, so it is looked up from the parent and the phone's own
  // rise does not carry it along.
  engine::SceneObject* screen = parent ? parent->Find("ScreenSprite") : nullptr;
  if (!screen) LogMissing(*this, "StaticPhone", "sibling \"ScreenSprite\"", "the screen's glow is left out");
  screenSprite = ComponentOn<engine::SpriteRenderer>(screen);
  screenAnim = ComponentOn<engine::TweenAnimation>(screen);
}

void StaticPhone::Show(const SpritePtr& sprite) {
  if (engine::SpriteRenderer* r = phoneSprite.get()) r->SetSprite(sprite);
}

void StaticPhone::OnReset() {
  TargetBehaviour::OnReset();
  Show(on);
  SetAlpha(screenSprite, 0);
  if (engine::TweenAnimation* a = screenAnim.get()) a->Restart();
  engine::Transform& t = transform();
  // A retry in mid-rise starts the rise again rather than race it.
  engine::tween::Kill(&t);
  // The phone drops to its low place at once and waits there for kRiseDelay before it rises.
  Util::SetLocalPositionY(t, kLowLocalY);
  engine::tween::LocalMoveY(t, kRaisedLocalY, kRiseSeconds).SetDelay(kRiseDelay);
  // Taken in the same call that starts the tween, because LocalYAt works out the height from this
  // time and not from the tween.
  resetAt = engine::Time::time();
}

void StaticPhone::OnPlayHit() { Show(off); }

float StaticPhone::LocalYAt(float sinceReset) {
  // Repeats the rise started in OnReset as a formula. Up to kRiseDelay the clamp gives 0 and the
  // low height, after kRiseDelay + kRiseSeconds it gives 1 and the raised one. The tween there
  // sets no ease, hence Ease::Default; a change to the tween's delay, length or ease must be made
  // here too.
  const float k = std::clamp((sinceReset - kRiseDelay) / kRiseSeconds, 0.0f, 1.0f);
  return kLowLocalY + (kRaisedLocalY - kLowLocalY) * engine::EvaluateEase(engine::Ease::Default, k);
}

std::optional<ExposureForecast::Exposure> StaticPhone::ExposureAt(float secondsAhead) const {
  // A negative time means there has been no reset, so there is no rise to predict from.
  if (resetAt < 0) return std::nullopt;
  const engine::Transform& t = transform();
  const float sinceReset = engine::Time::time() + secondsAhead - resetAt;
  // The rise moves the whole phone along its parent's y.
  const engine::Vector3 now = t.localPosition();
  const engine::Vector3 then{now.x, LocalYAt(sinceReset), now.z};
  const engine::Transform* parent = t.parent();
  // The difference of two transformed points leaves out the parent's position but keeps its
  // rotation and scale. Under an unrotated parent of scale 2, a rise of 3 local units shifts the
  // world point by 6.
  const engine::Vector3 shift = parent ? parent->TransformPoint(then) - parent->TransformPoint(now) : then - now;
  const GradePoint* point = const_cast<StaticPhone*>(this)->gradePoint();
  // The bullseye's present position plus the shift, which holds because it moves with the phone as
  // a whole.
  const engine::Vector3 eye = GradePointOr(point, *this) + shift;
  // The S ring when there is one: the bot aims for the best grade.
  const float radius = point ? std::max(point->GetPointsDistance()[0], 0.05f) : 0.3f;
  return Exposure{{eye.x, eye.y}, radius};
}

// =============================================================================================
// FortuneCookie

void FortuneCookie::Describe(engine::Fields<FortuneCookie>& f) {
  f.Base<TargetBehaviour>();
  f("messagesEng", &FortuneCookie::messagesEng);
  f("messagesKor", &FortuneCookie::messagesKor);
}

void FortuneCookie::onCreate() {
  TargetBehaviour::onCreate();
  engine::SceneObject* message =
      FindTargetPart(*this, "FortuneCookie", "Message", "no fortune can show", PartDepth::Children);
  messageTrans = message;
  messageSprite = ComponentOn<engine::SpriteRenderer>(message);
  // Only a warning, as unequal lists do no harm: the draw uses the length of the list that is
  // shown.
  if (messagesEng.size() != messagesKor.size())
    engine::Log::Warningf("[ FortuneCookie ] {}: {} English and {} Korean fortunes; each language draws from its own",
                          TargetPlace(*this), messagesEng.size(), messagesKor.size());
}

void FortuneCookie::RollUp() {
  KillTweens(messageTrans);
  // Zero width hides the message while y and z stay at 1, ready for the unrolling along x.
  if (engine::SceneObject* m = messageTrans.get()) m->transform().SetLocalScale({0, 1, 1});
}

void FortuneCookie::OnReset() {
  TargetBehaviour::OnReset();
  RollUp();
}

void FortuneCookie::OnStop() { RollUp(); }

void FortuneCookie::OnPlayHit() { ShowMessage(AimPoint()); }

engine::Vector3 FortuneCookie::GetTargetPos() { return AimPoint(); }

const std::vector<SpritePtr>& FortuneCookie::MessagesInUse() {
  auto* language = Orvo::Localize::Language::Instance();
  // Without a Language instance the English fortunes are used, as for any language other than
  // Korean.
  const bool korean = language && language->SelectedLanguage() == Orvo::Localize::LanguageId::Korean;
  return korean ? messagesKor : messagesEng;
}

void FortuneCookie::ShowMessage(engine::Vector3 breakPoint) {
  // The index is drawn over the array shown, so a shorter one is never read
  // past its end.
  const std::vector<SpritePtr>& messages = MessagesInUse();
  // Returns before the message is touched, so it stays rolled up and no index is drawn from an
  // empty range.
  if (messages.empty()) {
    engine::Log::Warningf("[ FortuneCookie ] {}: no fortunes in this language; the cookie breaks empty",
                          TargetPlace(*this));
    return;
  }
  engine::SceneObject* m = messageTrans.get();
  if (!m) return;
  // The upper bound is exclusive: three fortunes give an index from 0 to 2.
  const int index = engine::Random::Range(0, static_cast<int>(messages.size()));
  if (engine::SpriteRenderer* r = messageSprite.get()) r->SetSprite(messages[static_cast<size_t>(index)]);
  engine::Transform& t = m->transform();
  engine::tween::Kill(&t);
  t.SetLocalScale({0, 1, 1});
  engine::tween::ScaleX(t, 1, kUnrollSeconds);
  // Setting the position after the tween has started is fine, since the tween changes only the x
  // scale.
  t.SetPosition(breakPoint);
}

// =============================================================================================
// StarryNight

void StarryNight::Describe(engine::Fields<StarryNight>& f) {
  f.Base<TargetBehaviour>();
  f("stars", &StarryNight::stars);
  f("smallStars", &StarryNight::smallStars);
}

void StarryNight::onCreate() {
  TargetBehaviour::onCreate();
  emptyStarTrans = FindTargetPart(*this, "StarryNight", "EmptyStar", kOwnPositionAsTarget);
}

void StarryNight::onEnable() {
  TargetBehaviour::onEnable();
  // Tied to enabling and not to a reset or a hit, so the sky twinkles as soon as the stage
  // appears.
  StartShining();
}

void StarryNight::StartShining() {
  const auto twinkle = [](const std::vector<engine::Ref<engine::SpriteRenderer>>& list, float bright, float dim,
                          float minSeconds, float maxSeconds) {
    for (const auto& ref : list) {
      engine::SpriteRenderer* star = ref.get();
      if (!star) continue;
      // Enabling again would otherwise add a second fade to the same star. The alpha then starts
      // from bright, so the Yoyo swings between the two given values and not from wherever the
      // last fade stopped.
      engine::tween::Kill(star);
      Util::SetAlpha(*star, bright);
      // A duration drawn for each star lets them drift out of step instead of pulsing together.
      engine::tween::FadeTo(*star, dim, engine::Random::Range(minSeconds, maxSeconds))
          .SetLoops(-1, engine::LoopType::Yoyo);
    }
  };
  twinkle(stars, kStarAlpha, kStarDimAlpha, kStarMinSeconds, kStarMaxSeconds);
  twinkle(smallStars, kSmallAlpha, kSmallDimAlpha, kSmallMinSeconds, kSmallMaxSeconds);
}

void StarryNight::OnStop() {
  // Both lists hold endless fades, which do not end by themselves. The alpha is left as it is,
  // because StartShining sets it anew.
  for (const auto* list : {&stars, &smallStars})
    for (const auto& ref : *list)
      if (engine::SpriteRenderer* star = ref.get()) engine::tween::Kill(star);
}

engine::Vector3 StarryNight::GetTargetPos() { return PositionOr(emptyStarTrans, *this); }

// =============================================================================================
// WV

void WV::onCreate() {
  TargetBehaviour::onCreate();
  // The child serves only as the point to aim at; if it is missing, GetTargetPos uses the target's
  // own position.
  vTrans = FindTargetPart(*this, "WV", "V", kOwnPositionAsTarget);
}

engine::Vector3 WV::GetTargetPos() { return PositionOr(vTrans, *this); }

}  // namespace quorl
