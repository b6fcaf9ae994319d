// The game's state machine. Game owns the game status and the pause status
// and is the only component that sets them; every GameBehaviour follows them.
//
// Game follows its own status one frame late, so the automatic chains take a
// frame per step and every behaviour sees each status for a whole frame:
//   StageStart -> PlayStart -> PlayAiming
//   PlayHit    -> PlayEnd   -> StageEnd
//   PlayMiss   -> PlayStart (another try) or PlayEnd (no bullet left)
// Setting a status to the value it holds notifies nobody.
//
// Pausing holds the engine's time scale at 0 (engine::Time::HoldPause) and
// resuming releases that hold; other holders (ads, dialogs) are unaffected.
#pragma once

#include <cstdint>

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace quorl {

class Bullet;
class Scope;
class TapToShootScreenButton;
class StageController;
class StageSaver;
class StageSelection;
class GameMode;

class Game : public engine::Component {
 public:
  enum class Status : int32_t {
    Start = 0,
    GameStart = 1,
    GameEnd = 2,
    StageStart = 3,
    StageEnd = 4,
    PlayStart = 5,
    PlayAiming = 6,
    PlayShoot = 7,
    PlayMiss = 8,
    PlayHit = 9,
    PlayEnd = 10,
  };
  enum class PauseStatus : int32_t { None = 0, GamePause = 1, GameResume = 2 };

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void onDestroy() override;

  const engine::ObservableValue<Status>& GameStatus() const { return gameStatus; }
  const engine::ObservableValue<PauseStatus>& GamePauseStatus() const { return gamePauseStatus; }

  // GameStart; called once by GameStarter.
  void StartGame();
  // Remembers the current stage and pauses; callers skip it while paused.
  void Pause();
  // Resumes; if the stage picked during the pause differs from the one paused
  // on, the status goes to PlayAiming.
  void Resume();

  // The saved current stage at the last Pause().
  int PauseTimeStageID() const { return pauseTimeStageID; }
  // The stage page's choice; without a stage page, the saved current stage.
  int SelectedStage() const;

  // Handlers of the streams Game follows (scope aiming end, bullet hit and
  // miss, the tap-to-shoot surface, the stage controller's new-stage request).
  // Public so tools and tests can feed them without those components.
  void OnAimingEnd();
  void OnHitTarget();
  void OnMissTarget();
  void OnTapToStart();
  void OnUserRequestStartNewStage();

  // Editor display only; nothing reads them.
  Status debugGameStatus = Status::Start;
  PauseStatus debugGamePauseStatus = PauseStatus::None;

 private:
  void SetStatus(Status status);
  void FollowSources();
  // The delayed self-subscription.
  void OnReceiveGameEvent(Status status);
  void OnStageStart();
  void OnPlayStart();
  void OnPlayMiss();
  void OnPlayHit();
  void OnPlayEnd();
  void OnReceiveGamePauseEvent(PauseStatus status);

  engine::ObservableValue<Status> gameStatus{Status::Start};
  engine::ObservableValue<PauseStatus> gamePauseStatus{PauseStatus::None};
  int pauseTimeStageID = 0;

  engine::Ref<Bullet> bullet;
  engine::Ref<Scope> scope;
  engine::Ref<StageController> stage;
  engine::Ref<StageSaver> stageSaver;
  engine::Ref<StageSelection> selector;
  engine::Ref<GameMode> gameMode;
  engine::Ref<TapToShootScreenButton> tapToShootButton;

  engine::CompositeSubscription subscriptions;
};

}  // namespace quorl

template <>
struct engine::EnumInfo<quorl::Game::Status> {
  static constexpr engine::EnumEntry entries[] = {
      {"Start", 0},      {"GameStart", 1}, {"GameEnd", 2},  {"StageStart", 3}, {"StageEnd", 4}, {"PlayStart", 5},
      {"PlayAiming", 6}, {"PlayShoot", 7}, {"PlayMiss", 8}, {"PlayHit", 9},    {"PlayEnd", 10},
  };
};
template <>
struct engine::EnumInfo<quorl::Game::PauseStatus> {
  static constexpr engine::EnumEntry entries[] = {{"None", 0}, {"GamePause", 1}, {"GameResume", 2}};
};
