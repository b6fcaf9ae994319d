#include "game/core/rifle.h"

namespace quorl {

void Rifle::Describe(engine::Fields<Rifle>& f) {
  f("id", &Rifle::id)("sprite", &Rifle::sprite)("speed", &Rifle::speed)("capacity", &Rifle::capacity)(
      "caliber", &Rifle::caliber)("bulletHole", &Rifle::bulletHole)("horizontalAim", &Rifle::horizontalAim)(
      "verticalAim", &Rifle::verticalAim)("aimSound", &Rifle::aimSound)("shootSound", &Rifle::shootSound)(
      "hitSound", &Rifle::hitSound)("missSound", &Rifle::missSound)("bulletTrail", &Rifle::bulletTrail);
}

const Rifle* RifleDesign::Get(RifleID rifleID) const {
  const int id = static_cast<int>(rifleID);
  if (id < 1 || id > Count()) return nullptr;
  if (rifleCache && rifleCache->id == rifleID) return rifleCache;
  const int index = IndexOf(rifleID);
  if (index < 0) return nullptr;
  rifleCache = rifles[static_cast<size_t>(index)];
  return rifleCache;
}

int RifleDesign::IndexOf(RifleID rifleID) const {
  for (size_t i = 0; i < rifles.size(); ++i)
    if (rifles[i] && rifles[i]->id == rifleID) return static_cast<int>(i);
  return -1;
}

void RifleDesign::Describe(engine::Fields<RifleDesign>& f) { f("rifles", &RifleDesign::rifles); }

}  // namespace quorl
