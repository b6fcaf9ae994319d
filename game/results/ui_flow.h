// Switches the interface groups through a stage: the lobby and in-game
// interface while playing, the result panel resultUIShowDelay seconds (game
// time) after PlayEnd, the pause panel while paused. Announces the result
// panel on resultUIShowAsObservable once it is shown.
//
// The pause panel is the pause interface's child "Slider" (a PauseSlide):
// the pause hook activates the interface and slides the panel in; the resume
// hook slides it out, and the panel calls DeactivatePauseUI when it is out.
// Without such a child the interface simply shows and hides.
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

// What the flow asks of the pause panel (game/menus implements it).
class PauseSlide {
 public:
  virtual ~PauseSlide() = default;
  virtual void Show() = 0;
  virtual void HideSlider() = 0;
};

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
  PauseSlide* Slider() const;

  engine::EventStream<> resultUIShowStream;
};

}  // namespace quorl
