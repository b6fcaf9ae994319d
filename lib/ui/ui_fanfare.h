// The flight of a result-screen fanfare piece, as authored data: where it
// starts and ends in x and y (each a range to pick from) and the curves that
// shape each axis over the flight. It has no behaviour of its own.
#pragma once

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace Orvo::UI {

class UIFanfare : public engine::Component {
 public:
  // Authored.
  engine::Vector2 startX;
  engine::Vector2 endX;
  engine::Vector2 startY;
  engine::Vector2 endY;
  engine::AnimationCurve xCurve;
  engine::AnimationCurve yCurve;

  static void Describe(engine::Fields<UIFanfare>& f) {
    f("startX", &UIFanfare::startX);
    f("endX", &UIFanfare::endX);
    f("startY", &UIFanfare::startY);
    f("endY", &UIFanfare::endY);
    f("xCurve", &UIFanfare::xCurve);
    f("yCurve", &UIFanfare::yCurve);
  }
};

}  // namespace Orvo::UI
