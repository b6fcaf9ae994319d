// Promotion art: Badge, an icon showing one of the publisher's games at
// random that opens its store page when tapped, and Rotate, a swing about
// the vertical axis for such art.
//
// Badge: at onCreate an empty `contents` logs "[ Pellam ] Badge's marketing
// content is not set." and the badge then does nothing (no refresh, no
// link). Each enable refreshes it (when `refreshOnEnable`); a refresh shows
// a random entry other than the one shown, so with two entries the icons
// alternate. The Button on its object calls OnClick(): the shown entry's
// store page, then (when `autoRefreshAfterClick`) a refresh.
//
// Rotate: every frame the object turns to (0, 60 x sin(t), 0) degrees, t
// the game time since its scene came (its creation): a swing between -60
// and +60 degrees every 2 pi seconds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reactive/reactive.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class Image;
}

namespace Pellam::Promotion {

class Badge : public engine::Component {
 public:
  struct MarketingContent {
    std::shared_ptr<const engine::Sprite> sprite;
    std::string androidUrl;
    std::string iosUrl;
    static void Describe(engine::Fields<MarketingContent>& f);
  };

  // Authored.
  std::vector<MarketingContent> contents;
  bool refreshOnEnable = true;
  bool autoRefreshAfterClick = true;
  engine::Ref<engine::Image> iconImage;

  void onCreate() override;
  void onEnable() override;
  void Refresh();
  void OnClick();
  int32_t cursor() const { return cursor_; }

  static void Describe(engine::Fields<Badge>& f);

 private:
  int32_t RandomIndex() const;

  int32_t cursor_ = 0;
  engine::Subscription clickSubscription;
};

}  // namespace Pellam::Promotion

namespace Pellam {

class Rotate : public engine::Component {
 public:
  static constexpr float AMPLITUDE_DEGREES = 60;

  void onCreate() override;
  void onFrame() override;
  static void Describe(engine::Fields<Rotate>&) {}

 private:
  float sceneStart_ = 0;
};

}  // namespace Pellam
