/*
 * Keeps the equipped rifle and the owned rifles in Prefs and checks ids against the design list on
 * the way in and out. RecordOf() and IsValid() are the shared gate: a bad stored id reads as the
 * default, and a bad id passed to a setter is logged and dropped. Nothing is cached, so each read
 * sees the current Prefs.
 */
#include "game/rifles/rifle_saver.h"

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"

namespace quorl {

namespace {
constexpr const char* kTag = "[ RifleSaver ]";
}

void RifleSaver::Describe(engine::Fields<RifleSaver>& f) { f("rifleDesign", &RifleSaver::rifleDesign); }

std::string RifleSaver::OwnKey(RifleID rifleID) { return prefixOwnRifle + std::to_string(static_cast<int>(rifleID)); }

bool RifleSaver::IsValid(RifleID rifleID) const {
  const int id = static_cast<int>(rifleID);
  // Without a design list no id is valid, so nothing counts as owned and nothing can be saved.
  return rifleDesign && id >= 1 && id <= rifleDesign->Count();
}

const Rifle* RifleSaver::RecordOf(RifleID id) const {
  if (!IsValid(id)) return nullptr;
  return rifleDesign->Get(id);
}

RifleID RifleSaver::SavedCurrentRifle() const {
  const int stored = engine::Prefs::GetInt(prefCurrentRifle, static_cast<int>(RifleID::defaultRifle));
  const auto id = static_cast<RifleID>(stored);
  if (RecordOf(id)) return id;
  // Only the last bad value is remembered: reading 40 twice logs once, while 40, 41, 40 logs three
  // times.
  if (lastReportedBadRifle != stored) {
    lastReportedBadRifle = stored;
    engine::Log::Warningf("{} stored \"{}\" = {} has no rifle record; using defaultRifle", kTag, prefCurrentRifle,
                          stored);
  }
  // Returned without looking for its record, so callers that need the record must still allow for
  // null.
  return RifleID::defaultRifle;
}

void RifleSaver::SetSavedCurrentRifle(RifleID value) {
  const Rifle* record = RecordOf(value);
  if (!record) {
    engine::Log::Warningf("{} rifle {} is not in the rifle list (1..{}); \"{}\" stays {}", kTag,
                          static_cast<int>(value), rifleDesign ? rifleDesign->Count() : 0, prefCurrentRifle,
                          engine::Prefs::GetInt(prefCurrentRifle, static_cast<int>(RifleID::defaultRifle)));
    return;
  }
  // Stored before the event goes out, so a subscriber that calls SavedCurrentRifle() already gets
  // the new rifle.
  engine::Prefs::SetInt(prefCurrentRifle, static_cast<int>(value));
  savedCurrentRifleChangeStream.Emit(record);
}

const Rifle* RifleSaver::SavedCurrentRifleRecord() const { return RecordOf(SavedCurrentRifle()); }

bool RifleSaver::IsOwn(RifleID rifleID) const {
  return IsValid(rifleID) && engine::Prefs::GetBool(OwnKey(rifleID), false);
}

void RifleSaver::SetOwn(RifleID rifleID) {
  if (!IsValid(rifleID)) {
    engine::Log::Warningf("{} cannot own rifle {}: not in the rifle list", kTag, static_cast<int>(rifleID));
    return;
  }
  engine::Prefs::SetBool(OwnKey(rifleID), true);
}

}  // namespace quorl
