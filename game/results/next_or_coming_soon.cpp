/*
 * Chooses the result panel's buttons from two facts, whether a bullet challenge failed and whether
 * a next stage exists, and then tells its listeners. It runs whenever UIFlow shows the result,
 * through the subscription made at creation, and can also be called directly.
 */
#include "game/results/next_or_coming_soon.h"

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "game/challenge/challenge_bullet.h"
#include "game/challenge/game_mode.h"
#include "game/core/stage_saver.h"
#include "game/results/ui_flow.h"
#include "lib/util/util.h"

namespace quorl {

using Orvo::Util::Util;

namespace {

engine::SceneObject* FindButton(const engine::SceneObject& self, const char* name) {
  engine::SceneObject* o = self.Find(name);
  if (!o) engine::Log::Warningf("[ NextOrComingSoon ] \"{}\" has no child \"{}\"", self.path(), name);
  return o;
}

}  // namespace

void NextOrComingSoon::OnInject(engine::Injector& injector) {
  stageSaver = injector.Resolve<StageSaver>();
  uiFlow = injector.Resolve<UIFlow>();
  challengeBullet = injector.Resolve<ChallengeBullet>();
  gameMode = injector.Resolve<GameMode>();
}

void NextOrComingSoon::onCreate() {
  const engine::SceneObject& self = *sceneObject();
  RetryGo = FindButton(self, "RetryButton");
  NextRetryGo = FindButton(self, "NextRetryButton");
  NextGo = FindButton(self, "NextButton");
  ComingSoonGo = FindButton(self, "ComingSoonButton");
  if (uiFlow) resultUIShowDisposable = uiFlow->resultUIShowAsObservable().Subscribe([this] { ShowProperUI(); });
}

bool NextOrComingSoon::IsChallengeFailed() const {
  const bool challenge = gameMode && gameMode->IsBulletChallenge();
  // In a bullet challenge, a missing ChallengeBullet counts as a failure; in other modes the
  // outcome is not looked at.
  return challenge && !(challengeBullet && challengeBullet->IsSuccess());
}

void NextOrComingSoon::ShowProperUI() {
  const bool failed = IsChallengeFailed();
  // Without a StageSaver there is no next stage, so a result that is not a failed challenge offers
  // ComingSoon.
  const bool hasNext = stageSaver && stageSaver->IsExistNext();
  Util::SetActive(RetryGo, failed);
  Util::SetActive(NextGo, !failed && hasNext);
  Util::SetActive(NextRetryGo, !failed);
  Util::SetActive(ComingSoonGo, !failed && !hasNext);
  // Emitted last, so listeners that change the progress run after the buttons are settled.
  resultUIShowCompleteStream.Emit();
}

}  // namespace quorl
