// An image that draws only outside the enclosing UI mask: the mask's inverse
// (a dark frame around a window, a spotlight). Taps follow what is drawn.
#pragma once

#include "engine/scene/fields.h"
#include "engine/ui/image.h"

namespace Orvo::UI {

class InvertedMaskImage : public engine::Image {
 public:
  InvertedMaskImage() { SetInvertMask(true); }

  static void Describe(engine::Fields<InvertedMaskImage>& f) { f.template Base<engine::Image>(); }
};

}  // namespace Orvo::UI
