// What the simulated ad network looks like in a window: a full-screen
// "advertisement" overlay above everything, with a close countdown in real
// time (game time is held while ads show), and a banner strip at its
// position. The overlay takes every tap. An interstitial can be closed once
// the countdown ends; a rewarded ad can be skipped early, without its
// reward. Both live in the persistent scene, so a scene change under an open
// ad leaves it showing.
#pragma once

#include <functional>

#include "engine/scene/ref.h"
#include "engine/services/ad_services.h"

namespace engine {

class Engine;
class SceneObject;

class AdOverlay final : public AdPresenter {
 public:
  explicit AdOverlay(Engine& engine) : engine_(engine) {}
  ~AdOverlay() override;

  void PresentFullscreen(AdFormat format, float closeAfterSeconds, std::function<void(bool)> closed) override;
  void ShowBanner(BannerPosition position) override;
  void HideBanner() override;

  // The open overlay's root, or null.
  SceneObject* fullscreen() const { return fullscreen_.get(); }
  SceneObject* banner() const { return banner_.get(); }

 private:
  Engine& engine_;
  Ref<SceneObject> fullscreen_;
  Ref<SceneObject> banner_;
};

}  // namespace engine
