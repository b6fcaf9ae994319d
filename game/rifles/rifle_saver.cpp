#include "game/rifles/rifle_saver.h"

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"

namespace quorl {

void RifleSaver::Describe(engine::Fields<RifleSaver>& f) { f("rifleDesign", &RifleSaver::rifleDesign); }

bool RifleSaver::IsValid(RifleID rifleID) const {
  const int id = static_cast<int>(rifleID);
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
  if (lastReportedBadRifle != stored) {
    lastReportedBadRifle = stored;
    engine::Log::Warningf("[ RifleSaver ] stored \"{}\" = {} has no rifle record; using defaultRifle", prefCurrentRifle,
                          stored);
  }
  return RifleID::defaultRifle;
}

const Rifle* RifleSaver::SavedCurrentRifleRecord() const { return RecordOf(SavedCurrentRifle()); }

}  // namespace quorl
