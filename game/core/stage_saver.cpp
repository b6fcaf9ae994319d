/*
 * Keeps stage progress in Prefs and holds no copy in memory, so whatever is written to a key shows
 * up in the next read. Getters check the stored number against the stage list, write back a
 * repaired one where needed, and the setters compare new values with that repaired result.
 * Clearing a stage sets its flag and then tries to unlock the following stage. Only the
 * current-stage setter emits on the change stream; a repair is silent apart from its log line.
 */
#include "game/core/stage_saver.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "game/core/service_bridge.h"

namespace quorl {

namespace {
constexpr const char* kCurrentStage = "currentStage";
constexpr const char* kChallengeStage = "challengeStage";
constexpr const char* kClearBulletNum = "clearBulletNum";
}  // namespace

void StageSaver::Describe(engine::Fields<StageSaver>& f) { f("stageDesign", &StageSaver::stageDesign); }

void StageSaver::onCreate() {
  if (!stageDesign) engine::Log::Error("[ StageSaver ] no stageDesign is set: every stage id reads as invalid");
}

void StageSaver::onStart() {
  // A player who has just installed: a marker event for stage 0.
  if (analytics::IsFTUE()) LogClearStageEvent(0, "Base");
}

// Stored values are repaired where they are read, so every reader (in any
// scene order) sees the same, playable value.
int StageSaver::SavedCurrentStageID() const {
  // Runs before the read, so the value returned below is already the repaired one. The default of
  // 1 covers a key that was never written.
  RepairSavedCurrentStage();
  return engine::Prefs::GetInt(kCurrentStage, 1);
}

void StageSaver::SetSavedCurrentStageID(int value) {
  // IsValid can only be true when stageDesign is set, which the dereference below relies on. The
  // comparison uses the repaired value: with 99 stored out of 10 stages, setting 1 first repairs
  // the key to 1 and then returns here without an event.
  if (!IsValid(value) || value == SavedCurrentStageID()) return;
  engine::Prefs::SetInt(kCurrentStage, value);
  // Emitted after the write, so a subscriber that reads the current stage id already gets the new
  // one.
  savedCurrentStageChangeStream.Emit(stageDesign->Get(value));
}

int StageSaver::SavedChallengeStageID() const {
  const int stored = engine::Prefs::GetInt(kChallengeStage, 1);
  // Only an existing stage can be unlocked; without a stage list nothing can
  // be judged, so nothing is rewritten.
  if (StageCount() == 0 || IsValid(stored)) return stored;
  // The clamp needs an upper bound of at least 1, which the early return for an empty list
  // guarantees. With 10 stages, 2147483647 becomes 10 and -4 becomes 1.
  const int repaired = std::clamp(stored, 1, StageCount());
  engine::Log::Warning(fmt::format("[ StageSaver ] stored challengeStage {} is outside 1..{}; using stage {}", stored,
                                   StageCount(), repaired));
  engine::Prefs::SetInt(kChallengeStage, repaired);
  return repaired;
}

void StageSaver::SetSavedChallengeStageID(int value) {
  if (value > SavedChallengeStageID() && IsValid(value)) engine::Prefs::SetInt(kChallengeStage, value);
}

bool StageSaver::RepairSavedCurrentStage() const {
  const int stored = engine::Prefs::GetInt(kCurrentStage, 1);
  // An empty list makes every id invalid, so without the first test a saver lacking its
  // stageDesign would overwrite real progress with 1.
  if (StageCount() == 0 || IsValid(stored) || (stored == 1 && !engine::Prefs::HasKey(kCurrentStage))) return false;
  engine::Log::Warning(
      fmt::format("[ StageSaver ] stored currentStage {} is outside 1..{}; using stage 1", stored, StageCount()));
  engine::Prefs::SetInt(kCurrentStage, 1);
  return true;
}

void StageSaver::Clear(int stageID) {
  if (!IsValid(stageID)) return;
  // Tested before the flag is written below; setting the flag first would make every clear look
  // like a repeat and the event would never be logged.
  if (!IsClearStage(stageID)) {
    const int current = SavedCurrentStageID();
    const Stage* stage = stageDesign->Get(current);
    LogClearStageEvent(current, stage ? stage->target.name : std::string());
  }
  engine::Prefs::SetBool(prefixClearStage + std::to_string(stageID), true);
  // After the last of 10 stages this asks for 11, which the setter ignores, so the unlocked stage
  // stays at 10.
  SetSavedChallengeStageID(stageID + 1);
}

bool StageSaver::IsClearStage(int stageID) const {
  return IsValid(stageID) && engine::Prefs::GetBool(prefixClearStage + std::to_string(stageID), false);
}

bool StageSaver::IsChallengeStage(int stageID) const { return stageID == SavedChallengeStageID(); }

bool StageSaver::IsValid(int stageID) const { return stageID >= 1 && stageID <= StageCount(); }

bool StageSaver::IsExistPrevious() const { return IsValid(SavedCurrentStageID() - 1); }

bool StageSaver::IsExistNext() const { return IsValid(SavedCurrentStageID() + 1); }

void StageSaver::SaveClearBulletNumber(int stageID, int bulletNum) {
  const std::string key = kClearBulletNum + std::to_string(stageID);
  // Here a missing record counts as 10000, so that a first clear with fewer bullets is stored: 5
  // replaces the default, then 3 replaces 5. GetClearBulletNumber passes 0 instead, to report that
  // there is no record.
  const int stored = StoredClearBulletNumber(key, 10000);
  if (bulletNum < stored) engine::Prefs::SetInt(key, bulletNum);
}

int StageSaver::GetClearBulletNumber(int stageID) const {
  if (!IsValid(stageID)) return 0;
  return StoredClearBulletNumber(kClearBulletNum + std::to_string(stageID), 0);
}

// A negative count no clear can produce would also block every later record
// (no count is fewer): it is dropped, as if the stage had no record yet.
int StageSaver::StoredClearBulletNumber(const std::string& key, int absent) const {
  const int stored = engine::Prefs::GetInt(key, absent);
  // Both callers pass a default of 0 or more, so a missing key leaves here too, with nothing
  // logged or deleted.
  if (stored >= 0) return stored;
  engine::Log::Warning(fmt::format("[ StageSaver ] stored {} {} is negative; the record is dropped", key, stored));
  engine::Prefs::DeleteKey(key);
  return absent;
}

void StageSaver::LogClearStageEvent(int stageId, const std::string& stageName) const {
  analytics::LogEvent("clearStage", {{"StageId", stageId},
                                     {"StageName", stageName},
                                     {"RemoteId", analytics::RemoteId()},
                                     {"Retention", analytics::RetentionDay()}});
}

}  // namespace quorl
