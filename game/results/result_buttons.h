// The result panel's buttons and the retry panel. Each button component
// listens to the engine::Button on its own object; every click plays "click"
// and ends in the stage controller's new-stage request.
//
//   NextButton        offers an interstitial, then the next stage
//   RetryButton       offers an interstitial, then the same stage again
//   ComingSoonButton  back to stage 1 (clears and grades stay)
//   Retry             while its panel is up, a stage chosen elsewhere starts
#pragma once

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/game_behaviour.h"

namespace quorl {

class InterstitialController;
class StageController;
class StageSaver;

// What the three buttons share: their references and the click binding.
class ResultButton : public engine::Component {
 public:
  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  virtual void OnClick() = 0;

 protected:
  // "click", then the interstitial offer for the current stage.
  void ClickWithInterstitial();
  void PlayClick();

  engine::Ref<StageController> stage;
  engine::Ref<StageSaver> stageSaver;
  engine::Ref<InterstitialController> interstitialController;  // none in scenes without ads

 private:
  engine::Subscription clickDisposable;
};

class NextButton : public ResultButton {
 public:
  void OnClick() override;
  static void Describe(engine::Fields<NextButton>&) {}
};

class RetryButton : public ResultButton {
 public:
  void OnClick() override;
  static void Describe(engine::Fields<RetryButton>&) {}
};

class ComingSoonButton : public ResultButton {
 public:
  void OnClick() override;
  static void Describe(engine::Fields<ComingSoonButton>&) {}
};

class Retry : public GameBehaviour {
 public:
  void OnInject(engine::Injector& injector) override;
  void OnStageChange(const Stage* stage) override;
  static void Describe(engine::Fields<Retry>&) {}

 private:
  engine::Ref<StageController> stage;
};

}  // namespace quorl
