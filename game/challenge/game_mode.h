// The rule of ammunition in force, authored on the "Game" object.
#pragma once

#include <cstdint>

#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/game_behaviour.h"

namespace quorl {

class ChallengeBullet;

class GameMode : public GameBehaviour {
 public:
  enum class Mode : int32_t {
    reload = 0,           // shots spend the persistent magazine
    bulletChallenge = 1,  // one bullet per stage attempt
    nonereload = 2,       // unlimited shots
  };

  Mode mode = Mode::bulletChallenge;  // authored

  void OnInject(engine::Injector& injector) override;

  // False only in the bullet challenge with no bullet left (or no counter).
  bool HasNextOpportunity() const;
  bool IsBulletChallenge() const { return mode == Mode::bulletChallenge; }

  static void Describe(engine::Fields<GameMode>& f);

 private:
  engine::Ref<ChallengeBullet> challengeBullet;
};

}  // namespace quorl

template <>
struct engine::EnumInfo<quorl::GameMode::Mode> {
  static constexpr engine::EnumEntry entries[] = {{"reload", 0}, {"bulletChallenge", 1}, {"nonereload", 2}};
};
