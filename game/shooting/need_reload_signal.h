// The signal the scope gives when the player taps with an empty magazine in
// the reload mode. The rewarded-reload button (AdsReload, on the scene object
// "AdsReload") implements it; the scope finds it by that name, inactive or
// not, and does without it while the scene has none.
#pragma once

#include "engine/scene/component.h"

namespace quorl {

class NeedReloadSignal : public engine::Component {
 public:
  virtual void PlayNeedReloadAnim() = 0;
};

}  // namespace quorl
