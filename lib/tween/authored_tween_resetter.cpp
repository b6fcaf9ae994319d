/*
 * Gathers the tween animations and paths of its own object once, at creation, then restarts or
 * pauses those lists as the object is shown or hidden. Tweens added to the object after onCreate
 * are not picked up.
 */
#include "lib/tween/authored_tween_resetter.h"

#include "engine/scene/scene_object.h"
#include "engine/tween/tween_animation.h"

namespace Orvo::Tween {

namespace {
template <class T>
std::vector<engine::Ref<T>> Collect(const engine::SceneObject& object) {
  std::vector<engine::Ref<T>> out;
  for (T* c : object.GetComponents<T>()) out.emplace_back(c);
  return out;
}
}  // namespace

void AuthoredTweenResetter::onCreate() {
  tweenAnimations = Collect<engine::TweenAnimation>(*sceneObject());
  tweenPaths = Collect<engine::TweenPath>(*sceneObject());
}

void AuthoredTweenResetter::onEnable() {
  // The references are tested at each use, so one that has become empty is skipped.
  for (const auto& t : tweenAnimations)
    if (t) t->Restart();
  for (const auto& t : tweenPaths)
    if (t) t->Restart();
}

void AuthoredTweenResetter::onDisable() {
  for (const auto& t : tweenAnimations)
    if (t) t->Pause();
  for (const auto& t : tweenPaths)
    if (t) t->Pause();
}

}  // namespace Orvo::Tween
