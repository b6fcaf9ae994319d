// Puts the pause panel's two pages back on the equipped rifle and the
// current stage, then refreshes them. It runs when the panel's object is
// enabled and again from PauseSlider::Show, so a panel reopened during its
// slide-out (still enabled) is rebound too.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace quorl {

class RifleSelector;
class StageSelector;

class SelectorBinder : public engine::Component {
 public:
  // Authored.
  engine::Ref<RifleSelector> rifleSelector;
  engine::Ref<StageSelector> stageSelector;

  void onEnable() override;
  void Bind();
  // An unowned rifle choice reverts to the equipped rifle.
  void ValidateSelection();

  static void Describe(engine::Fields<SelectorBinder>& f);
};

}  // namespace quorl
