// The stage chosen in the pause panel's stage page. StageSelector
// (game/menus) implements it; Game, GameBehaviour and the stage controller
// read it to tell whether a resume changes the stage.
#pragma once

#include "engine/scene/component.h"

namespace quorl {

class StageSelection : public engine::Component {
 public:
  virtual int SelectedStage() const = 0;
};

}  // namespace quorl
