// Shows a hint only on its first few appearances, across sessions.
//
// The count lives in Prefs under "deactivator_key_" + the object's name, so
// objects of one name share one counter. At onCreate a missing count is
// stored as 0, and the object deactivates itself when the count has passed
// `viewCount`. Each onEnable counts one more appearance while the count has
// not passed `viewCount`, then deactivates the object in the same step when
// it now has. With `viewCount` 3 the object shows on its first three
// enablings; on the fourth it deactivates at once, and from then on at
// creation.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace Orvo::Tutorial {

class Deactivator : public engine::Component {
 public:
  static constexpr const char* keyPrefix = "deactivator_key_";

  int viewCount = 0;  // authored
  std::string key = keyPrefix;

  void onCreate() override;
  void onEnable() override;

  static void Describe(engine::Fields<Deactivator>& f);

 private:
  // Deactivates the object when its count has passed `viewCount`.
  void DeactivateWhenSeenEnough();
};

}  // namespace Orvo::Tutorial
