/*
 * Gives each special stage its own reaction to a reset, a hit and, for some, a removal, on top of
 * the shared target behaviour. Parts are looked up by child name in onCreate and kept as
 * references that may be empty, so later steps test them before use. OnReset puts back whatever a
 * hit or a running tween changed, which is what makes a retry start clean. Boss also runs a
 * routine whose cursor decides the grade, and it predicts that cursor from the clock for the
 * exposure forecast.
 */
#include "game/targets/special_targets.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "game/core/stage_saver.h"
#include "game/results/grade_point.h"
#include "game/shooting/bullet.h"
#include "lib/animation/sprite_frame_animation.h"
#include "lib/util/util.h"

namespace quorl {

using Orvo::Util::Util;

namespace {

// An empty reference is skipped, so callers can switch a part that was not found without testing
// it first.
void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
  if (engine::SceneObject* p = o.get()) p->SetActive(active);
}

}  // namespace

// =============================================================================================
// Boss

void Boss::Describe(engine::Fields<Boss>& f) {
  f.Base<TargetBehaviour>();
  f("editTextChoose", &Boss::editTextChoose);
  f("response", &Boss::response);
}

void Boss::onCreate() {
  responseTrans = FindTargetPart(*this, "Boss", "Response");
  if (engine::SceneObject* send = FindTargetPart(*this, "Boss", "Send"))
    sendButtonAnim = send->GetComponent<Orvo::Animation::SpriteFrameAnimation>();
  if (editTextChoose.empty()) {
    LogTargetProblem(*this, "Boss", "no reply to choose; the stage grades C");
  } else if (response.size() < editTextChoose.size()) {
    LogTargetProblem(
        *this, "Boss",
        fmt::format("{} replies but {} answers; the stage grades C", editTextChoose.size(), response.size()));
  }
  TargetBehaviour::onCreate();
}

// Spare answers are allowed: 3 replies with 5 answers pass, 3 replies with 1 answer do not, and an
// empty reply list fails whatever the answers are.
bool Boss::IsWellFormed() const { return !editTextChoose.empty() && response.size() >= editTextChoose.size(); }

void Boss::OnReset() {
  TargetBehaviour::OnReset();
  // The handle in choose is what lets OnPlayHit stop this cycle later.
  Util::StartRoutineSingleton(*this, choose, Choose());
  // No index equals -1, so this hides every answer.
  ShowOnly(response, -1);
  SetActive(responseTrans, false);
  // A retry blinks the send button anew.
  if (auto* anim = sendButtonAnim.get()) anim->Play();
}

// The cursor advances before the first wait, so with 4 replies the order is 1, 2, 3, 0, and with a
// single one (0 + 1) % 1 stays at 0.
engine::Routine Boss::Choose() {
  const int n = static_cast<int>(editTextChoose.size());
  choiceCursor = 0;
  // ReplyAt counts from this moment, so it has to be taken as the cycle begins for the forecast to
  // match what is shown.
  cycleStartedAt = engine::Time::time();
  choosing = n > 0;
  // Leaving here keeps the modulo below from dividing by zero.
  if (n == 0) co_return;
  for (;;) {
    choiceCursor = (choiceCursor + 1) % n;
    ShowOnly(editTextChoose, choiceCursor);
    co_await engine::WaitForSeconds(kChoiceSeconds);
  }
}

// Works out the cursor without running the routine. With 4 replies, 1.8 s gives floor(1.5) = 1
// turn and (1 + 1) % 4 = reply 2, and 4.2 s gives 3 turns and reply 0. Times before the start
// count as no turn.
int Boss::ReplyAt(float elapsed) const {
  const int n = static_cast<int>(editTextChoose.size());
  if (n == 0) return 0;
  const int turns = elapsed < 0 ? 0 : static_cast<int>(std::floor(elapsed / kChoiceSeconds));
  return (1 + turns) % n;
}

void Boss::ShowOnly(const std::vector<engine::Ref<engine::SceneObject>>& objects, int index) {
  for (size_t i = 0; i < objects.size(); ++i) SetActive(objects[i], static_cast<int>(i) == index);
}

void Boss::OnPlayHit() {
  // The cycle stops before the cursor is read, so the answer shown and the grade both come from
  // the reply that was on screen.
  Util::StopRoutineSingleton(*this, choose);
  choosing = false;
  if (choiceCursor < static_cast<int>(response.size())) {
    ShowOnly(response, choiceCursor);
  } else {
    // With 3 replies and 1 answer, a cursor of 1 or 2 has no partner, so all answers stay hidden
    // while the response itself still pops up.
    ShowOnly(response, -1);
  }
  if (engine::SceneObject* r = responseTrans.get()) {
    r->SetActive(true);
    // An earlier pop still running would go on writing the scale, so it is ended before the scale
    // starts again from zero.
    engine::tween::Kill(&r->transform());
    r->transform().SetLocalScale({0, 0, 0});
    engine::tween::Scale(r->transform(), engine::Vector3{1, 1, 1}, kResponsePopSeconds);
  }
  if (auto* anim = sendButtonAnim.get()) anim->Stop();
}

void Boss::OnStop() { choosing = false; }

// The cursor can reach `poop` only when there are at least three replies.
Grade Boss::CalculateGrade() { return IsWellFormed() && choiceCursor == poop ? Grade::S : Grade::C; }

std::optional<ExposureForecast::Exposure> Boss::ExposureAt(float secondsAhead) const {
  if (!isActiveAndEnabled() || !choosing || !IsWellFormed()) return std::nullopt;
  // For example, 0.6 s into the cycle a shot landing 0.7 s ahead gives 1.3 s, which is one turn
  // and reply 2, so the exposure is open.
  const float elapsed = engine::Time::time() + secondsAhead - cycleStartedAt;
  if (ReplyAt(elapsed) != poop) return std::nullopt;
  const engine::SceneObject* send = sendButtonAnim ? sendButtonAnim->sceneObject() : nullptr;
  const engine::Vector2 at = send ? send->transform().position().xy() : transform().position().xy();
  // The absolute value keeps the reach positive on a mirrored target: a y scale of -2 gives 0.9.
  return Exposure{at, kReach * std::fabs(transform().lossyScale().y)};
}

// =============================================================================================
// Rate

void Rate::onCreate() {
  android = FindTargetPart(*this, "Rate", "AndroidRate");
  ios = FindTargetPart(*this, "Rate", "IosRate");
  TargetBehaviour::onCreate();
  // Grading and the aim marks follow the Android picture's rings.
  engine::SceneObject* rings = android ? android->Find("GradePoint") : nullptr;
  GradePoint* point = rings ? rings->GetComponent<GradePoint>() : nullptr;
  if (point) {
    SetGradePoint(point);
  } else if (android) {
    // Logged only when the picture exists but its rings do not; in that case SetGradePoint is not
    // called.
    LogTargetProblem(*this, "Rate", "\"AndroidRate\" has no \"GradePoint\"; the stage grades on its own rings");
  }
}

void Rate::OnReset() {
  TargetBehaviour::OnReset();
  SetActive(android, true);
  SetActive(ios, false);
}

// =============================================================================================
// MessageTarget

void MessageTarget::onCreate() {
  messageBadgeTrans = FindTargetPart(*this, "MessageTarget", "MessageBadge");
  RemovableTarget::onCreate();
}

void MessageTarget::OnReset() {
  // The position and every removeTarget object back; the badge whole again.
  RemovableTarget::OnReset();
  if (engine::SceneObject* badge = messageBadgeTrans.get()) {
    // A retry inside the shrink time would otherwise leave the old tween pulling the badge back to
    // 0.
    engine::tween::Kill(&badge->transform());
    badge->transform().SetLocalScale({1, 1, 1});
  }
}

// The base version is not called, which is why the removeTarget objects are left alone.
void MessageTarget::OnRemove() {
  if (engine::SceneObject* badge = messageBadgeTrans.get())
    engine::tween::Scale(badge->transform(), 0.0f, kShrinkSeconds);
}

// =============================================================================================
// SkipTarget

void SkipTarget::OnReset() { TargetBehaviour::OnReset(); }

// The shift is added in world space, so the target's own scale and rotation do not change it.
engine::Vector3 SkipTarget::GetTargetPos() { return transform().position() + engine::Vector3{kTargetShift, 0, 0}; }

// =============================================================================================
// ComingSoonDev

void ComingSoonDev::onCreate() {
  devTrans = FindTargetPart(*this, "ComingSoonDev", "Dev");
  if (const engine::SceneObject* dev = devTrans.get()) {
    const engine::Transform* group = transform().parent();
    // With an unscaled group at x = 10 and the developer at x = 10.4 this stores 0.4; once the
    // group has slid to 0, OnReset puts him at 0.4.
    devInitPos = group ? group->InverseTransformPoint(dev->transform().position()) : dev->transform().position();
  }
  if (engine::SceneObject* light = FindTargetPart(*this, "ComingSoonDev", "Light"))
    lightSprite = light->GetComponent<engine::SpriteRenderer>();
  TargetBehaviour::onCreate();
}

void ComingSoonDev::onStart() {
  TargetBehaviour::onStart();
  // Without a stage saver no later stage is assumed, and the notice stays as authored.
  const bool later = stageSaver && stageSaver->IsValid(stageSaver->SavedCurrentStageID() + 1);
  if (!later) return;
  if (engine::SceneObject* notice = sceneObject()->FindDeep("NextStageComingSoon")) notice->SetActive(false);
}

void ComingSoonDev::OnReset() {
  TargetBehaviour::OnReset();
  // Both tweens loop without end, so the old ones must go before the position and colour are set,
  // or they would overwrite them.
  KillTweens();
  if (engine::SceneObject* dev = devTrans.get()) {
    const engine::Transform* group = transform().parent();
    dev->transform().SetPosition(group ? group->TransformPoint(devInitPos) : devInitPos);
    engine::tween::PunchPosition(dev->transform(), kBob, kBobSeconds, 2, 1).SetLoops(-1, engine::LoopType::Restart);
  }
  if (engine::SpriteRenderer* light = lightSprite.get()) {
    // Full alpha is restored first because the fade starts from the current value; a reset halfway
    // through would otherwise narrow the range.
    light->SetColor(Util::GetAlphaBlended(light->color(), 1));
    engine::tween::FadeTo(*light, kLightLow, kLightSeconds).SetLoops(-1, engine::LoopType::Yoyo);
  }
}

// Endless tweens do not finish by themselves, so they are stopped here; OnReset starts them again.
void ComingSoonDev::onDisable() {
  TargetBehaviour::onDisable();
  KillTweens();
}

void ComingSoonDev::KillTweens() {
  if (engine::SceneObject* dev = devTrans.get()) engine::tween::Kill(&dev->transform());
  if (engine::SpriteRenderer* light = lightSprite.get()) engine::tween::Kill(light);
}

// =============================================================================================
// YoutubeVs

void YoutubeVs::OnInject(engine::Injector& injector) {
  TargetBehaviour::OnInject(injector);
  bullet = injector.Resolve<Bullet>();
}

void YoutubeVs::onCreate() {
  TargetBehaviour::onCreate();
  fizzoSubButton = FindTargetPart(*this, "YoutubeVs", "FizzoButton");
  kappaxSubButton = FindTargetPart(*this, "YoutubeVs", "KappaxButton");
  fizzoSubCompleteButton = FindTargetPart(*this, "YoutubeVs", "FizzoSubCompleteButton");
  kappaxSubCompleteButton = FindTargetPart(*this, "YoutubeVs", "KappaxSubCompleteButton");
}

void YoutubeVs::OnReset() {
  TargetBehaviour::OnReset();
  SetActive(fizzoSubButton, true);
  SetActive(kappaxSubButton, true);
  SetActive(fizzoSubCompleteButton, false);
  SetActive(kappaxSubCompleteButton, false);
}

// Gives nothing when there is no bullet, when it hit nothing, or when it hit some other part such
// as a frame.
const engine::SceneObject* YoutubeVs::HitChannel() const {
  const Bullet* b = bullet.get();
  const engine::SceneObject* hit = b ? b->GetHitted() : nullptr;
  if (hit && (hit->name() == "Fizzo" || hit->name() == "Kappax")) return hit;
  return nullptr;
}

// All four buttons are set each time, so subscribing to one channel also undoes the other: for
// Fizzo, his complete button and the plain Kappax button remain.
void YoutubeVs::Subscribe(bool fizzo) {
  SetActive(fizzoSubButton, !fizzo);
  SetActive(fizzoSubCompleteButton, fizzo);
  SetActive(kappaxSubButton, fizzo);
  SetActive(kappaxSubCompleteButton, !fizzo);
}

void YoutubeVs::OnPlayHit() {
  if (const engine::SceneObject* channel = HitChannel()) Subscribe(channel->name() == "Fizzo");
}

engine::Vector3 YoutubeVs::GetTargetPos() {
  const engine::SceneObject* channel = HitChannel();
  if (channel) {
    // Subscribe may already have hidden this button, but its transform still gives the place. A
    // button 0.6 below the target puts the point 0.4 above it.
    const engine::Ref<engine::SceneObject>& button = channel->name() == "Fizzo" ? fizzoSubButton : kappaxSubButton;
    if (const engine::SceneObject* b = button.get())
      return b->transform().position() + engine::Vector3{0, kButtonRise, 0};
  }
  return transform().position() + engine::Vector3{0, kOwnRise, 0};
}

}  // namespace quorl
