// The two-phase aim of every try. The horizontal line sways until the first
// tap locks it (the shot's y), then the vertical line until the second tap
// (the shot's x); then the scope emits aiming end and Game moves to
// PlayShoot. The scope gives each line its stage's centre, amplitude and
// duration, turns taps into locks, and fades the lines in and out around the
// shot.
//
// Taps reach the scope from the first StageStart until StageEnd, not while
// paused. A tap is refused when it is over the UI, while the rate-us or
// new-gun dialog shows, or - in the reload mode - when the magazine is empty
// (then the reload button shakes and "wrong" plays). Dialogs and the reload
// button that the scene lacks count as not showing and do nothing.
//
// Resuming into another stage rebinds the lines and reloads once the whole
// resume has been dispatched, so it sees the new stage whichever behaviour
// changed it and in whatever order they subscribed.
#pragma once

#include <cstdint>

#include "engine/math/math.h"
#include "engine/reactive/reactive.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/game_behaviour.h"

namespace engine {
class SpriteRenderer;
class Finger;
}  // namespace engine

namespace quorl {

class AimLine;
class Sniper;
class Cartridge;
class GameMode;
class NeedReloadSignal;
class Stage;

class Scope : public GameBehaviour {
 public:
  enum class Status : int32_t { Ready = 0, HorizontalAiming = 1, VerticalAiming = 2 };

  // Every stage's line crosses the screen this much faster than the authored
  // line (1 / 0.612, about 1.63 times).
  static constexpr float kSwaySpeedFactor = 0.612f;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void onStart() override;
  void OnGameStart() override;
  void OnStageStart() override;
  void OnStageEnd() override;
  void OnGamePause() override;
  void OnGameResume(bool isChangeStage) override;

  // Once per try, when the vertical line locks.
  engine::Observable<> aimingEndAsObservable() const { return aimingEndStream.AsObservable(); }

  // A new aim, starting with the horizontal line.
  void Reload();
  // Locks the line that is aiming where it is now.
  void OnTap();
  // Locks the line that is aiming where it was drawn in `shownFrame`: the
  // frame on screen when the finger went down.
  void OnTapShownIn(int64_t shownFrame);
  // The locked aim point: x from the vertical line, y from the horizontal
  // line, z 0.
  engine::Vector3 GetAim() const { return aim; }

  float CalculateHorizontalDuration(const Stage& stage) const;
  float CalculateVerticalDuration(const Stage& stage) const;

  // Read-only state for tools and the autoplay bot.
  Status GetStatus() const { return status; }
  const AimLine* HorizontalAim() const { return horizontalAim.get(); }
  const AimLine* VerticalAim() const { return verticalAim.get(); }
  // Taps are being followed (between StageStart and StageEnd, not paused).
  bool IsFollowingTaps() const { return fingerTapDisposable.active(); }

 private:
  void BindStageAimData(const Stage* stage);
  float CalculateDuration(engine::Vector2 stageSway, const AimLine& line) const;
  void OnFingerTap(const engine::Finger& finger);
  void SubscribeFingerTap();
  // The shooter's recoil has ended.
  void HideAim();
  void DeactivateAim();
  // The deferred half of a resume into another stage.
  void RestartOnSelectedStage();
  bool IsMagazineEmptyInReloadMode() const;
  // Before the first tap of the game the scope follows no taps at all.
  bool IsBeforeFirstTap() const;
  const Stage* SavedCurrentStage() const;
  engine::SceneObject* LineObject(const engine::Ref<AimLine>& line) const;

  Status status = Status::Ready;
  engine::EventStream<> aimingEndStream;

  engine::Ref<AimLine> horizontalAim;
  engine::Ref<AimLine> verticalAim;
  engine::Ref<engine::SpriteRenderer> horizontalAimSprite;
  engine::Ref<engine::SpriteRenderer> verticalAimSprite;

  engine::Ref<Sniper> sniper;
  engine::Ref<Cartridge> cartridge;
  engine::Ref<NeedReloadSignal> adsReload;
  engine::Ref<GameMode> gameMode;
  // Dialogs (Orvo::UI::IShowable); empty while the scene has none.
  engine::Ref<engine::Component> rateUs;
  engine::Ref<engine::Component> newGunDialog;
  engine::Ref<engine::Component> aimSkin;

  engine::Vector3 aim{};
  mutable bool reportedUnswayedLine = false;

  engine::Subscription fingerTapDisposable;
  engine::Subscription shootAnimEndDisposable;
  engine::Subscription stageChangeDisposable;
};

}  // namespace quorl

template <>
struct engine::EnumInfo<quorl::Scope::Status> {
  static constexpr engine::EnumEntry entries[] = {{"Ready", 0}, {"HorizontalAiming", 1}, {"VerticalAiming", 2}};
};
