// What the event trackers and the ad-revenue sender remember, held by the
// running engine (the counts start at 0 with every run).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "publisher/events/event_tracker.h"

namespace Pellam {

class TrackerState final : public engine::System {
 public:
  static TrackerState& Current();
  std::vector<std::shared_ptr<IEventTracker>> trackers;
  int32_t IS_COUNT = 0;
  int32_t RV_COUNT = 0;
};

}  // namespace Pellam
