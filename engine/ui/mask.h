// A rectangular mask: everything drawn below its object is clipped to its
// RectTransform's rectangle (taps outside it miss the children too).
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace engine {

class Mask : public Component {
 public:
  // Whether the mask object's own graphic is drawn.
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool on) { showMaskGraphic_ = on; }

  static void Describe(Fields<Mask>& f);

 private:
  bool showMaskGraphic_ = true;
};

}  // namespace engine
