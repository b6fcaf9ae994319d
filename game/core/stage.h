// Stage design data: one Stage record per stage, the StageDesign list that
// looks them up by id, the StageAlias roles and the TargetInfo inside each
// stage. Code reads these records; the only field it writes is Stage::id,
// which the stage controller assigns from the stage's place in its list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/sprite.h"
#include "engine/scene/fields.h"

namespace quorl {

enum class StageAlias : int32_t {
  NONE = 0,
  CAT = 1,
  PIECE_OF_POPCORN = 2,
  YOUTUBE = 3,
  RATE = 4,
  MOVIE3 = 5,
  SKIP = 6,
  PANCAKE3 = 7,
  ROT_PIZZA = 8,
  BOSS = 9,
  SPRING = 10,
  RED_BEAN_CAN = 11,
  GREEN_BEAN_CAN = 12,
  LARGE_POPCORN = 13,
  SMALL_POPCORN = 14,
  MESSAGE = 15,
  PAINT_SPRAY = 16,
  WANTED_3 = 17,
  SPIDER_2 = 18,
  ARROW_TARGET_1 = 19,
};

using SpritePtr = std::shared_ptr<const engine::Sprite>;

// The stage's target as the player sees it. A value record: copied when read.
struct TargetInfo {
  std::string name;
  SpritePtr sprite;
  int mDistance = 0;
  float timeDistance = 0;
  SpritePtr bulletHole;
  SpritePtr bullet;
  engine::Vector3 position{};
  // The display name's word in the word table; -1 (none) shows `name` in capitals.
  // Analytics keep `name`.
  int wordIndex = -1;

  const std::string& Name() const { return name; }
  const SpritePtr& Sprite() const { return sprite; }
  int MDistance() const { return mDistance; }
  void SetMDistance(int value) { mDistance = value; }
  float TimeDistance() const { return timeDistance; }
  void SetTimeDistance(float value) { timeDistance = value; }
  const SpritePtr& BulletHole() const { return bulletHole; }
  const SpritePtr& Bullet() const { return bullet; }
  engine::Vector3 Position() const { return position; }

  // The bullet-hole sprite is the shared default "img_hole" (exact name), so
  // the equipped rifle's hole is used instead.
  bool IsDefaultBulletHole() const;
  void SetDefault() {}

  static void Describe(engine::Fields<TargetInfo>& f);
};

class Stage : public engine::DesignAsset {
 public:
  int id = 0;
  StageAlias alias = StageAlias::NONE;
  engine::Vector2 horizontalAim{0, 2};
  engine::Vector2 swayHorizontal{0, 3.5f};
  engine::Vector2 verticalAim{0, 0};
  engine::Vector2 swayVertical{3.5f, 0};
  TargetInfo target;
  float resultUIShowDelay = 1;

  // Back to the defaults above (the game does not call it).
  void DoSomething();

  static void Describe(engine::Fields<Stage>& f);
};

class StageDesign : public engine::DesignAsset {
 public:
  // Authored, in any order. The records belong to the asset store.
  std::vector<Stage*> stages;

  int Count() const { return static_cast<int>(stages.size()); }
  // The record whose id is stageID, or null. Ids run from 1 to Count; anything
  // outside that range is refused without a search. The last hit is cached.
  const Stage* Get(int stageID) const;
  // The id of the first stage carrying `alias`, or -1. NONE logs an error.
  int IDOf(StageAlias alias) const;

  static void Describe(engine::Fields<StageDesign>& f);

 private:
  mutable const Stage* stageCache = nullptr;
};

}  // namespace quorl

template <>
struct engine::EnumInfo<quorl::StageAlias> {
  static constexpr engine::EnumEntry entries[] = {
      {"NONE", 0},     {"CAT", 1},           {"PIECE_OF_POPCORN", 2}, {"YOUTUBE", 3},        {"RATE", 4},
      {"MOVIE3", 5},   {"SKIP", 6},          {"PANCAKE3", 7},         {"ROT_PIZZA", 8},      {"BOSS", 9},
      {"SPRING", 10},  {"RED_BEAN_CAN", 11}, {"GREEN_BEAN_CAN", 12},  {"LARGE_POPCORN", 13}, {"SMALL_POPCORN", 14},
      {"MESSAGE", 15}, {"PAINT_SPRAY", 16},  {"WANTED_3", 17},        {"SPIDER_2", 18},      {"ARROW_TARGET_1", 19},
  };
};
