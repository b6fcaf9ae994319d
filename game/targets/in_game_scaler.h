// Shrinks the play field on very tall screens (width / height below 0.5) to
// iPhoneXScale, and publishes the scale in force: remembered positions and
// bullet holes, stored in unscaled units, are divided by it.
//
// The scale belongs to the running engine (1 until a scaler shrinks the
// field), so every engine - and every test - starts at 1.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace quorl {

class InGameScaler : public engine::Component {
 public:
  float iPhoneXScale = 0.9f;  // authored

  void onCreate() override;

  // The play-field scale of the running engine; 1 when nothing shrank it.
  static float scale();
  static void SetScale(float value);

  static void Describe(engine::Fields<InGameScaler>& f) { f("iPhoneXScale", &InGameScaler::iPhoneXScale); }
};

}  // namespace quorl
