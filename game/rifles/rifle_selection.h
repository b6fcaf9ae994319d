// What the equipping needs of the rifle page: the rifle chosen there. The
// page (bound as the installer's rifleSelector) implements it; without a
// page nothing is chosen, so a resume equips nothing.
#pragma once

#include "game/core/rifle.h"

namespace quorl {

class RifleSelection {
 public:
  virtual ~RifleSelection() = default;
  virtual RifleID SelectedRifle() const = 0;
};

}  // namespace quorl
