// The celebration behind the result panel: each time the panel shows, its
// two parts are switched off and, after a success, on again, which replays
// the effect.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
}

namespace quorl {

class ChallengeBullet;

class Fanfare : public engine::Component {
 public:
  // Authored.
  engine::Ref<engine::SceneObject> renderTexture;
  engine::Ref<engine::SceneObject> uiParticleCam;

  void OnInject(engine::Injector& injector) override;
  void onEnable() override;

  static void Describe(engine::Fields<Fanfare>& f) {
    f("renderTexture", &Fanfare::renderTexture)("uiParticleCam", &Fanfare::uiParticleCam);
  }

 private:
  engine::Ref<ChallengeBullet> challengeBullet;
};

}  // namespace quorl
