// The order rule behind `quorl validate`: the coming-soon stage (a stage
// group whose objects carry a ComingSoonDev, itself or through its template)
// plays last in every stage order of every scene, the authored one and each
// remote one alike. Anywhere else it would tell the player that no stage
// follows while stages still do.
#pragma once

#include <ostream>
#include <string>

namespace engine {
class ComponentRegistry;
}

namespace quorl::app {

// Reads the scenes under `assetsDir` (their templates too) without running
// any component; prints one line per order that breaks the rule ("scenes/
// InGame-Orvo.scene.json: stage order 1 (remote order 0) puts the coming-soon
// stage "@/StageController/Stage43" at 12 of 43; it must be last") and
// returns the number of such lines.
int CheckComingSoonLast(const std::string& assetsDir, const engine::ComponentRegistry& registry, std::ostream& out);

}  // namespace quorl::app
