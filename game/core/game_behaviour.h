// Base of every component that follows the game. While enabled it follows
// Game's status and pause status and the progress store's stage changes, and
// turns each value into one hook call. Both statuses replay their value, so a
// behaviour enabled mid-game gets the current status hook at once (nothing
// for Start), OnGamePause while paused, and OnGameResume whenever the game has
// been resumed since the scene opened.
//
// Subclasses that override OnInject, onEnable or onDisable call the base
// first (the base onEnable is what subscribes).
#pragma once

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/game.h"

namespace quorl {

class Stage;
class StageSaver;
class StageSelection;

class GameBehaviour : public engine::Component {
 public:
  void OnInject(engine::Injector& injector) override;
  void onCreate() override {}
  void onEnable() override;
  void onDisable() override;

  virtual void OnGameStart() {}
  virtual void OnStageStart() {}
  virtual void OnPlayStart() {}
  virtual void OnPlayAiming() {}
  virtual void OnPlayShoot() {}
  virtual void OnPlayMiss() {}
  virtual void OnPlayHit() {}
  virtual void OnPlayEnd() {}
  virtual void OnStageEnd() {}
  virtual void OnGameEnd() {}
  // The new current stage's record (null when the list has no such record).
  virtual void OnStageChange(const Stage* stage) { (void)stage; }
  virtual void OnGamePause() {}
  virtual void OnGameResume(bool isChangeStage) { (void)isChangeStage; }

 protected:
  engine::Ref<Game> game;
  engine::Ref<StageSaver> stageSaver;
  engine::Ref<StageSelection> selector;  // empty until the stage page exists

  // The stage the pause panel's page has chosen; without a page, the saved
  // current stage (so nothing counts as a change).
  int SelectedStage() const;

 private:
  void OnReceiveGameEvent(Game::Status status);
  void OnReceiveGamePauseEvent(Game::PauseStatus status);

  engine::Subscription gameStatusDisposable;
  engine::Subscription gamePauseStatusDisposable;
  engine::Subscription stageChangeDisposable;
};

}  // namespace quorl
