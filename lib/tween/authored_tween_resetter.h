// Replays the authored tweens of its object (TweenAnimation and TweenPath)
// from their beginning, authored delay included, every time the object is
// enabled, and pauses them when it is disabled: a scene author's animation
// then plays the same each time its object is shown, instead of going on
// from wherever it stood when the object was hidden.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class TweenAnimation;
class TweenPath;
}  // namespace engine

namespace Orvo::Tween {

class AuthoredTweenResetter : public engine::Component {
 public:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

  static void Describe(engine::Fields<AuthoredTweenResetter>&) {}

 private:
  // Collected at onCreate, in the object's component order.
  std::vector<engine::Ref<engine::TweenAnimation>> tweenAnimations;
  std::vector<engine::Ref<engine::TweenPath>> tweenPaths;
};

}  // namespace Orvo::Tween
