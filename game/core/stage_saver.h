// The player's progress through the stages, kept in Prefs and read back on
// every access: the current stage, the furthest unlocked ("challenge") stage,
// which stages were cleared, and the fewest bullets each was cleared with.
//
//   "currentStage"        int, default 1
//   "challengeStage"      int, default 1, never lowered, never past the last stage
//   "clearStage" + id     bool, default false
//   "clearBulletNum" + id int
//
// A stage id is valid when 1 <= id <= stageDesign.Count(). Invalid ids are
// absorbed: setters ignore them, queries answer false or 0.
#pragma once

#include <string>

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "game/core/stage.h"

namespace quorl {

class StageSaver : public engine::Component {
 public:
  const StageDesign* stageDesign = nullptr;  // authored
  const std::string prefixClearStage = "clearStage";

  void onCreate() override;
  void onStart() override;

  // Reads repair what no play can store: a current stage outside the list
  // reads (and is rewritten) as 1, a challenge stage outside it as the
  // nearest stage, a negative clear-bullet count as no record; each with a
  // log line.
  int SavedCurrentStageID() const;
  // Writes and emits the new stage's record, only for a valid id that differs
  // from the stored one.
  void SetSavedCurrentStageID(int value);
  int SavedChallengeStageID() const;
  // Only forward, and only to a valid stage.
  void SetSavedChallengeStageID(int value);
  // A stored current stage outside the stage list reads as absent: it is
  // rewritten as 1 (without a change event, as for a fresh install). Returns
  // false when there was nothing to repair. Every read runs it.
  bool RepairSavedCurrentStage() const;

  engine::Observable<const Stage*> savedCurrentStageChangeStreamAsObservable() const {
    return savedCurrentStageChangeStream.AsObservable();
  }

  void Clear(int stageID);
  bool IsClearStage(int stageID) const;
  bool IsChallengeStage(int stageID) const;
  bool IsValid(int stageID) const;
  bool IsExistPrevious() const;
  bool IsExistNext() const;
  void SaveClearBulletNumber(int stageID, int bulletNum);
  int GetClearBulletNumber(int stageID) const;

  int StageCount() const { return stageDesign ? stageDesign->Count() : 0; }

  static void Describe(engine::Fields<StageSaver>& f);

 private:
  // The "clearStage" analytics event with its four parameters.
  void LogClearStageEvent(int stageId, const std::string& stageName) const;
  int StoredClearBulletNumber(const std::string& key, int absent) const;

  engine::EventStream<const Stage*> savedCurrentStageChangeStream;
};

}  // namespace quorl
