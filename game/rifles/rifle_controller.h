// Equips rifles, on the scene object "RifleController". EquipRifle is the one
// way to equip a rifle: it saves the id (and notifies), takes every injector
// of the table off, and puts the rifle on through its own injector. It runs
// every step also for the rifle already equipped.
//
// An id outside 1..Count, an id without a record, or one beyond the injector
// table is refused with a log line before anything changes: the saved rifle,
// the stream, the skin and the equipment stay as they were.
//
// At onStart it equips the saved rifle; on a resume it equips the rifle page's
// choice when that differs from the saved one (without a page, nothing).
#pragma once

#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/game_behaviour.h"
#include "game/core/rifle.h"
#include "game/rifles/rifle_injector.h"

namespace quorl {

class RifleSaver;
class RifleSelection;

class RifleController : public GameBehaviour {
 public:
  void OnInject(engine::Injector& injector) override;
  void onStart() override;
  void OnGameResume(bool isChangeStage) override;

  void EquipRifle(RifleID rifleID);

  // The injector that last put a rifle on, or null.
  RifleInjector* CurrentInjector() const { return currentInjector; }

  static void Describe(engine::Fields<RifleController>&) {}

 private:
  // The table entry for `rifleID`, or null (logged) when the id cannot be
  // equipped.
  RifleInjector* InjectorFor(RifleID rifleID, const Rifle*& record) const;

  engine::Ref<RifleSaver> rifleSaver;
  RifleSelection* rifleSelector = nullptr;  // owned by the installer's scene; may be absent
  const RifleInjectors* injectors = nullptr;
  RifleInjector* currentInjector = nullptr;
};

}  // namespace quorl
