/*
 * Keeps an appearance count in Prefs and hides the object by it. onCreate must run first, because
 * it builds the key that onEnable reads and writes.
 */
#include "lib/scene/deactivator.h"

#include "engine/prefs/prefs.h"
#include "engine/scene/scene_object.h"

namespace Orvo::Tutorial {

void Deactivator::Describe(engine::Fields<Deactivator>& f) { f("viewCount", &Deactivator::viewCount); }

void Deactivator::onCreate() {
  key = std::string(keyPrefix) + sceneObject()->name();
  if (!engine::Prefs::HasKey(key)) engine::Prefs::SetInt(key, 0);
  DeactivateWhenSeenEnough();
}

void Deactivator::onEnable() {
  const int count = engine::Prefs::GetInt(key, 0);
  // The count stops at viewCount + 1, just enough for the strict comparison in
  // DeactivateWhenSeenEnough.
  if (viewCount >= count) engine::Prefs::SetInt(key, count + 1);
  DeactivateWhenSeenEnough();
}

void Deactivator::DeactivateWhenSeenEnough() {
  if (viewCount < engine::Prefs::GetInt(key, 0)) sceneObject()->SetActive(false);
}

}  // namespace Orvo::Tutorial
