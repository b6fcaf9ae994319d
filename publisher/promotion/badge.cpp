/*
 * Runs the promotion badge and the swinging art, and registers the promotion types under the names
 * that scene and design data use. In the badge, `cursor_` ties the icon to its link: Refresh()
 * moves it and sets the sprite, and OnClick() reads it to find the store page. Rotate works out
 * its angle afresh from the elapsed time, so frame length adds no drift.
 */
#include "publisher/promotion/badge.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "publisher/promotion/cross_promotion.h"
#include "publisher/promotion/test_functions.h"

namespace Pellam::Promotion {

void Badge::MarketingContent::Describe(engine::Fields<MarketingContent>& f) {
  f("sprite", &MarketingContent::sprite);
  f("androidUrl", &MarketingContent::androidUrl);
  f("iosUrl", &MarketingContent::iosUrl);
}

void Badge::Describe(engine::Fields<Badge>& f) {
  f("contents", &Badge::contents);
  f("refreshOnEnable", &Badge::refreshOnEnable);
  f("autoRefreshAfterClick", &Badge::autoRefreshAfterClick);
  f("iconImage", &Badge::iconImage);
}

void Badge::onCreate() {
  if (contents.empty()) {
    engine::Log::Error("[ Pellam ] Badge's marketing content is not set.");
    return;
  }
  if (auto* button = GetComponent<engine::Button>()) clickSubscription = button->AddListener([this] { OnClick(); });
}

void Badge::onEnable() {
  if (refreshOnEnable) Refresh();
}

void Badge::Refresh() {
  if (contents.empty()) return;
  cursor_ = RandomIndex();
  if (iconImage) iconImage->SetSprite(contents[static_cast<size_t>(cursor_)].sprite);
}

void Badge::OnClick() {
  if (contents.empty()) return;
  // The page must be opened before the refresh, which moves `cursor_` to another game than the one
  // tapped.
  OpenStorePage(contents[static_cast<size_t>(cursor_)].androidUrl);
  if (autoRefreshAfterClick) Refresh();
}

int32_t Badge::RandomIndex() const {
  const int count = static_cast<int>(contents.size());
  if (count == 0) return cursor_;
  // Has to come before the loop: with one entry and the cursor at 0, every draw would be 0 and the
  // loop would never end.
  if (count == 1) return 0;
  int next = cursor_;
  while (next == cursor_) next = engine::Random::Range(0, count);
  // Differs from the current cursor: at 1 of three entries the result is 0 or 2.
  return next;
}

}  // namespace Pellam::Promotion

namespace Pellam {

void Rotate::onCreate() { sceneStart_ = engine::Time::time(); }

void Rotate::onFrame() {
  const float t = engine::Time::time() - sceneStart_;
  // The sine takes radians: about 1.57 s after creation the angle is 60 degrees, at 3.14 s about
  // 0. The other two axes are set to 0 each frame.
  transform().SetEulerAngles({0, AMPLITUDE_DEGREES * std::sin(t), 0});
}

void RegisterPromotionTypes(engine::ComponentRegistry& registry) {
  registry.Register<CrossPromotion>("CrossPromotion");
  registry.Register<CPButton>("CPButton");
  registry.Register<Promotion::Badge>("Badge");
  registry.Register<Rotate>("Rotate");
  registry.Register<ReviewTestFunction>("ReviewTestFunction");
  registry.Register<PromotionTestFunction>("PromotionTestFunction");
  registry.RegisterDesign<CPVideoList>("CPVideoList");
}

}  // namespace Pellam
