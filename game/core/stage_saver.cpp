#include "game/core/stage_saver.h"

#include <fmt/format.h>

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

int StageSaver::SavedCurrentStageID() const { return engine::Prefs::GetInt(kCurrentStage, 1); }

void StageSaver::SetSavedCurrentStageID(int value) {
  if (!IsValid(value) || value == SavedCurrentStageID()) return;
  engine::Prefs::SetInt(kCurrentStage, value);
  savedCurrentStageChangeStream.Emit(stageDesign->Get(value));
}

int StageSaver::SavedChallengeStageID() const { return engine::Prefs::GetInt(kChallengeStage, 1); }

void StageSaver::SetSavedChallengeStageID(int value) {
  if (value > SavedChallengeStageID() && IsValid(value)) engine::Prefs::SetInt(kChallengeStage, value);
}

bool StageSaver::RepairSavedCurrentStage() {
  const int stored = SavedCurrentStageID();
  if (IsValid(stored) || (stored == 1 && !engine::Prefs::HasKey(kCurrentStage))) return false;
  engine::Log::Warning(
      fmt::format("[ StageSaver ] stored currentStage {} is outside 1..{}; using stage 1", stored, StageCount()));
  engine::Prefs::SetInt(kCurrentStage, 1);
  return true;
}

void StageSaver::Clear(int stageID) {
  if (!IsValid(stageID)) return;
  if (!IsClearStage(stageID)) {
    const int current = SavedCurrentStageID();
    const Stage* stage = stageDesign->Get(current);
    LogClearStageEvent(current, stage ? stage->target.name : std::string());
  }
  engine::Prefs::SetBool(prefixClearStage + std::to_string(stageID), true);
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
  if (bulletNum < engine::Prefs::GetInt(key, 10000)) engine::Prefs::SetInt(key, bulletNum);
}

int StageSaver::GetClearBulletNumber(int stageID) const {
  if (!IsValid(stageID)) return 0;
  return engine::Prefs::GetInt(kClearBulletNum + std::to_string(stageID), 0);
}

void StageSaver::LogClearStageEvent(int stageId, const std::string& stageName) const {
  analytics::LogEvent("clearStage", {{"StageId", stageId},
                                     {"StageName", stageName},
                                     {"RemoteId", analytics::RemoteId()},
                                     {"Retention", analytics::RetentionDay()}});
}

}  // namespace quorl
