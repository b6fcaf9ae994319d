#include "game/shooting/register.h"

#include "engine/scene/fields.h"
#include "game/shooting/aim_helper.h"
#include "game/shooting/aim_hint.h"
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
  registry.Register<AimHint>("AimHint");
  registry.Register<AimTracker>("AimTracker");
  registry.Register<TapToShootScreenButton>("TapToShootScreenButton");
  registry.Register<Sniper>("Sniper");
  registry.Register<Bullet>("Bullet");
  registry.Register<Cartridge>("Cartridge");
  registry.Register<BulletHoleMaker>("BulletHoleMaker");
  registry.Register<TargetPaper>("TargetPaper");
}

}  // namespace quorl
