/*
 * Moves the game from status to status. Reports from the scope, the bullet, the tap button and the
 * stage controller each set a status, which comes back through Game's own delayed subscription,
 * where a handler may set the next one. A chain stops at a status that has no handler here and
 * waits for the next report. The pause status is a second value, followed without delay, that
 * takes and releases the hold on engine time. The references from OnInject must be set before
 * onCreate, which subscribes through them.
 */
#include "game/core/game.h"

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/challenge/game_mode.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_saver.h"
#include "game/core/stage_selection.h"
#include "game/shooting/bullet.h"
#include "game/shooting/scope.h"
#include "game/shooting/tap_to_shoot_screen_button.h"

namespace quorl {

void Game::OnInject(engine::Injector& injector) {
  stage = injector.Resolve<StageController>();
  stageSaver = injector.Resolve<StageSaver>();
  gameMode = injector.Resolve<GameMode>();
  // The stage page may not exist, so this one is only tried. SelectedStage falls back to the saved
  // stage without it.
  selector = injector.TryResolve<StageSelection>();
  scope = injector.Resolve<Scope>();
  bullet = injector.Resolve<Bullet>();
}

// Values are set before subscribing. Start and None have no effect in the two handlers, so a value
// replayed on subscribing changes nothing.
void Game::onCreate() {
  debugGameStatus = Status::Start;
  gameStatus.SetValue(Status::Start);
  // One frame late: every behaviour sees each status for a whole frame.
  subscriptions += gameStatus.AsObservable().DelayFrame(1).Subscribe([this](Status s) { OnReceiveGameEvent(s); });
  debugGamePauseStatus = PauseStatus::None;
  gamePauseStatus.SetValue(PauseStatus::None);
  subscriptions += gamePauseStatus.Subscribe([this](PauseStatus s) { OnReceiveGamePauseEvent(s); });
  FollowSources();
}

// A missing scope or bullet is skipped without a message. All the callbacks capture this, so each
// subscription goes into subscriptions, which onDestroy disposes.
void Game::FollowSources() {
  if (scope) subscriptions += scope->aimingEndAsObservable().Subscribe([this](const auto&...) { OnAimingEnd(); });
  if (bullet) {
    subscriptions += bullet->hitAsObservable().Subscribe([this](const auto&...) { OnHitTarget(); });
    subscriptions += bullet->missAsObservable().Subscribe([this](const auto&...) { OnMissTarget(); });
  }
  if (engine::SceneObject* tap = scene()->FindObjectIncludingInactive("TapToShoot"))
    tapToShootButton = tap->GetComponent<TapToShootScreenButton>();
  if (tapToShootButton) {
    subscriptions += tapToShootButton->tapAsObservable().Subscribe([this](const auto&...) { OnTapToStart(); });
  } else {
    engine::Log::Warning(
        "[ Game ] no TapToShootScreenButton on \"TapToShoot\": the first stage starts on request only");
  }
  if (stage)
    subscriptions += stage->userRequestStartNewStageAsObservable().Subscribe([this] { OnUserRequestStartNewStage(); });
}

void Game::onDestroy() {
  subscriptions.Dispose();
  // A destroyed Game must not leave the game frozen.
  engine::Time::ReleasePause(this);
}

void Game::SetStatus(Status status) {
  // Written before the notification: if a follower sets another status from inside it, the display
  // copy keeps the later one.
  debugGameStatus = status;
  gameStatus.SetValue(status);
}

void Game::StartGame() { SetStatus(Status::GameStart); }

void Game::Pause() {
  // Taken before GamePause is announced, since GameBehaviour and Resume compare this id with the
  // selected stage. It is 0 without a saver.
  pauseTimeStageID = stageSaver ? stageSaver->SavedCurrentStageID() : 0;
  debugGamePauseStatus = PauseStatus::GamePause;
  gamePauseStatus.SetValue(PauseStatus::GamePause);
}

void Game::Resume() {
  debugGamePauseStatus = PauseStatus::GameResume;
  // Followers hear of the resume before the status can change. If the game was paused on stage 2
  // and the page now shows 3, PlayAiming follows; if the status is already PlayAiming, that last
  // step notifies nobody.
  gamePauseStatus.SetValue(PauseStatus::GameResume);
  if (pauseTimeStageID != SelectedStage()) SetStatus(Status::PlayAiming);
}

int Game::SelectedStage() const {
  if (selector) return selector->SelectedStage();
  // With neither source this returns the paused id itself, so Resume sees no change.
  return stageSaver ? stageSaver->SavedCurrentStageID() : pauseTimeStageID;
}

// These reports do not look at the current status: a hit sets PlayHit from wherever the game is.
void Game::OnAimingEnd() { SetStatus(Status::PlayShoot); }
void Game::OnHitTarget() { SetStatus(Status::PlayHit); }
void Game::OnMissTarget() { SetStatus(Status::PlayMiss); }
void Game::OnTapToStart() { SetStatus(Status::StageStart); }
void Game::OnUserRequestStartNewStage() { SetStatus(Status::StageStart); }

// Acts on the value delivered, which was set a frame earlier. Statuses under default wait for a
// report: PlayAiming for the scope, PlayShoot for the bullet.
void Game::OnReceiveGameEvent(Status status) {
  switch (status) {
    case Status::StageStart:
      OnStageStart();
      break;
    case Status::PlayStart:
      OnPlayStart();
      break;
    case Status::PlayMiss:
      OnPlayMiss();
      break;
    case Status::PlayHit:
      OnPlayHit();
      break;
    case Status::PlayEnd:
      OnPlayEnd();
      break;
    default:
      break;
  }
}

void Game::OnStageStart() { SetStatus(Status::PlayStart); }
void Game::OnPlayStart() { SetStatus(Status::PlayAiming); }
void Game::OnPlayMiss() {
  // Without a mode component every mode but the challenge applies: try again.
  const bool again = !gameMode || gameMode->HasNextOpportunity();
  SetStatus(again ? Status::PlayStart : Status::PlayEnd);
}
void Game::OnPlayHit() { SetStatus(Status::PlayEnd); }
void Game::OnPlayEnd() { SetStatus(Status::StageEnd); }

void Game::OnReceiveGamePauseEvent(PauseStatus status) {
  if (status == PauseStatus::GamePause) {
    // The hold is keyed by this, so the release below ends only Game's own hold.
    engine::Time::HoldPause(this);
  } else if (status == PauseStatus::GameResume) {
    engine::Time::ReleasePause(this);
  }
}

}  // namespace quorl
