// The two interstitial placements and the play report.
//
//   InterstitialController  (on "InterstitialController", bound in the
//                           injector) the result screen's exits: Next and
//                           Retry offer an ad before they prepare a stage.
//                           With an interstitial ready the offer is the try
//                           shower's AddTryAndShow, without one its AddTry,
//                           so offers without an ad still count down.
//   UIInterstitialCaller    every resume from the pause panel offers an ad to
//                           the pattern shower on "UIInterstitalShower", with
//                           its running count 0, 1, 2 ... as the index.
//   TryEventRequester       every finished play logs "tryStage" with StageId,
//                           StageName, RemoteId and Retention.
//
// UIInterstitialCaller follows the game's pause status, which an enabled
// behaviour receives again at once: put it on an object that is never
// switched off, or every re-enable is one more offer.
#pragma once

#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/game_behaviour.h"

namespace Orvo::Third {
class AdsAdapter;
class PatternInterstitialShower;
class TryInterstitialShower;
}  // namespace Orvo::Third

namespace quorl {

class InterstitialController : public GameBehaviour {
 public:
  void onCreate() override;

  // Called with the current stage id before the next or the same stage is prepared.
  void TryToShowInterstitial(int requestedStageId);
  // Restarts the try countdown (a rewarded skip).
  void ResetInterstitial();

  Orvo::Third::TryInterstitialShower* Shower() const { return tryInterstitialShower.get(); }

  static void Describe(engine::Fields<InterstitialController>&) {}

 private:
  engine::Ref<Orvo::Third::AdsAdapter> adsAdapter;
  engine::Ref<Orvo::Third::TryInterstitialShower> tryInterstitialShower;
};

class UIInterstitialCaller : public GameBehaviour {
 public:
  void onCreate() override;
  void OnGameResume(bool isChangeStage) override;
  int Count() const { return count; }

  static void Describe(engine::Fields<UIInterstitialCaller>&) {}

 private:
  engine::Ref<Orvo::Third::PatternInterstitialShower> patternInterstitialShower;
  int count = 0;
};

class TryEventRequester : public GameBehaviour {
 public:
  void OnPlayEnd() override;
  static void Describe(engine::Fields<TryEventRequester>&) {}
};

}  // namespace quorl
