// Rifle design data: one Rifle record per RifleID and the RifleDesign list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/curve.h"
#include "engine/scene/fields.h"
#include "game/core/stage.h"

namespace quorl {

// There is no value 0.
enum class RifleID : int32_t {
  defaultRifle = 1,
  cat = 2,
  vintage1 = 3,
  vintage2 = 4,
  finger = 5,
  vintage3 = 6,
  mic = 7,
  money = 8,
  bow = 9,
  water = 10,
  modern1 = 11,
  modern2 = 12,
  modern3 = 13,
  modern4 = 14,
  modern5 = 15,
  modern6 = 16,
  rayGun = 17,
  ketchup = 18,
  pistol = 19,
  candy = 20,
  slingShot = 21,
  canon = 22,
};

inline constexpr int kRifleCount = 22;

class Rifle : public engine::DesignAsset {
 public:
  RifleID id{};
  SpritePtr sprite;
  int speed = 100;    // bullet speed in percent
  int capacity = 15;  // magazine size
  float caliber = 0.01f;
  SpritePtr bulletHole;
  SpritePtr horizontalAim;
  SpritePtr verticalAim;
  // Effect ids of the sound player.
  std::string aimSound = "aim";
  std::string shootSound = "shoot";
  std::string hitSound = "hit";
  std::string missSound = "miss";
  engine::Gradient bulletTrail;
  // The rifle as the sniper holds it at the bottom of the scope view.
  SpritePtr sniperView;

  static void Describe(engine::Fields<Rifle>& f);
};

class RifleDesign : public engine::DesignAsset {
 public:
  std::vector<const Rifle*> rifles;

  int Count() const { return static_cast<int>(rifles.size()); }
  // The record with that id, or null; ids outside 1..Count are refused
  // without a search. The last hit is cached.
  const Rifle* Get(RifleID rifleID) const;

  static void Describe(engine::Fields<RifleDesign>& f);

 private:
  mutable const Rifle* rifleCache = nullptr;
};

}  // namespace quorl

template <>
struct engine::EnumInfo<quorl::RifleID> {
  static constexpr engine::EnumEntry entries[] = {
      {"defaultRifle", 1}, {"cat", 2},      {"vintage1", 3},   {"vintage2", 4}, {"finger", 5},   {"vintage3", 6},
      {"mic", 7},          {"money", 8},    {"bow", 9},        {"water", 10},   {"modern1", 11}, {"modern2", 12},
      {"modern3", 13},     {"modern4", 14}, {"modern5", 15},   {"modern6", 16}, {"rayGun", 17},  {"ketchup", 18},
      {"pistol", 19},      {"candy", 20},   {"slingShot", 21}, {"canon", 22},
  };
};
