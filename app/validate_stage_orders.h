// `quorl validate`: the engine's asset checks, then the game's own check of
// the game scene's stage orders (every remembered key written once, before
// any stage reads it; see game/targets/stage_order_check.h).
#pragma once

#include <ostream>
#include <string>

namespace engine {
class ComponentRegistry;
}

namespace quorl::app {

// The exit code: 0 when both are clean.
int RunValidateWithStageOrders(const std::string& assetsDir, const engine::ComponentRegistry& registry,
                               std::ostream& out);

}  // namespace quorl::app
