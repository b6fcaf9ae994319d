/*
 * Links the audio logo to this object's rectangle at start if the ad is ready, or else from a
 * one-time callback that onDisable withdraws.
 */
#include "publisher/ads/audio_ad_anchor.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "publisher/ads/ads_manager.h"
#include "publisher/core/halcyx_logger.h"

namespace Pellam {

void AudioAdAnchor::onCreate() {
  rect_ = GetComponent<engine::RectTransform>();
  canvas_ = sceneObject()->GetComponentInParent<engine::Canvas>();
  if (!canvas_) HalcyxLogger::Error("AudioAdAnchor must be placed under a Canvas.");
}

void AudioAdAnchor::onStart() {
  if (AdsManager::audioAd() && AdsManager::audioAd()->IsReady()) {
    Link();
    return;
  }
  if (Callbacks<>* initialized = AdsManager::AudioAdInitialized()) {
    engine::Ref<AudioAdAnchor> self(this);
    // Holds a Ref rather than a bare pointer, so the callback can tell when the anchor is gone.
    waiting_ = initialized->Add([self] {
      if (AudioAdAnchor* a = self.get()) {
        // Zero means not waiting, so onDisable won't remove a subscription that has already fired.
        a->waiting_ = 0;
        a->Link();
      }
    });
  }
}

void AudioAdAnchor::onDisable() {
  if (waiting_ == 0) return;
  if (Callbacks<>* initialized = AdsManager::AudioAdInitialized()) initialized->Remove(waiting_);
  waiting_ = 0;
}

void AudioAdAnchor::Link() {
  // The anchor removes itself only after a successful link.
  if (AdsManager::LinkLogoToRectTransform(this, rect_.get(), canvas_.get())) engine::Scene::Destroy(this);
}

}  // namespace Pellam
