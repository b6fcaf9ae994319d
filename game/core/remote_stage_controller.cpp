/*
 * Chooses one of several stage orders when the controller is created and makes it the base
 * controller's StageDesignGo. onCreate drives this: GetRemoteStageDesign reads or makes the choice
 * and saves it, the old stage ids are cleared, InjectStageID runs, and the base onCreate comes
 * last. The saved choice and the remote value are both read under keys ending in remoteVersion, so
 * a new version leads to a new choice. Copy, CopyToOrigin and SwitchStage stand apart from that
 * path and edit the authored lists.
 */
#include "game/core/remote_stage_controller.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "game/core/service_bridge.h"
#include "game/core/stage_saver.h"

namespace quorl {

void RemoteStageController::Describe(engine::Fields<RemoteStageController>& f) {
  f.Base<StageController>();
  f("remoteVersion", &RemoteStageController::remoteVersion);
  f("remoteStageDesigns", &RemoteStageController::remoteStageDesigns);
  f("switchDesignIndex", &RemoteStageController::switchDesignIndex);
  f("aName", &RemoteStageController::aName);
  f("bName", &RemoteStageController::bName);
  f("origin", &RemoteStageController::origin);
}

void RemoteStageController::onCreate() {
  if (remoteStageDesigns.empty()) {
    engine::Log::Warning("[ RemoteStageController ] no remote stage designs: the authored order stays");
  } else {
    auto [id, go] = GetRemoteStageDesign();
    currentRemoteStageDesignID = id;
    StageDesignGo = std::move(go);
  }
  // Must come before InjectStageID: the chosen order's own records are cleared as well, so the
  // reverse order would wipe the ids just given.
  ClearIdsOutsideOrders();
  InjectStageID();
  StageController::onCreate();
}

// Turns an id into a position, the first match winning: with ids 10, 20 and 30, 20 gives 1 and 99
// gives -1.
int RemoteStageController::IndexOf(int designId) const {
  for (size_t i = 0; i < remoteStageDesigns.size(); ++i)
    if (remoteStageDesigns[i].id == designId) return static_cast<int>(i);
  return -1;
}

// Needs at least one design, since 0 is returned without a further check. With five stages,
// position 2 holding four groups gives 0. A missing stageSaver counts as zero stages, so any order
// with groups in it is then refused.
int RemoteStageController::CheckedIndex(int index) const {
  const int count = static_cast<int>(remoteStageDesigns.size());
  if (index < 0 || index >= count) {
    engine::Log::Warning(fmt::format("[ RemoteStageController ] stage design index {} is outside 0..{}; using design 0",
                                     index, count - 1));
    return 0;
  }
  const int stages = stageSaver ? stageSaver->StageCount() : 0;
  const int length = static_cast<int>(remoteStageDesigns[static_cast<size_t>(index)].StageDesignGo.size());
  if (length != stages) {
    engine::Log::Warning(fmt::format("[ RemoteStageController ] stage design {} has {} stages, the stage list {}{}",
                                     remoteStageDesigns[static_cast<size_t>(index)].id, length, stages,
                                     index != 0 ? "; using design 0" : ""));
    return 0;
  }
  return index;
}

std::pair<int, std::vector<engine::Ref<engine::SceneObject>>> RemoteStageController::GetRemoteStageDesign() {
  const std::string indexKey = savedStageDesignID + remoteVersion;
  const std::string remoteIdKey = savedStageDesignRemoteId + remoteVersion;
  int index = 0;
  std::string remoteId;
  if (engine::Prefs::HasKey(indexKey)) {
    // The choice of an earlier launch holds while remoteVersion does.
    remoteId = engine::Prefs::GetString(remoteIdKey);
    index = engine::Prefs::GetInt(indexKey, 0);
  } else {
    const std::string key = stageDesign + remoteVersion;
    std::optional<int> designId;
    // A fetched value comes first; the store's default is asked only when there is none, and the
    // remote id then records that the default was used.
    if (remote::IsUpdated()) designId = remote::GetUpdatedIntValue(key);
    if (designId) {
      remoteId = remote::RemoteId();
    } else {
      designId = remote::GetDefaultIntValue(key);
      remoteId = defaultStageDesign + remoteVersion;
      if (!designId)
        engine::Log::Info(fmt::format("[ RemoteStageController ] no remote value for \"{}\": using design 0", key));
    }
    // No value at all and an id that no order carries both end at position 0; the remote id picked
    // above is kept either way.
    index = designId ? IndexOf(*designId) : 0;
    if (index < 0) index = 0;
  }
  const int checked = CheckedIndex(index);
  remote::ForceRemoteId(remoteId);
  // Written even when the choice was read from the prefs, so a stored position that failed the
  // check is replaced by 0 for the next launch.
  engine::Prefs::SetInt(indexKey, checked);
  engine::Prefs::SetString(remoteIdKey, remoteId);
  const RemoteStageDesign& design = remoteStageDesigns[static_cast<size_t>(checked)];
  // Returns a copy of the groups, which the caller may move from while the authored order stays
  // whole.
  return {design.id, design.StageDesignGo};
}

// Goes through the stage list and through every authored order, because either may hold a record
// the other lacks.
void RemoteStageController::ClearIdsOutsideOrders() {
  if (stageSaver && stageSaver->stageDesign)
    for (Stage* record : stageSaver->stageDesign->stages)
      if (record) record->id = 0;
  for (const RemoteStageDesign& design : remoteStageDesigns)
    for (const auto& element : design.StageDesignGo)
      if (Stage* record = StageRecordOf(element.get())) record->id = 0;
}

void RemoteStageController::Copy() {
  if (remoteStageDesigns.size() >= 2) remoteStageDesigns[0].StageDesignGo = remoteStageDesigns[1].StageDesignGo;
}

void RemoteStageController::CopyToOrigin() {
  if (origin && !remoteStageDesigns.empty()) origin->SetStageDesignGo(remoteStageDesigns[0].StageDesignGo);
}

void RemoteStageController::SwitchStage() {
  if (switchDesignIndex < 0 || switchDesignIndex >= static_cast<int>(remoteStageDesigns.size())) return;
  auto& go = remoteStageDesigns[static_cast<size_t>(switchDesignIndex)].StageDesignGo;
  auto named = [&go](const std::string& name) {
    return std::find_if(go.begin(), go.end(), [&name](const auto& e) { return e && e->name() == name; });
  };
  auto a = named(aName), b = named(bName);
  // Swaps only when both names were found; otherwise the order stays as it is.
  if (a != go.end() && b != go.end()) std::iter_swap(a, b);
  InjectStageID();
}

}  // namespace quorl
