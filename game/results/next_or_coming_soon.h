// Sets the result panel's buttons when the panel shows, then announces that
// the result is complete (the stage controller then records the clear).
//
//   situation                                   Retry  Next  NextRetry  ComingSoon
//   next stage, not a failed bullet challenge    off    on    on         off
//   last stage, not a failed bullet challenge    off    off   on         on
//   failed bullet challenge, any stage           on     off   off        off
//
// The buttons are the direct children "RetryButton", "NextButton",
// "NextRetryButton" and "ComingSoonButton".
#pragma once

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
}

namespace quorl {

class StageSaver;
class UIFlow;
class ChallengeBullet;
class GameMode;

class NextOrComingSoon : public engine::Component {
 public:
  void OnInject(engine::Injector& injector) override;
  void onCreate() override;

  engine::Observable<> resultUIShowCompleteAsObservable() const { return resultUIShowCompleteStream.AsObservable(); }

  // Sets the buttons for the stage just ended and announces completion.
  void ShowProperUI();

  static void Describe(engine::Fields<NextOrComingSoon>&) {}

 private:
  bool IsChallengeFailed() const;

  engine::Ref<StageSaver> stageSaver;
  engine::Ref<UIFlow> uiFlow;
  engine::Ref<ChallengeBullet> challengeBullet;
  engine::Ref<GameMode> gameMode;
  engine::Ref<engine::SceneObject> RetryGo;
  engine::Ref<engine::SceneObject> NextRetryGo;
  engine::Ref<engine::SceneObject> NextGo;
  engine::Ref<engine::SceneObject> ComingSoonGo;
  engine::EventStream<> resultUIShowCompleteStream;
  engine::Subscription resultUIShowDisposable;
};

}  // namespace quorl
