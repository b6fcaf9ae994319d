// The rewarded reload button on the scene object "AdsReload": a rewarded
// video gives back reloadNum bullets (never beyond the capacity) and logs
// "ads_reload" with value 1, also when the magazine was already full. The
// video comes through the ads facade (Orvo::Third::Ads); a request made while
// one of its videos shows is ignored.
// BulletDisplay shows and hides the button by the bullet count; the scope
// calls PlayNeedReloadAnim when the player taps with an empty magazine.
#pragma once

#include "engine/reactive/reactive.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/shooting/need_reload_signal.h"

namespace engine {
class Transform;
}

namespace quorl {

class Cartridge;

class AdsReload : public NeedReloadSignal {
 public:
  // Authored.
  int reloadNum = 10;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;

  // Bound to the button: asks for a rewarded video.
  void RequestReload();
  void PlayNeedReloadAnim() override;
  // How many rewards were granted in this run.
  int RewardCount() const { return rewardCount; }
  // A video asked for by this button shows.
  bool IsRequestPending() const;

  static void Describe(engine::Fields<AdsReload>& f);

 private:
  void OnRewarded(bool isRewarded);

  engine::Ref<Cartridge> cartridge;
  engine::Ref<engine::SceneObject> reloadAdsButtonTextTrans;  // its transform is punched
  engine::Subscription clickDisposable;
  bool requested = false;  // until the reward or the end of the video
  int rewardCount = 0;
};

}  // namespace quorl
