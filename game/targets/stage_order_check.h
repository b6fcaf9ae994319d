// The memory order of the stages: a stage whose target reads a remembered
// key (where an earlier candle was lit, which sauce was picked) must come
// after the one stage that writes it. `quorl validate` runs this on every
// stage order of the game scene: the controller's own list and each remote
// order of a RemoteStageController.
//
// The keys come from the targets' authored fields: prefMemoryKey of a
// PositionMemorableTarget and choosePrefKey of a ChoosableTarget write;
// rememberable of a RememberableTarget, memoryCandleLights of a Candle and
// chosen of a ChosenTarget read.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace quorl {

struct StageMemory {
  std::string stage;  // how the reports name it
  std::vector<std::string> writes;
  std::vector<std::string> reads;
};

// The keys the target of a stage group (its child "Target") writes and reads.
StageMemory MemoryOf(const engine::SceneObject& stageGroup);

// Each fault of one order: a key written by two stages, a key read that no
// stage writes, a key read before its writer; naming the key and the stages.
std::vector<std::string> CheckMemoryOrder(const std::vector<StageMemory>& order);

// The faults of every stage order in the scene, each line prefixed with the
// order it was found in.
std::vector<std::string> CheckSceneStageOrders(const engine::Scene& scene);

}  // namespace quorl
