/*
 * Turns each list of stage groups into the keys their targets write and read, then compares
 * positions in that list to find faults. CheckSceneStageOrders drives the rest: it finds the
 * controllers under each scene root, has MemoriesOf build one StageMemory per entry, and passes
 * the result to CheckMemoryOrder. Every order is judged alone, so a key written in the
 * controller's own list does not satisfy a reader in a remote order. No state is kept between
 * calls.
 */
#include "game/targets/stage_order_check.h"

#include <fmt/format.h>

#include <map>
#include <string_view>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/remote_stage_controller.h"
#include "game/core/stage_controller.h"
#include "game/targets/memory_targets.h"
#include "game/targets/target_behaviour.h"

namespace quorl {

namespace {

// A blank key means that the field takes no part in the check; if it were kept, two targets with
// blank keys would be reported as two writers of the same key.
void Add(std::vector<std::string>& keys, const std::string& key) {
  if (!key.empty()) keys.push_back(key);
}

std::vector<StageMemory> MemoriesOf(const std::vector<engine::Ref<engine::SceneObject>>& groups) {
  std::vector<StageMemory> out;
  for (size_t i = 0; i < groups.size(); ++i) {
    if (const engine::SceneObject* group = groups[i].get()) {
      out.push_back(MemoryOf(*group));
    } else {
      // An empty reference keeps its place with no keys. If the lost group was a writer, its
      // readers are then reported as reading a key that no stage writes.
      out.push_back({fmt::format("entry {} (missing)", i + 1), {}, {}});
    }
  }
  return out;
}

void Report(std::vector<std::string>& out, std::string_view order, const std::vector<std::string>& faults) {
  for (const std::string& f : faults) out.push_back(fmt::format("{}: {}", order, f));
}

}  // namespace

StageMemory MemoryOf(const engine::SceneObject& stageGroup) {
  StageMemory m;
  m.stage = stageGroup.name();
  const engine::SceneObject* target = stageGroup.Find("Target");
  if (!target) return m;
  if (const auto* t = target->GetComponent<TargetBehaviour>(); t && t->stageData && !t->stageData->target.name.empty())
    m.stage += fmt::format(" ({})", t->stageData->target.name);
  // These lookups are separate ifs because one target may match several of them and so both write
  // and read.
  if (const auto* w = target->GetComponent<PositionMemorableTarget>()) Add(m.writes, w->prefMemoryKey);
  if (const auto* w = target->GetComponent<ChoosableTarget>()) Add(m.writes, w->choosePrefKey);
  if (const auto* r = target->GetComponent<RememberableTarget>())
    for (const auto& entry : r->rememberable) Add(m.reads, entry.prefKey);
  if (const auto* r = target->GetComponent<Candle>())
    for (const auto& entry : r->memoryCandleLights) Add(m.reads, entry.prefKey);
  if (const auto* r = target->GetComponent<ChosenTarget>())
    for (const auto& entry : r->chosen) Add(m.reads, entry.chosenPrefKey);
  return m;
}

// Works in two passes: the writers of the whole order are collected first, so that a read can tell
// a key written too late from one never written. Write clashes therefore come before read faults
// in the result.
std::vector<std::string> CheckMemoryOrder(const std::vector<StageMemory>& order) {
  std::vector<std::string> out;
  std::map<std::string, size_t> writer;
  for (size_t i = 0; i < order.size(); ++i)
    for (const std::string& key : order[i].writes) {
      // emplace keeps the first writer, so with writers at 0, 2 and 4 both reports name stage 0 as
      // the earlier one, and reads are measured against it.
      const auto [at, fresh] = writer.emplace(key, i);
      if (!fresh)
        out.push_back(fmt::format("key \"{}\" is written by two stages: {} and {}", key, order[at->second].stage,
                                  order[i].stage));
    }
  for (size_t i = 0; i < order.size(); ++i)
    for (const std::string& key : order[i].reads) {
      const auto at = writer.find(key);
      if (at == writer.end()) {
        out.push_back(fmt::format("stage {} reads key \"{}\", which no stage writes", order[i].stage, key));
      } else if (at->second > i) {
        out.push_back(fmt::format("stage {} reads key \"{}\" before stage {} writes it", order[i].stage, key,
                                  order[at->second].stage));
      }
    }
  return out;
}

std::vector<std::string> CheckSceneStageOrders(const engine::Scene& scene) {
  std::vector<std::string> out;
  for (size_t r = 0; r < scene.rootCount(); ++r) {
    for (const StageController* controller : scene.root(r)->GetComponentsInChildren<StageController>(true)) {
      const std::string where = controller->sceneObject()->path();
      Report(out, fmt::format("{} stage order", where), CheckMemoryOrder(MemoriesOf(controller->GetStageDesignGo())));
      // A remote controller is also found by the base type lookup above, so its own list is
      // checked first and its remote orders follow.
      if (const auto* remote = dynamic_cast<const RemoteStageController*>(controller))
        for (const auto& design : remote->remoteStageDesigns)
          Report(out, fmt::format("{} remote stage order {}", where, design.id),
                 CheckMemoryOrder(MemoriesOf(design.StageDesignGo)));
    }
  }
  return out;
}

}  // namespace quorl
