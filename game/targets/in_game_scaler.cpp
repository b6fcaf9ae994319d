/*
 * On creation, a scaler compares the screen's width / height with a threshold and, when it is
 * below, shrinks its own transform and records the factor in a system held by the current engine.
 * Static readers get that factor, or 1 when none is stored.
 */
#include "game/targets/in_game_scaler.h"

#include <cmath>
#include <memory>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"

namespace quorl {

namespace {

constexpr float kTallScreenAspect = 0.5f;

// Holds the scale per engine instead of in a global.
class InGameScaleState final : public engine::System {
 public:
  float scale = 1;

  // With `create` false this only looks, so reading the scale adds no system to the engine.
  static InGameScaleState* Of(bool create) {
    if (!engine::Engine::HasCurrent()) return nullptr;
    engine::Engine& e = engine::Engine::Current();
    if (auto* s = e.Get<InGameScaleState>()) return s;
    return create ? e.Add(std::make_unique<InGameScaleState>()) : nullptr;
  }
};

}  // namespace

float InGameScaler::scale() {
  const InGameScaleState* s = InGameScaleState::Of(false);
  return s ? s->scale : 1.0f;
}

void InGameScaler::SetScale(float value) {
  // Without a current engine the value is dropped.
  if (InGameScaleState* s = InGameScaleState::Of(true)) s->scale = value;
}

void InGameScaler::onCreate() {
  const int width = engine::Screen::width();
  const int height = engine::Screen::height();
  // A 0 x 0 screen would give NaN, which fails the comparison below and would let the field
  // shrink.
  if (height <= 0) return;
  // 1080 x 2400 gives 0.45 and goes on; 1080 x 1920 gives 0.5625 and returns, as does exactly 0.5.
  if (static_cast<float>(width) / static_cast<float>(height) >= kTallScreenAspect) return;
  // Everything stored is divided by the scale, so it must stay positive.
  if (!(iPhoneXScale > 0) || !std::isfinite(iPhoneXScale)) {
    engine::Log::Warningf("[ InGameScaler ] iPhoneXScale {} on \"{}\" is not a positive scale; the field keeps 1",
                          iPhoneXScale, sceneObject()->name());
    return;
  }
  transform().SetLocalScale({iPhoneXScale, iPhoneXScale, 1});
  SetScale(iPhoneXScale);
}

}  // namespace quorl
