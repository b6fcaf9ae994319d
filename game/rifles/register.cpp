/*
 * Ties each rifle component class to the name under which the registry knows it.
 */
#include "game/rifles/register.h"

#include "engine/scene/fields.h"
#include "game/rifles/aim_skin.h"
#include "game/rifles/follow_instagram.h"
#include "game/rifles/new_gun_dialog.h"
#include "game/rifles/rifle_controller.h"
#include "game/rifles/rifle_daily_reward.h"
#include "game/rifles/rifle_saver.h"
#include "game/rifles/share_promotion.h"
#include "game/rifles/stage_rifle_reporter.h"

namespace quorl {

// Each string equals its class name. A name is a key for the scene loader, so renaming a class
// here must not change its string unless the scenes that use it change too.
void RegisterRifleComponents(engine::ComponentRegistry& registry) {
  registry.Register<RifleSaver>("RifleSaver");
  registry.Register<RifleController>("RifleController");
  registry.Register<AimSkin>("AimSkin");
  registry.Register<NewGunDialog>("NewGunDialog");
  registry.Register<RifleDailyReward>("RifleDailyReward");
  registry.Register<RifleDailyRewardDialog>("RifleDailyRewardDialog");
  registry.Register<StageRifleReporter>("StageRifleReporter");
  registry.Register<FollowInstagram>("FollowInstagram");
  registry.Register<ShootMoreBullet>("ShootMoreBullet");
  registry.Register<SharePromotion>("SharePromotion");
}

}  // namespace quorl
