/*
 * Runs the engine's asset validation and then the stage order check, and folds both into one exit
 * code. The second step builds the game scene in a temporary engine, with systems installed first,
 * then assets, then the scene file, and hands the scene to CheckSceneStageOrders. Its findings go
 * to the same stream as the asset report.
 */
#include "app/validate_stage_orders.h"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/assets/validate.h"
#include "engine/bindings/install_systems.h"
#include "engine/engine.h"
#include "engine/scene/fields.h"
#include "game/targets/stage_order_check.h"

namespace quorl::app {

namespace {

constexpr const char* kGameScene = "scenes/InGame-Orvo.scene.json";

// The scene built in an engine that keeps nothing on disk and draws nothing;
// its stage groups stay inactive, so no stage runs.
int CheckStageOrders(const std::string& assetsDir, const engine::ComponentRegistry& registry, std::ostream& out) {
  // An assets folder without this scene passes with no output, as there are no orders to check.
  if (!std::filesystem::exists(std::filesystem::path(assetsDir) / kGameScene)) return 0;
  engine::Engine engine(engine::EngineConfig{});
  engine::InstallSystems(engine, engine::SystemsOptions{});
  engine::Assets::Install(engine, assetsDir, registry);
  std::vector<std::string> errors;
  const engine::Scene* scene = engine::LoadSceneFile(engine, registry, kGameScene, &errors);
  if (!scene) {
    out << "Stage orders: cannot build " << kGameScene << "\n";
    return 1;
  }
  const std::vector<std::string> faults = CheckSceneStageOrders(*scene);
  for (const std::string& f : faults) out << "error: " << f << "\n";
  out << (faults.empty() ? "Stage orders: every remembered key is written once, before it is read.\n"
                         : "Stage orders: " + std::to_string(faults.size()) + " error(s).\n");
  return faults.empty() ? 0 : 1;
}

}  // namespace

int RunValidateWithStageOrders(const std::string& assetsDir, const engine::ComponentRegistry& registry,
                               std::ostream& out) {
  const int assets = engine::RunValidate(assetsDir, registry, out);
  const int orders = CheckStageOrders(assetsDir, registry, out);
  // Both checks have run by now, so one call reports the errors of both. A failing asset code
  // wins: 2 and 1 give 2, while 0 and 1 give 1.
  return assets != 0 ? assets : orders;
}

}  // namespace quorl::app
