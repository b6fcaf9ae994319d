/*
 * Turns finger taps into the two locks of an aim, driven by `status`, which Reload sets to the
 * horizontal phase and OnTapShownIn moves on to vertical and then Ready. onCreate finds the lines
 * and dialogs and subscribes to the sniper and the stage saver, so injection has to come first.
 * BindStageAimData copies a stage's values onto both lines and leaves them stopped; Reload then
 * starts the horizontal one. A tap goes through the refusals in OnFingerTap before it can lock
 * anything. The second lock emits the aiming end, and the end of the sniper's shoot animation
 * comes back to HideAim.
 */
#include "game/shooting/scope.h"

#include <cmath>
#include <limits>

#include "engine/audio/haptics.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "game/challenge/game_mode.h"
#include "game/core/stage.h"
#include "game/core/stage_saver.h"
#include "game/shooting/aim_line.h"
#include "game/shooting/cartridge.h"
#include "game/shooting/feedback.h"
#include "game/shooting/need_reload_signal.h"
#include "game/shooting/sniper.h"
#include "lib/ui/showable.h"

namespace quorl {

namespace {
constexpr float kLineFadeDuration = 0.2f;
// Invoke and CancelInvoke share this key, so a second resume replaces a restart that is still
// pending instead of adding another.
constexpr const char* kRestartOnSelectedStage = "RestartOnSelectedStage";

// The dialog component on the named object, inactive or not; null when the
// scene has no such object or it carries no dialog.
engine::Component* FindDialog(std::string_view name) {
  engine::SceneObject* object = engine::Scene::FindIncludingInactive(name);
  if (!object) return nullptr;
  // The cast goes sideways from Component to the dialog interface, which works for a class that
  // derives from both. The first component that passes wins.
  for (size_t i = 0; i < object->componentCount(); ++i)
    if (dynamic_cast<Orvo::UI::IShowable*>(object->component(i))) return object->component(i);
  return nullptr;
}

// The refs hold plain components, so the interface is recovered at each use. An empty ref gives
// null, because dynamic_cast of a null pointer is null.
Orvo::UI::IShowable* AsDialog(const engine::Ref<engine::Component>& ref) {
  return dynamic_cast<Orvo::UI::IShowable*>(ref.get());
}

bool IsShowing(const engine::Ref<engine::Component>& dialog) {
  const Orvo::UI::IShowable* d = AsDialog(dialog);
  return d && d->IsShowing();
}

void FadeLine(engine::SpriteRenderer* sprite, float alpha) {
  if (sprite) engine::tween::FadeTo(*sprite, alpha, kLineFadeDuration);
}
}  // namespace

void Scope::OnInject(engine::Injector& injector) {
  GameBehaviour::OnInject(injector);
  sniper = injector.Resolve<Sniper>();
  cartridge = injector.Resolve<Cartridge>();
  gameMode = injector.Resolve<GameMode>();
  // The reload button is not among the installer's bindings; it is looked
  // up by name in onCreate unless something bound it.
  adsReload = injector.TryResolve<NeedReloadSignal>();
}

void Scope::onCreate() {
  // A missing child or component is logged and leaves the ref empty; the methods below test their
  // lines for null instead of relying on this lookup.
  const auto findLine = [this](const char* name, engine::Ref<AimLine>& line,
                               engine::Ref<engine::SpriteRenderer>& sprite) {
    engine::SceneObject* object = sceneObject()->Find(name);
    line = object ? object->GetComponent<AimLine>() : nullptr;
    sprite = object ? object->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!line)
      engine::Log::Errorf("[ Scope ] no child \"{}\" with an AimLine under \"{}\"", name, sceneObject()->name());
  };
  findLine("HorizontalAimLine", horizontalAim, horizontalAimSprite);
  findLine("VerticalAimLine", verticalAim, verticalAimSprite);

  if (sniper) shootAnimEndDisposable = sniper->shootAnimEndAsObservable().Subscribe([this] { HideAim(); });

  rateUs = FindDialog("RateUs");
  newGunDialog = FindDialog("NewGun");
  aimSkin = FindDialog("AimSkin");
  if (!adsReload) {
    if (engine::SceneObject* object = engine::Scene::FindIncludingInactive("AdsReload"))
      adsReload = object->GetComponent<NeedReloadSignal>();
  }

  if (stageSaver)
    stageChangeDisposable = stageSaver->savedCurrentStageChangeStreamAsObservable().Subscribe(
        [this](const Stage* stage) { BindStageAimData(stage); });
}

void Scope::onStart() { BindStageAimData(SavedCurrentStage()); }

// Null without a stage saver or a stage design; BindStageAimData ignores a null stage, so callers
// pass the result straight on.
const Stage* Scope::SavedCurrentStage() const {
  if (!stageSaver || !stageSaver->stageDesign) return nullptr;
  return stageSaver->stageDesign->Get(stageSaver->SavedCurrentStageID());
}

engine::SceneObject* Scope::LineObject(const engine::Ref<AimLine>& line) const {
  return line ? line->sceneObject() : nullptr;
}

void Scope::BindStageAimData(const Stage* stage) {
  // All or nothing: with either line missing, neither is touched.
  if (!stage || !horizontalAim || !verticalAim) return;
  // Both lines stop before their values change. Nothing here starts them again: Reload does that
  // for the horizontal line and the first lock for the vertical one.
  horizontalAim->StopAiming();
  verticalAim->StopAiming();
  // Scaled from the line's origin values, not from the duration it holds now, so binding again and
  // again does not compound the factor.
  horizontalAim->duration = CalculateHorizontalDuration(*stage);
  horizontalAim->aim = stage->horizontalAim;
  horizontalAim->sway = stage->swayHorizontal;
  verticalAim->duration = CalculateVerticalDuration(*stage);
  verticalAim->aim = stage->verticalAim;
  verticalAim->sway = stage->swayVertical;
}

float Scope::CalculateHorizontalDuration(const Stage& stage) const {
  return horizontalAim ? CalculateDuration(stage.swayHorizontal, *horizontalAim) : 0.0f;
}

float Scope::CalculateVerticalDuration(const Stage& stage) const {
  return verticalAim ? CalculateDuration(stage.swayVertical, *verticalAim) : 0.0f;
}

float Scope::CalculateDuration(engine::Vector2 stageSway, const AimLine& line) const {
  // The duration grows with the amplitude, so every stage's line moves at
  // the authored line's speed (over kSwaySpeedFactor).
  const float length = stageSway.magnitude();
  const float originDistance = line.GetOriginSwayDistance();
  // Written as a negated comparison so that NaN fails it too; the second test catches infinity,
  // which would turn the duration into 0.
  if (!(originDistance > 1e-6f) || !std::isfinite(originDistance)) {
    // An authored line without sway has no speed to keep: use its duration.
    if (!reportedUnswayedLine) {
      // Both lines share this flag, so a scope warns once at most. It is mutable because the
      // calculation is const.
      reportedUnswayedLine = true;
      engine::Log::Warningf(
          "[ Scope ] \"{}\" has no authored sway; stage sway "
          "durations use its authored duration",
          line.sceneObject()->name());
    }
    return length > 0 ? line.GetOriginDuration() * kSwaySpeedFactor : 0.0f;
  }
  // An authored sway of 3.5 lasting 1 s and a stage sway of 7 give 7 * 1 / 3.5 * 0.612 = 1.224 s.
  // A stage without sway gives 0, as in the branch above.
  return length * line.GetOriginDuration() / originDistance * kSwaySpeedFactor;
}

void Scope::OnGameStart() {
  if (auto* h = LineObject(horizontalAim)) h->SetActive(false);
  if (auto* v = LineObject(verticalAim)) v->SetActive(false);
}

void Scope::OnStageStart() { SubscribeFingerTap(); }

void Scope::OnStageEnd() { fingerTapDisposable.Dispose(); }

void Scope::SubscribeFingerTap() {
  // Dropping the old subscription first keeps at most one alive. With two, a single tap would lock
  // both lines.
  fingerTapDisposable.Dispose();
  fingerTapDisposable =
      engine::Input::OnFingerTap().Subscribe([this](const engine::Finger& finger) { OnFingerTap(finger); });
}

bool Scope::IsBeforeFirstTap() const {
  // Without a game this answers false, so pause and resume then act on the subscription as usual.
  if (!game) return false;
  const Game::Status s = game->GameStatus().Value();
  return s == Game::Status::GameStart || s == Game::Status::Start;
}

void Scope::OnGamePause() {
  if (IsBeforeFirstTap()) return;
  fingerTapDisposable.Dispose();
}

void Scope::OnGameResume(bool isChangeStage) {
  // Before the first tap there is no subscription to restore, and making one here would let taps
  // through ahead of the stage start.
  if (IsBeforeFirstTap()) return;
  SubscribeFingerTap();
  if (isChangeStage) {
    // Whoever prepares the chosen stage may get this resume after us: act
    // once the whole resume has been dispatched, on the stage it left.
    CancelInvoke(kRestartOnSelectedStage);
    Invoke(kRestartOnSelectedStage, 0, [this] { RestartOnSelectedStage(); });
  }
}

void Scope::RestartOnSelectedStage() {
  // Binding has to come first because it stops both lines; after Reload it would stop the
  // horizontal line that had just started.
  BindStageAimData(SavedCurrentStage());
  Reload();
}

void Scope::Reload() {
  feedback::PlayEffect("reload");
  status = Status::HorizontalAiming;
  if (auto* h = LineObject(horizontalAim)) h->SetActive(true);
  // A fade still running from the last shot (and its deactivation) ends here.
  if (auto* s = horizontalAimSprite.get()) engine::tween::Kill(s);
  if (auto* s = verticalAimSprite.get()) engine::tween::Kill(s);
  FadeLine(horizontalAimSprite.get(), 1);
  if (horizontalAim) horizontalAim->StartAiming();
  // The vertical line stays hidden until the first lock activates it.
  if (auto* v = LineObject(verticalAim)) v->SetActive(false);
}

bool Scope::IsMagazineEmptyInReloadMode() const {
  // Other modes never count as empty here, and neither does a scope without a cartridge or a game
  // mode.
  return cartridge && gameMode && gameMode->mode == GameMode::Mode::reload && cartridge->BulletNum() <= 0;
}

void Scope::OnFingerTap(const engine::Finger& finger) {
  const bool overUI = finger.IsOverUI();
  // This comes before the dialog check, so an empty magazine answers with its sound even while a
  // dialog shows. A tap over the UI stays silent.
  if (!overUI && IsMagazineEmptyInReloadMode()) {
    if (adsReload) adsReload->PlayNeedReloadAnim();
    feedback::PlayEffect("wrong");
    return;
  }
  if (overUI || IsShowing(rateUs) || IsShowing(newGunDialog)) return;
  OnTapShownIn(finger.shownFrame());
}

// The largest frame number lies beyond any real frame, which stands for the line's latest
// position.
void Scope::OnTap() { OnTapShownIn(std::numeric_limits<int64_t>::max()); }

void Scope::OnTapShownIn(int64_t shownFrame) {
  switch (status) {
    case Status::HorizontalAiming:
      // The vertical line is needed already at the first lock, since it starts in the same step.
      // Returning leaves the status alone and skips the haptic.
      if (!horizontalAim || !verticalAim) return;
      aim.y = horizontalAim->StopAimingAsShownIn(shownFrame).y;
      horizontalAim->PlayHorizontalLockAnim();
      verticalAim->sceneObject()->SetActive(true);
      verticalAim->StartAiming();
      FadeLine(verticalAimSprite.get(), 1);
      status = Status::VerticalAiming;
      if (auto* skin = AsDialog(aimSkin)) skin->Show();
      break;
    case Status::VerticalAiming:
      if (!verticalAim) return;
      aim.x = verticalAim->StopAimingAsShownIn(shownFrame).x;
      aim.z = 0;
      verticalAim->PlayVerticalLockAnim();
      // Status and all three coordinates are set before the emit, so a subscriber that calls
      // GetAim() gets the finished point.
      status = Status::Ready;
      aimingEndStream.Emit();
      break;
    case Status::Ready:
      // Returns instead of breaking, so a tap with nothing to lock gives no haptic.
      return;
  }
  feedback::Haptic(engine::HapticType::Warning);
}

void Scope::HideAim() {
  // Only the shot that both locks fired ends in hiding the lines; a recoil
  // left over from before a resume into another stage must not hide the
  // lines that have been reloaded since.
  if (status != Status::Ready) return;
  FadeLine(horizontalAimSprite.get(), 0);
  // Deactivating both lines hangs on the vertical fade, which lasts as long as the horizontal one.
  // With no vertical sprite there is no fade to wait for, so it happens at once.
  if (auto* v = verticalAimSprite.get()) {
    engine::tween::FadeTo(*v, 0, kLineFadeDuration).OnComplete([this] { DeactivateAim(); });
  } else {
    DeactivateAim();
  }
  if (auto* skin = AsDialog(aimSkin)) skin->Hide();
}

void Scope::DeactivateAim() {
  if (auto* h = LineObject(horizontalAim)) h->SetActive(false);
  if (auto* v = LineObject(verticalAim)) v->SetActive(false);
}

}  // namespace quorl
