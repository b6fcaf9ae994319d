#include "game/core/game_starter.h"

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/core/game.h"

namespace quorl {

void GameStarter::OnInject(engine::Injector& injector) { game = injector.Resolve<Game>(); }

void GameStarter::onStart() {
  if (engine::SceneObject* cover = startTransitionImage.get()) {
    cover->SetActive(true);
    if (auto* image = cover->GetComponent<engine::Image>()) {
      // Unscaled: the fade must not wait for a game that starts paused.
      engine::tween::FadeTo(*image, 0.0f, kFadeDuration).SetUnscaled().OnComplete([this] { OnTransitionEnd(); });
    } else {
      engine::Log::Warning("[ GameStarter ] startTransitionImage has no image to fade");
      OnTransitionEnd();
    }
  }
  // The game starts at once, under the fade.
  if (game) game->StartGame();
}

void GameStarter::OnTransitionEnd() {
  if (engine::SceneObject* cover = startTransitionImage.get()) cover->SetActive(false);
}

}  // namespace quorl
