/*
 * Picks one action per frame for the reward screens: Next looks at the daily dialog, then the
 * rifle card, then the slider, and the first one showing decides between a tap, the back key or a
 * wait. It sends no input itself; the caller carries out the returned action. Next also records
 * the rifles owned at the start, and Summary reports those owned now that are not in that set, so
 * a rifle granted before that record is made is not listed.
 */
#include "app/autoplay_rewards.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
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

template <class T>
T* Cached(engine::Ref<T>& cache, const char* objectName) {
  // The lookup by name runs only while the weak reference is empty, so a scene reload leads to a
  // fresh search on the next call.
  if (!cache) {
    engine::SceneObject* o = engine::Scene::FindIncludingInactive(objectName);
    cache = o ? o->GetComponent<T>() : nullptr;
  }
  return cache.get();
}

bool ShownCenter(engine::SceneObject* o, engine::Vector2& out) {
  auto* rt = o && o->activeInHierarchy() ? o->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt) return false;
  engine::Vector3 c[4];
  rt->GetWorldCorners(c);
  // Corners 0 and 2 are diagonal, so their midpoint is the centre: (100, 200) and (300, 260) give
  // (200, 230).
  out = {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  return true;
}

const char* RifleName(int id) {
  for (const engine::EnumEntry& e : engine::EnumInfo<RifleID>::entries)
    if (e.value == id) return e.name;
  return "?";
}

}  // namespace

void RewardsBot::RememberOwned() {
  if (ownedKnown_) return;
  auto* saver = Cached(saver_, "RifleController");
  if (!saver || !saver->rifleDesign) return;
  // Set only once the saver and its design exist. Setting it earlier would freeze an empty set,
  // and Summary would then list every owned rifle as granted.
  ownedKnown_ = true;
  for (int id = 1; id <= saver->rifleDesign->Count(); ++id)
    if (saver->IsOwn(static_cast<RifleID>(id))) ownedAtStart_.insert(id);
}

RewardsBot::Action RewardsBot::Next() {
  RememberOwned();
  const float now = engine::Time::unscaledTime();
  if (auto* daily = Cached(daily_, "DailyRewardDialog"); daily && daily->IsShowing()) {
    engine::Vector2 claim;
    engine::SceneObject* button = daily->sceneObject()->FindDeep("ClaimButton");
    // claimedAt_ starts at -100, so the first claim never waits. After a tap at 10 s the next one
    // needs a time past 12.5 s, which gives the dialog time to close.
    if (now - claimedAt_ > kClaimSettle && ShownCenter(button, claim)) {
      claimedAt_ = now;
      return {Kind::Tap, claim};
    }
    return {Kind::Wait, {}};
  }
  if (auto* card = Cached(card_, "NewGun"); card && card->IsShowing()) return {Kind::Wait, {}};
  // The bot never opens the pause panel itself: an open one is the rifle page of the daily reward flow.
  if (auto* slider = Cached(slider_, "Slider"); slider && slider->IsShowing()) {
    if (now - backAt_ > kBackSettle) {
      backAt_ = now;
      return {Kind::Back, {}};
    }
    return {Kind::Wait, {}};
  }
  return {};
}

std::string RewardsBot::Summary() const {
  auto* saver = Cached(saver_, "RifleController");
  std::string granted;
  for (int id = 1; saver && saver->rifleDesign && id <= saver->rifleDesign->Count(); ++id) {
    if (!saver->IsOwn(static_cast<RifleID>(id)) || ownedAtStart_.count(id)) continue;
    granted += (granted.empty() ? "" : ", ") + std::string(RifleName(id));
  }
  return granted.empty() ? "no rifle granted" : "rifles granted: " + granted;
}

}  // namespace quorl::app
