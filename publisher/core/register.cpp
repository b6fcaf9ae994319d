/*
 * Ties the SDK's settings and component types to the names used in authored data, such as
 * "MainThreadDispatcher" in a scene's component list. Changing a string here breaks the match with
 * existing documents.
 */
#include "publisher/core/register.h"

#include "engine/scene/fields.h"
#include "publisher/ads/audio_ad_anchor.h"
#include "publisher/core/halcyx_settings.h"
#include "publisher/core/main_thread_dispatcher.h"
#include "publisher/promotion/cross_promotion.h"
#include "publisher/splash/pellam_splash.h"

namespace Pellam {

void RegisterPellamTypes(engine::ComponentRegistry& registry) {
  registry.RegisterDesign<HalcyxSettings>("HalcyxSettings");
  registry.Register<MainThreadDispatcher>("MainThreadDispatcher");
  registry.Register<AudioAdAnchor>("AudioAdAnchor");
  RegisterPromotionTypes(registry);
  RegisterSplashComponents(registry);
}

}  // namespace Pellam
