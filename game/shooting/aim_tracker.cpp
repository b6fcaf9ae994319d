/*
 * Puts its object where the two aim lines cross, x from the vertical line and y from the
 * horizontal one.
 */
#include "game/shooting/aim_tracker.h"

#include "engine/inject/injector.h"
#include "engine/scene/transform.h"
#include "game/shooting/aim_line.h"

namespace quorl {

void AimTracker::OnInject(engine::Injector& injector) {
  horizontalAim = injector.Resolve<AimLine>("HorizontalAim");
  verticalAim = injector.Resolve<AimLine>("VerticalAim");
}

// Runs late in the frame, once both lines have taken their step.
void AimTracker::onLateFrame() {
  const AimLine* h = horizontalAim.get();
  const AimLine* v = verticalAim.get();
  if (!h || !v) return;
  transform().SetPosition({v->transform().position().x, h->transform().position().y, 0});
}

}  // namespace quorl
