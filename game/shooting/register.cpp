#include "game/shooting/register.h"

#include "engine/scene/fields.h"
#include "game/rifles/rifle_saver.h"
#include "game/shooting/aim_helper.h"
#include "game/shooting/aim_line.h"
#include "game/shooting/aim_tracker.h"
#include "game/shooting/bullet.h"
#include "game/shooting/bullet_hole_maker.h"
#include "game/shooting/cartridge.h"
#include "game/shooting/scope.h"
#include "game/shooting/sniper.h"
#include "game/shooting/tap_to_shoot_screen_button.h"
#include "game/shooting/target_paper.h"

namespace quorl {

void RegisterShootingComponents(engine::ComponentRegistry& registry) {
  registry.Register<AimLine>("AimLine");
  registry.Register<Scope>("Scope");
  registry.Register<AimHelper>("AimHelper");
  registry.Register<AimTracker>("AimTracker");
  registry.Register<TapToShootScreenButton>("TapToShootScreenButton");
  registry.Register<Sniper>("Sniper");
  registry.Register<Bullet>("Bullet");
  registry.Register<Cartridge>("Cartridge");
  registry.Register<BulletHoleMaker>("BulletHoleMaker");
  registry.Register<TargetPaper>("TargetPaper");
  // The rifle store lives with the rifles; until that module registers its
  // own types, the equipped-rifle read the shooting components need is
  // registered here.
  registry.Register<RifleSaver>("RifleSaver");
}

}  // namespace quorl
