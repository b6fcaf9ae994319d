// Keeps both design lists referenced by the scene; no behaviour.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "game/core/rifle.h"
#include "game/core/stage.h"

namespace quorl {

class ScriptableHolder : public engine::Component {
 public:
  const StageDesign* stageDesign = nullptr;
  const RifleDesign* rifleDesign = nullptr;

  static void Describe(engine::Fields<ScriptableHolder>& f) {
    f("stageDesign", &ScriptableHolder::stageDesign)("rifleDesign", &ScriptableHolder::rifleDesign);
  }
};

}  // namespace quorl
