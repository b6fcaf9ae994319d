// The rewarded reload button on the scene object "AdsReload": a rewarded
// video gives back reloadNum bullets (never beyond the capacity) and logs
// "ads_reload" with value 1, also when the magazine was already full. Until
// the game has an ads facade the video comes from LocalRewardedStandIn.
// BulletDisplay shows and hides the button by the bullet count; the scope
// calls PlayNeedReloadAnim when the player taps with an empty magazine.
#pragma once

#include "engine/reactive/reactive.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/challenge/local_rewarded_stand_in.h"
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
  bool IsRequestPending() const { return rewarded.IsPending(); }

  static void Describe(engine::Fields<AdsReload>& f);

 private:
  void OnRewarded(bool isRewarded);

  engine::Ref<Cartridge> cartridge;
  engine::Ref<engine::SceneObject> reloadAdsButtonTextTrans;  // its transform is punched
  engine::Subscription clickDisposable;
  LocalRewardedStandIn rewarded;
  int rewardCount = 0;
};

}  // namespace quorl
