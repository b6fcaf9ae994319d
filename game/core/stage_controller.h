// The stage groups under the controller: one inactive group per stage, in
// stage order (element i is stage i + 1), with a direct child "Target" that
// carries the stage's target. The controller activates, deactivates and
// places the groups, keeps the current target, assigns the stage ids, marks a
// stage cleared when its result completes, and asks Game for a new stage.
//
// Moving on: PrepareNext places the new group at (13, 0, 0), or at (19, 14, 0)
// with the transition board at (13, 0, 0) on a board stage after a hit; the
// old group stays active until the camera's pan calls CompletePrepare. Retry,
// skip and coming soon use PrepareThis, which clears the scene first.
//
// Nothing indexes past the list: an id without a group does nothing.
#pragma once

#include <vector>

#include "engine/math/math.h"
#include "engine/reactive/reactive.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "game/core/game_behaviour.h"
#include "game/core/stage_target.h"

namespace quorl {

class NextOrComingSoon;
class ChallengeBullet;
class GameMode;
class StageTransition;

class StageController : public GameBehaviour {
 public:
  std::vector<engine::Ref<engine::SceneObject>> StageDesignGo;  // authored
  // Design-time Insert() inputs.
  int indexInsert = 0;
  engine::Ref<engine::SceneObject> insertTarget;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void onStart() override;
  void OnGameResume(bool isChangeStage) override;

  int CurrentStageIndex() const;
  StageTarget* Target() const;
  // Stores the target and emits it on the target-change stream.
  void SetTarget(StageTarget* target);
  engine::Observable<StageTarget*> targetChangeAsObservable() const { return targetChangeStream.AsObservable(); }
  engine::Observable<> userRequestStartNewStageAsObservable() const {
    return userRequestStartNewStageStream.AsObservable();
  }

  void PrepareThis();
  void PrepareNext();
  void PreparePrevious();
  // The camera's pan has ended.
  void CompletePrepare();
  // True from PrepareNext until the pan completes: only such an arrival plays
  // the transition board.
  bool IsArrivalByNext() const { return arrivalByNext; }

  void CleanStage(int stageID);
  void InjectStageID();
  void Insert();
  void InsertStageDesignElement(int index, engine::SceneObject* element);
  const std::vector<engine::Ref<engine::SceneObject>>& GetStageDesignGo() const { return StageDesignGo; }
  void SetStageDesignGo(std::vector<engine::Ref<engine::SceneObject>> go) { StageDesignGo = std::move(go); }

  // The group of a stage id; null when the id has none.
  engine::SceneObject* StageElement(int stageID) const;
  // The stage record reached through a group's "Target" child, if any.
  static Stage* StageRecordOf(const engine::SceneObject* element);

  static void Describe(engine::Fields<StageController>& f);

  // The result flow's buttons are set: marks the stage cleared unless a bullet
  // challenge failed.
  void OnResultUIShowComplete();

 protected:
  engine::Ref<NextOrComingSoon> nextOrComingSoon;
  engine::Ref<ChallengeBullet> challengeBullet;
  engine::Ref<GameMode> gameMode;
  engine::Ref<StageTransition> stageTransition;

 private:
  void CleanStage();
  // Writes the current stage (emitting the change when it is new and valid),
  // then activates the current group. `atOrigin` first puts the group at the
  // origin with scale 1, for arrivals without a pan.
  void Prepare(int stageID, bool atOrigin);

  engine::Ref<engine::Component> target;
  StageTarget* targetView = nullptr;  // valid while `target` is
  bool arrivalByNext = false;
  engine::EventStream<StageTarget*> targetChangeStream;
  engine::EventStream<> userRequestStartNewStageStream;
  engine::Subscription resultUIShowCompleteDisposable;
};

}  // namespace quorl
