/*
 * Switches the celebration's two parts according to the result, which is read at the moment the
 * component is enabled.
 */
#include "game/results/fanfare.h"

#include "engine/inject/injector.h"
#include "engine/scene/scene_object.h"
#include "game/challenge/challenge_bullet.h"

namespace quorl {

void Fanfare::OnInject(engine::Injector& injector) { challengeBullet = injector.Resolve<ChallengeBullet>(); }

void Fanfare::onEnable() {
  // The result must be settled before the panel is activated; without a ChallengeBullet it counts
  // as a failure.
  const bool success = challengeBullet && challengeBullet->IsSuccess();
  for (const auto* part : {&renderTexture, &uiParticleCam})
    if (engine::SceneObject* o = part->get()) o->SetActive(false);
  if (!success) return;
  for (const auto* part : {&renderTexture, &uiParticleCam})
    if (engine::SceneObject* o = part->get()) o->SetActive(true);
}

}  // namespace quorl
