// What the autoplay bot does about the rifle rewards: it claims in the daily
// reward dialog, waits while a new-rifle card shows, closes the rifle page
// that the daily reward flow opens with the back key (Escape), and never
// opens the social page. Its summary line names the rifles granted this run.
#pragma once

#include <set>
#include <string>

#include "engine/math/math.h"
#include "engine/scene/ref.h"

namespace quorl {
class NewGunDialog;
class PauseSlider;
class RifleDailyRewardDialog;
class RifleSaver;
}  // namespace quorl

namespace quorl::app {

class RewardsBot {
 public:
  enum class Kind { None, Wait, Tap, Back };
  struct Action {
    Kind kind = Kind::None;
    engine::Vector2 at{};
  };

  // What to do this frame; None leaves the frame to the rest of the bot.
  Action Next();
  // "rifles granted: vintage2, money" (or "no rifle granted").
  std::string Summary() const;

 private:
  void RememberOwned();

  mutable engine::Ref<RifleDailyRewardDialog> daily_;
  mutable engine::Ref<NewGunDialog> card_;
  mutable engine::Ref<PauseSlider> slider_;
  mutable engine::Ref<RifleSaver> saver_;
  std::set<int> ownedAtStart_;
  bool ownedKnown_ = false;
  float claimedAt_ = -100;
  float backAt_ = -100;
};

}  // namespace quorl::app
