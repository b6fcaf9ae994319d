/*
 * Fills labels from authored strings. Both components look up the Text on their own object at
 * creation; NumberView keeps it for later UpdateView calls, while PlatformText writes its string
 * once and keeps no reference.
 */
#include "lib/ui/texts.h"

#include <fmt/format.h>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/services/sdk_services.h"
#include "engine/ui/text.h"
#include "lib/test/logger.h"

namespace Orvo::UI {

void NumberView::Describe(engine::Fields<NumberView>& f) {
  f("prefix", &NumberView::prefix);
  f("postfix", &NumberView::postfix);
}

void NumberView::onCreate() { text = GetComponent<engine::Text>(); }

void NumberView::UpdateView(int number) {
  // Without a Text, or before onCreate, the update is dropped silently.
  if (engine::Text* t = text.get()) t->SetText(fmt::format("{}{}{}", prefix, number, postfix));
}

void PlatformText::Describe(engine::Fields<PlatformText>& f) {
  f("android", &PlatformText::android);
  f("ios", &PlatformText::ios);
}

void PlatformText::onCreate() {
  engine::Text* text = GetComponent<engine::Text>();
  if (!text) {
    Test::Logger::Warning(fmt::format("no text on \"{}\"", sceneObject()->path()), "[ PlatformText ]");
    return;
  }
  engine::Engine* e = scene() ? scene()->engine() : nullptr;
  const engine::SdkServices* services = e ? e->Get<engine::SdkServices>() : nullptr;
  // A missing scene, engine or services object counts as not an iPhone, so the `android` string is
  // used.
  const bool iPhone = services && services->appInfo.platform == engine::RuntimePlatform::IPhone;
  text->SetText(iPhone ? ios : android);
}

}  // namespace Orvo::UI
