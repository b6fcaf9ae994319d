// The play screen's two corner buttons. Each opens the pause panel on its
// page: it clicks, does nothing more while a stage is being finished
// (PlayHit, PlayEnd, StageEnd), pauses the game unless it is paused already
// (pressed while paused it only switches the page), shows its page and
// hides the other, and lights its own icon (alpha 1, the other 0.2).
#pragma once

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class Image;
}

namespace quorl {

class Game;

class PauseTabButton : public engine::Component {
 public:
  static constexpr float kDimmedIconAlpha = 0.2f;

  // Authored.
  engine::Ref<engine::SceneObject> settingPanel;
  engine::Ref<engine::SceneObject> riflePanel;
  engine::Ref<engine::Image> settingIcon;
  engine::Ref<engine::Image> rifleIcon;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  virtual void OnClick() = 0;

  static void Describe(engine::Fields<PauseTabButton>& f);

 protected:
  // False (after the click sound) while the buttons are inert.
  bool PauseForPage();
  void ShowPage(bool settings);

  engine::Ref<Game> game;

 private:
  engine::Subscription clickDisposable;
};

class SettingButton : public PauseTabButton {
 public:
  void OnClick() override;
  static void Describe(engine::Fields<SettingButton>& f);
};

class RifleButton : public PauseTabButton {
 public:
  // Raised after the rifle page is shown.
  engine::Observable<> onClickAsObservable() const { return onClick.AsObservable(); }
  void OnClick() override;
  static void Describe(engine::Fields<RifleButton>& f);

 private:
  engine::EventStream<> onClick;
};

}  // namespace quorl
