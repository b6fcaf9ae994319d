/*
 * Translates the game's status, pause status and saved stage into hook calls on the subclass. The
 * references come from OnInject and the subscriptions live from onEnable to onDisable, so a
 * disabled behaviour hears nothing. A missing Game or StageSaver just leaves its hooks silent.
 */
#include "game/core/game_behaviour.h"

#include "engine/inject/injector.h"
#include "game/core/stage_saver.h"
#include "game/core/stage_selection.h"

namespace quorl {

void GameBehaviour::OnInject(engine::Injector& injector) {
  game = injector.Resolve<Game>();
  stageSaver = injector.Resolve<StageSaver>();
  selector = injector.TryResolve<StageSelection>();
}

// The order matters because the statuses replay on subscribing: a behaviour enabled after a resume
// gets OnPlayAiming first and OnGameResume second.
void GameBehaviour::onEnable() {
  if (Game* g = game.get()) {
    gameStatusDisposable = g->GameStatus().AsObservable().Subscribe([this](Game::Status s) { OnReceiveGameEvent(s); });
    gamePauseStatusDisposable =
        g->GamePauseStatus().AsObservable().Subscribe([this](Game::PauseStatus s) { OnReceiveGamePauseEvent(s); });
  }
  if (StageSaver* saver = stageSaver.get()) {
    stageChangeDisposable =
        saver->savedCurrentStageChangeStreamAsObservable().Subscribe([this](const Stage* s) { OnStageChange(s); });
  }
}

void GameBehaviour::onDisable() {
  gameStatusDisposable.Dispose();
  gamePauseStatusDisposable.Dispose();
  stageChangeDisposable.Dispose();
}

int GameBehaviour::SelectedStage() const {
  if (selector) return selector->SelectedStage();
  if (stageSaver) return stageSaver->SavedCurrentStageID();
  // The last resort is the paused id itself, which makes the comparison on resume come out as no
  // change.
  return game ? game->PauseTimeStageID() : 0;
}

void GameBehaviour::OnReceiveGameEvent(Game::Status status) {
  // There is no default, so a compiler can warn when a new status lacks a case.
  switch (status) {
    case Game::Status::GameStart:
      OnGameStart();
      break;
    case Game::Status::GameEnd:
      OnGameEnd();
      break;
    case Game::Status::StageStart:
      OnStageStart();
      break;
    case Game::Status::StageEnd:
      OnStageEnd();
      break;
    case Game::Status::PlayStart:
      OnPlayStart();
      break;
    case Game::Status::PlayAiming:
      OnPlayAiming();
      break;
    case Game::Status::PlayShoot:
      OnPlayShoot();
      break;
    case Game::Status::PlayMiss:
      OnPlayMiss();
      break;
    case Game::Status::PlayHit:
      OnPlayHit();
      break;
    case Game::Status::PlayEnd:
      OnPlayEnd();
      break;
    case Game::Status::Start:
      break;
  }
}

void GameBehaviour::OnReceiveGamePauseEvent(Game::PauseStatus status) {
  if (status == Game::PauseStatus::GamePause) {
    OnGamePause();
  } else if (status == Game::PauseStatus::GameResume) {
    // Paused on stage 2 with 3 now selected passes true; the same stage, or no game, passes false.
    OnGameResume(game && game->PauseTimeStageID() != SelectedStage());
  }
}

}  // namespace quorl
