// First-launch defaults: the default rifle, owned and equipped, written once.
#pragma once

#include "engine/scene/component.h"

namespace quorl {

class GameIniter : public engine::Component {
 public:
  void onCreate() override;

 private:
  void GiveDefaultRifle();
};

}  // namespace quorl
