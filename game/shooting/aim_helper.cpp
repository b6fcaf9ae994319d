/*
 * Shows a dot and two pulsing cross lines over the target's aim point for a limited time. Stage
 * starts and stage-changing resumes call Show, while a shot or the timer calls Hide. Both work
 * through trackObject, which onFrame reads to keep the helper on the aim point. Every tween and
 * timer is cancelled before its successor starts, so Show may be called again while the helper is
 * already visible.
 */
#include "game/shooting/aim_helper.h"

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/core/stage_controller.h"
#include "game/targets/target_behaviour.h"

namespace quorl {

namespace {
constexpr const char* kHide = "Hide";
constexpr const char* kShow = "Show";
constexpr float kCrossPulseScale = 0.6f;
constexpr float kCrossPulseDuration = 1.0f;
constexpr float kFadeDuration = 0.3f;

void SetAlpha(engine::SpriteRenderer* s, float alpha) {
  if (!s) return;
  engine::Color c = s->color();
  c.a = alpha;
  s->SetColor(c);
}

// Kills the sprite's running fade first, or two tweens would write the same alpha. The start value
// is forced, so an interrupted fade does not carry its halfway alpha into the next one.
void FadeFrom(engine::SpriteRenderer* s, float from, float to) {
  if (!s) return;
  engine::tween::Kill(s);
  SetAlpha(s, from);
  engine::tween::FadeTo(*s, to, kFadeDuration);
}
}  // namespace

void AimHelper::OnInject(engine::Injector& injector) {
  GameBehaviour::OnInject(injector);
  stage = injector.Resolve<StageController>();
}

// A missing child is logged and leaves both its references null. Show and Hide test each
// reference, so the remaining parts still work.
void AimHelper::onCreate() {
  const auto find = [this](const char* name, engine::Ref<engine::SceneObject>& object,
                           engine::Ref<engine::SpriteRenderer>& sprite) {
    engine::SceneObject* o = sceneObject()->Find(name);
    if (!o) engine::Log::Warningf("[ AimHelper ] no child \"{}\" under \"{}\"", name, sceneObject()->name());
    object = o;
    sprite = o ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
  };
  find("AimHelperDot", dot, dotSprite);
  find("AimHelperVerticalCross", verticalCross, verticalCrossSprite);
  find("AimHelperHorizontalCross", horizontalCross, horizontalCrossSprite);
}

void AimHelper::onStart() { Hide(); }

void AimHelper::OnStageStart() { Show(); }

void AimHelper::OnPlayShoot() { Hide(); }

void AimHelper::OnGameResume(bool isChangeStage) {
  if (!isChangeStage) return;
  // The new stage's target announces itself while the resume is dispatched,
  // possibly after this call: show once the dispatch is over.
  CancelInvoke(kShow);
  Invoke(kShow, 0, [this] { Show(); });
}

// Looks the transform up from the object reference on each call, so no raw Transform pointer is
// kept between frames.
const engine::Transform* AimHelper::TrackedTransform() const {
  const engine::SceneObject* o = trackObject.get();
  return o ? &o->transform() : nullptr;
}

void AimHelper::Show() {
  auto* target = dynamic_cast<TargetBehaviour*>(stage ? stage->Target() : nullptr);
  const engine::Transform* sAim = target ? target->GetSAim() : nullptr;
  // Without a stage, a TargetBehaviour or an aim point there is nothing to follow. The pending
  // timed Hide is dropped because hiding happens now.
  if (!sAim) {
    CancelInvoke(kHide);
    Hide();
    return;
  }
  trackObject = sAim->sceneObject();
  for (const auto& o : {dot, verticalCross, horizontalCross})
    if (o) o->SetActive(true);
  // Kill rather than pause the last pulse: each Show starts a fresh one.
  for (const auto& cross : {verticalCross, horizontalCross}) {
    if (!cross) continue;
    engine::Transform& t = cross->transform();
    engine::tween::Kill(&t);
    // A killed pulse leaves the cross at whatever scale it had reached, such as 0.8. Resetting to
    // 1 makes the new pulse run the full way from 1 to 0.6.
    t.SetLocalScale({1, 1, 1});
  }
  if (verticalCross)
    engine::tween::ScaleY(verticalCross->transform(), kCrossPulseScale, kCrossPulseDuration)
        .SetLoops(-1, engine::LoopType::Restart);
  if (horizontalCross)
    engine::tween::ScaleX(horizontalCross->transform(), kCrossPulseScale, kCrossPulseDuration)
        .SetLoops(-1, engine::LoopType::Restart);
  FadeFrom(dotSprite.get(), 0, 1);
  FadeFrom(verticalCrossSprite.get(), 0, 1);
  FadeFrom(horizontalCrossSprite.get(), 0, 1);
  // Drops the timer of an earlier Show, which would otherwise cut this one short.
  CancelInvoke(kHide);
  Invoke(kHide, kShowSeconds, [this] { Hide(); });
}

void AimHelper::Hide() {
  // Clearing the tracked object stops onFrame from moving the helper, which stays at its last
  // position until the next Show.
  trackObject.reset();
  for (const auto& o : {dot, verticalCross, horizontalCross})
    if (o) o->SetActive(false);
  // The pulses loop without end, so they run until killed here or by the next Show.
  for (const auto& cross : {verticalCross, horizontalCross})
    if (cross) engine::tween::Kill(&cross->transform());
  FadeFrom(dotSprite.get(), 1, 0);
  FadeFrom(verticalCrossSprite.get(), 1, 0);
  FadeFrom(horizontalCrossSprite.get(), 1, 0);
}

void AimHelper::onFrame() {
  if (const engine::Transform* t = TrackedTransform()) transform().SetPosition(t->position());
}

}  // namespace quorl
