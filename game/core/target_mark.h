// What the camera reads of the result screen's target paper: where its
// printed mark sits. TargetPaper (game/shooting) implements it, so the camera
// mover needs no shooting header.
#pragma once

#include "engine/scene/component.h"

namespace quorl {

class TargetMark : public engine::Component {
 public:
  // World y of the mark with the camera at rest (0 until the paper has shown).
  virtual float GetTargetMarkInitialY() const = 0;
};

}  // namespace quorl
