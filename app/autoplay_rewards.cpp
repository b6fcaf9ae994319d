#include "app/autoplay_rewards.h"

#include "app/scene_lookup.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "game/core/rifle.h"
#include "game/menus/pause_slider.h"
#include "game/rifles/new_gun_dialog.h"
#include "game/rifles/rifle_daily_reward.h"
#include "game/rifles/rifle_saver.h"

namespace quorl::app {

namespace {

// Time for a claim to close the dialog, or a back key to slide the panel out.
constexpr float kClaimSettle = 2.5f;
constexpr float kBackSettle = 1.5f;

const char* RifleName(int id) {
  for (const engine::EnumEntry& e : engine::EnumInfo<RifleID>::entries)
    if (e.value == id) return e.name;
  return "?";
}

}  // namespace

void RewardsBot::RememberOwned() {
  if (ownedKnown_) return;
  auto* saver = FindComponent(saver_, "RifleController");
  if (!saver || !saver->rifleDesign) return;
  ownedKnown_ = true;
  for (int id = 1; id <= saver->rifleDesign->Count(); ++id)
    if (saver->IsOwn(static_cast<RifleID>(id))) ownedAtStart_.insert(id);
}

RewardsBot::Action RewardsBot::Next() {
  RememberOwned();
  const float now = engine::Time::unscaledTime();
  if (auto* daily = FindComponent(daily_, "DailyRewardDialog"); daily && daily->IsShowing()) {
    engine::Vector2 claim;
    if (now - claimedAt_ > kClaimSettle && ButtonCenter("ClaimButton", claim)) {
      claimedAt_ = now;
      return {Kind::Tap, claim};
    }
    return {Kind::Wait, {}};
  }
  if (auto* card = FindComponent(card_, "NewGun"); card && card->IsShowing()) return {Kind::Wait, {}};
  // The bot never opens the pause panel itself: an open one is the rifle page of the daily reward flow.
  if (auto* slider = FindComponent(slider_, "Slider"); slider && slider->IsShowing()) {
    if (now - backAt_ > kBackSettle) {
      backAt_ = now;
      return {Kind::Back, {}};
    }
    return {Kind::Wait, {}};
  }
  return {};
}

std::string RewardsBot::Summary() const {
  auto* saver = FindComponent(saver_, "RifleController");
  std::string granted;
  for (int id = 1; saver && saver->rifleDesign && id <= saver->rifleDesign->Count(); ++id) {
    if (!saver->IsOwn(static_cast<RifleID>(id)) || ownedAtStart_.count(id)) continue;
    granted += (granted.empty() ? "" : ", ") + std::string(RifleName(id));
  }
  return granted.empty() ? "no rifle granted" : "rifles granted: " + granted;
}

}  // namespace quorl::app
