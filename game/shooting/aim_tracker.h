// Follows the point where the two aim lines cross, every late frame.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace quorl {

class AimLine;

class AimTracker : public engine::Component {
 public:
  void OnInject(engine::Injector& injector) override;
  void onLateFrame() override;

 private:
  engine::Ref<AimLine> horizontalAim;
  engine::Ref<AimLine> verticalAim;
};

}  // namespace quorl
