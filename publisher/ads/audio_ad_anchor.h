// Pins the audio ad's logo to this UI rectangle. It must sit under a canvas
// (an error is logged otherwise). At start it links the logo, or waits for
// the audio service to come up and links then; after linking it removes
// itself. Linking is refused (a warning) when the logo uses screen
// positioning.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace Pellam {

class AudioAdAnchor final : public engine::Component {
 public:
  void onCreate() override;
  void onStart() override;
  void onDisable() override;

  static void Describe(engine::Fields<AudioAdAnchor>&) {}

 private:
  void Link();
  engine::Ref<engine::RectTransform> rect_;
  engine::Ref<engine::Canvas> canvas_;
  uint64_t waiting_ = 0;
};

}  // namespace Pellam
