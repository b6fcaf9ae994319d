// The game's activator for badges ("NEW", "HOT"): shown when the bool value
// of its remote key is true, by the rules of Orvo::Third::RemoteActivator.
#pragma once

#include "engine/scene/fields.h"
#include "lib/remote/remote_activator.h"

namespace quorl {

class BadgeRemoteActivator : public Orvo::Third::RemoteActivator {
 public:
  static void Describe(engine::Fields<BadgeRemoteActivator>& f) { f.Base<Orvo::Third::RemoteSwitch>(); }

 protected:
  std::optional<bool> ActivateCondition() override { return BoolValue(); }
};

}  // namespace quorl
