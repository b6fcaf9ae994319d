#include "game/challenge/ads_reload.h"

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "game/core/service_bridge.h"
#include "game/shooting/cartridge.h"

namespace quorl {

void AdsReload::Describe(engine::Fields<AdsReload>& f) { f("reloadNum", &AdsReload::reloadNum); }

void AdsReload::OnInject(engine::Injector& injector) { cartridge = injector.Resolve<Cartridge>(); }

void AdsReload::onCreate() {
  if (engine::SceneObject* text = sceneObject()->FindDeep("ReloadAdsButtonText"))
    reloadAdsButtonTextTrans = text;
  else
    engine::Log::Warning("[ AdsReload ] \"AdsReload\" has no \"ReloadAdsButtonText\"; the need-reload punch is off");
  if (engine::Button* button = GetComponent<engine::Button>())
    clickDisposable = button->AddListener([this] { RequestReload(); });
}

void AdsReload::RequestReload() {
  // The ads facade's rewarded video takes this call's place once it exists.
  rewarded.ShowRewardedVideo("ads_reload", [this](bool isRewarded) { OnRewarded(isRewarded); });
}

void AdsReload::OnRewarded(bool isRewarded) {
  if (!isRewarded) return;
  ++rewardCount;
  if (cartridge) cartridge->ReloadBullet(reloadNum);
  analytics::LogEvent("ads_reload", {{"value", 1}});
}

void AdsReload::PlayNeedReloadAnim() {
  engine::SceneObject* text = reloadAdsButtonTextTrans.get();
  if (!text) return;
  engine::tween::Kill(&text->transform(), true);
  engine::tween::PunchPosition(text->transform(), {0, 17, 0}, 0.2f, 20, 1);
}

}  // namespace quorl
