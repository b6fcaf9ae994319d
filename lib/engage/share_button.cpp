/*
 * Turns a button tap into a sound, a shared screenshot and an event for observers.
 */
#include "lib/engage/share_button.h"

#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/services/engage_services.h"
#include "engine/ui/button.h"
#include "lib/sound/sound_player.h"

namespace Orvo::Encourage {

void ShareButton::Describe(engine::Fields<ShareButton>& f) { f("shareText", &ShareButton::shareText); }

void ShareButton::onCreate() {
  if (auto* button = GetComponent<engine::Button>()) buttonClick = button->AddListener([this] { OnClick(); });
}

void ShareButton::OnClick() {
  clicked = true;
  if (auto* player = Orvo::Sound::SoundPlayer::Instance()) player->PlayOneShotEffect("click", 0);
  // The service as installed now (a test or the app may replace it).
  const std::shared_ptr<engine::ShareSheet> share = engine::EngageServices::Of(engine::Engine::Current()).share;
  // Assigned on every click, so without a service the previous picture's path does not linger.
  lastShared_ = share ? share->ShareScreenshot(shareText) : std::string();
  // Emitted last, so observers already see Clicked() and lastShared() of this click.
  onClickEvent.Emit();
}

}  // namespace Orvo::Encourage
