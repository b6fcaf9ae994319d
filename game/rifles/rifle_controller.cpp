/*
 * Turns a rifle id into a saved choice and a set of equipment. The start and the resume both go
 * through EquipRifle, which lets InjectorFor do all the checking before it writes anything.
 */
#include "game/rifles/rifle_controller.h"

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "game/rifles/rifle_saver.h"
#include "game/rifles/rifle_selection.h"

namespace quorl {

namespace {
constexpr const char* kTag = "[ RifleController ]";
}

void RifleController::OnInject(engine::Injector& injector) {
  GameBehaviour::OnInject(injector);
  rifleSaver = injector.Resolve<RifleSaver>();
  injectors = injector.Resolve<RifleInjectors>();
  rifleSelector = injector.TryResolve<RifleSelection>();
}

void RifleController::onStart() {
  if (rifleSaver) EquipRifle(rifleSaver->SavedCurrentRifle());
}

void RifleController::OnGameResume(bool) {
  // The flag does not matter: the page's choice may change on any pause.
  if (!rifleSelector || !rifleSaver) return;
  const RifleID selected = rifleSelector->SelectedRifle();
  // Equipping again would take the skin off and hide it, so a resume with an unchanged choice
  // leaves the equipment alone.
  if (selected != rifleSaver->SavedCurrentRifle()) EquipRifle(selected);
}

RifleInjector* RifleController::InjectorFor(RifleID rifleID, const Rifle*& record) const {
  const int id = static_cast<int>(rifleID);
  record = rifleSaver ? rifleSaver->RecordOf(rifleID) : nullptr;
  if (!record) {
    engine::Log::Warningf("{} cannot equip rifle {}: it is not in the rifle list", kTag, id);
    return nullptr;
  }
  // Ids start at 1 and the table at 0, so rifle 1 uses entry 0 and rifle 22 entry 21.
  const size_t index = static_cast<size_t>(id - 1);
  RifleInjector* entry = injectors && index < injectors->size() ? (*injectors)[index] : nullptr;
  if (!entry) engine::Log::Warningf("{} cannot equip rifle {}: the injector table has no entry for it", kTag, id);
  return entry;
}

void RifleController::EquipRifle(RifleID rifleID) {
  const Rifle* record = nullptr;
  RifleInjector* injector = InjectorFor(rifleID, record);
  if (!injector) return;
  // rifleSaver and injectors need no test here: InjectorFor returns an entry only when both were
  // there.
  rifleSaver->SetSavedCurrentRifle(rifleID);
  for (RifleInjector* entry : *injectors)
    if (entry) entry->TakeOff();
  currentInjector = injector;
  currentInjector->PutOn(*record);
}

}  // namespace quorl
