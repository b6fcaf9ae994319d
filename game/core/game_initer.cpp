/*
 * Gives the player the default rifle on the first launch; didInit is written last, so a run
 * stopped before that gives it again.
 */
#include "game/core/game_initer.h"

#include "engine/prefs/prefs.h"
#include "game/core/rifle.h"

namespace quorl {

void GameIniter::onCreate() {
  if (engine::Prefs::GetBool("didInit", false)) return;
  GiveDefaultRifle();
  engine::Prefs::SetBool("didInit", true);
}

void GameIniter::GiveDefaultRifle() {
  // The rifle store's keys.
  engine::Prefs::SetInt("currentRifle", static_cast<int>(RifleID::defaultRifle));
  // One key per rifle id: id 1 gives "ownRifle1".
  engine::Prefs::SetBool("ownRifle" + std::to_string(static_cast<int>(RifleID::defaultRifle)), true);
}

}  // namespace quorl
