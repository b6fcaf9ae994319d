/*
 * Pairs field names with members for the rifle record and its list, and looks a rifle up by id.
 */
#include "game/core/rifle.h"

#include "game/core/record_lookup.h"

namespace quorl {

void Rifle::Describe(engine::Fields<Rifle>& f) {
  f("id", &Rifle::id)("sprite", &Rifle::sprite)("speed", &Rifle::speed)("capacity", &Rifle::capacity)(
      "caliber", &Rifle::caliber)("bulletHole", &Rifle::bulletHole)("horizontalAim", &Rifle::horizontalAim)(
      "verticalAim", &Rifle::verticalAim)("aimSound", &Rifle::aimSound)("shootSound", &Rifle::shootSound)(
      "hitSound", &Rifle::hitSound)("missSound", &Rifle::missSound)("bulletTrail", &Rifle::bulletTrail)(
      "sniperView", &Rifle::sniperView);
}

// The method is const, yet the lookup can replace rifleCache because that pointer is mutable; it
// points at a record without owning it.
const Rifle* RifleDesign::Get(RifleID rifleID) const { return FindRecord(rifles, rifleID, rifleCache); }

void RifleDesign::Describe(engine::Fields<RifleDesign>& f) { f("rifles", &RifleDesign::rifles); }

}  // namespace quorl
