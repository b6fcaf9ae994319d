#include "game/rifles/register.h"

#include "engine/scene/fields.h"
#include "game/rifles/aim_skin.h"
#include "game/rifles/new_gun_dialog.h"
#include "game/rifles/rifle_controller.h"
#include "game/rifles/rifle_saver.h"

namespace quorl {

void RegisterRifleComponents(engine::ComponentRegistry& registry) {
  registry.Register<RifleSaver>("RifleSaver");
  registry.Register<RifleController>("RifleController");
  registry.Register<AimSkin>("AimSkin");
  registry.Register<NewGunDialog>("NewGunDialog");
}

}  // namespace quorl
