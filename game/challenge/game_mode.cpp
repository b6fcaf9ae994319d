/*
 * Decides whether another shot is possible: outside the bullet challenge the answer is a plain
 * yes, inside it the injected counter must exist and hold more than zero.
 */
#include "game/challenge/game_mode.h"

#include "engine/inject/injector.h"
#include "game/challenge/challenge_bullet.h"

namespace quorl {

void GameMode::Describe(engine::Fields<GameMode>& f) { f("mode", &GameMode::mode); }

void GameMode::OnInject(engine::Injector& injector) {
  GameBehaviour::OnInject(injector);
  challengeBullet = injector.Resolve<ChallengeBullet>();
}

bool GameMode::HasNextOpportunity() const {
  if (mode != Mode::bulletChallenge) return true;
  return challengeBullet && challengeBullet->LeftBullet() > 0;
}

}  // namespace quorl
