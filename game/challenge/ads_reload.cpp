/*
 * Turns a click into a rewarded video and the video's reward into bullets. onCreate binds the
 * button to RequestReload, the facade reports back through two callbacks, and the flag set by the
 * first and cleared by the second guards against a repeated request.
 */
#include "game/challenge/ads_reload.h"

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "game/ads/ads.h"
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
  if (IsRequestPending()) return;
  Orvo::Third::Ads* ads = Orvo::Third::Ads::Instance();
  if (!ads) return;
  ads->ShowRewardedVideo(
      *this, [this](bool started) { requested = started; }, [this](bool isRewarded) { OnRewarded(isRewarded); });
}

bool AdsReload::IsRequestPending() const {
  // A video closed before its reward brings no callback: the facade's flag
  // tells when it has ended.
  const Orvo::Third::Ads* ads = Orvo::Third::Ads::Instance();
  // After a video closed early, requested is still true, but the facade's flag is false, so the
  // next click goes through.
  return requested && ads && ads->isRewardShowing();
}

void AdsReload::OnRewarded(bool isRewarded) {
  requested = false;
  if (!isRewarded) return;
  ++rewardCount;
  // A missing cartridge skips only the bullets; the reward is still counted and logged.
  if (cartridge) cartridge->ReloadBullet(reloadNum);
  analytics::LogEvent("ads_reload", {{"value", 1}});
}

void AdsReload::PlayNeedReloadAnim() {
  engine::SceneObject* text = reloadAdsButtonTextTrans.get();
  if (!text) return;
  // The running punch is completed before a new one starts; otherwise the new one would take a
  // displaced position as its home.
  engine::tween::Kill(&text->transform(), true);
  engine::tween::PunchPosition(text->transform(), {0, 17, 0}, 0.2f, 20, 1);
}

}  // namespace quorl
