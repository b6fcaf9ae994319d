// Switches the interface groups through a stage: the lobby and in-game
// interface while playing, the result panel resultUIShowDelay seconds (game
// time) after PlayEnd, the pause panel while paused. Announces the result
// panel on resultUIShowAsObservable once it is shown.
//
// A result still pending when a new stage starts, or when a resume changes
// the stage, is dropped: the panel belongs to the stage that ended.
#pragma once

#include <vector>

#include "engine/reactive/reactive.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/game_behaviour.h"

namespace engine {
class SceneObject;
}

namespace quorl {

class UIFlow : public GameBehaviour {
 public:
  // Authored.
  engine::Ref<engine::SceneObject> LobbyUIGo;
  std::vector<engine::Ref<engine::SceneObject>> InGameUIGo;
  engine::Ref<engine::SceneObject> Retry;
  engine::Ref<engine::SceneObject> ResultUIGo;
  engine::Ref<engine::SceneObject> PauseUIGo;

  static constexpr float kDefaultResultUIShowDelay = 1.0f;

  void onStart() override;
  void OnStageStart() override;
  void OnPlayEnd() override;
  void OnGamePause() override;
  void OnGameResume(bool isChangeStage) override;

  engine::Observable<> resultUIShowAsObservable() const { return resultUIShowStream.AsObservable(); }

  // Called when the pause panel has slid out.
  void DeactivatePauseUI();
  // The failure presentation: the retry panel instead of the result panel.
  // Nothing in the game calls it.
  void OnFail();

  static void Describe(engine::Fields<UIFlow>& f);

 private:
  void Init();
  void OnDelayedPlayEnd();
  float ResultUIShowDelay() const;
  void SetInGameUI(bool active);

  engine::EventStream<> resultUIShowStream;
};

}  // namespace quorl
