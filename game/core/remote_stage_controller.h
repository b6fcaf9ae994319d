// A stage controller that plays one of several authored stage orders, chosen
// by remote configuration on first launch and kept for as long as
// remoteVersion stays the same.
//
//   "savedStageDesignID" + remoteVersion         int, the position of the order in use
//   "savedStageDesignRemoteId" + remoteVersion   string, the configuration variant it came from
//
// An order whose length differs from the stage list, or a stored position
// outside the authored orders, falls back to order 0 with a log line. Stage
// records outside the chosen order get id 0 before the ids are assigned, so
// no stale id can answer a lookup.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/stage_controller.h"

namespace quorl {

class RemoteStageController : public StageController {
 public:
  struct RemoteStageDesign {
    int id = 0;
    std::vector<engine::Ref<engine::SceneObject>> StageDesignGo;
    static void Describe(engine::Fields<RemoteStageDesign>& f) {
      f("id", &RemoteStageDesign::id);
      f("StageDesignGo", &RemoteStageDesign::StageDesignGo);
    }
  };

  // Authored.
  std::string remoteVersion;
  std::vector<RemoteStageDesign> remoteStageDesigns;
  // Design-time tools' inputs.
  int switchDesignIndex = 0;
  std::string aName;
  std::string bName;
  engine::Ref<StageController> origin;

  int currentRemoteStageDesignID = 0;

  // Key prefixes.
  const std::string stageDesign = "stageDesign";
  const std::string defaultStageDesign = "defaultStageDesign";
  const std::string savedStageDesignID = "savedStageDesignID";
  const std::string savedStageDesignRemoteId = "savedStageDesignRemoteId";

  void onCreate() override;

  // The chosen order's id and groups.
  std::pair<int, std::vector<engine::Ref<engine::SceneObject>>> GetRemoteStageDesign();

  // Design-time tools; the game does not call them.
  void Copy();
  void CopyToOrigin();
  void SwitchStage();

  static void Describe(engine::Fields<RemoteStageController>& f);

 private:
  int IndexOf(int designId) const;
  // Order 0 instead of one that does not fit the stage list.
  int CheckedIndex(int index) const;
  void ClearIdsOutsideOrders();
};

}  // namespace quorl
