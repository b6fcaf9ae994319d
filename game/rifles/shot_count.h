// What the rifle rewards read of the shooting: every shot fired since
// install. The bullet implements it and the installer binds it.
#pragma once

namespace quorl {

class ShotCount {
 public:
  virtual ~ShotCount() = default;
  virtual int GetTotalShootBullet() const = 0;
};

}  // namespace quorl
