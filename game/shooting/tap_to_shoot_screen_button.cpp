#include "game/shooting/tap_to_shoot_screen_button.h"

#include "engine/inject/injector.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "game/core/game.h"

namespace quorl {

void TapToShootScreenButton::OnInject(engine::Injector& injector) { game = injector.Resolve<Game>(); }

void TapToShootScreenButton::onEnable() {
  if (tapped) return;
  tapDisposable = engine::Input::OnFingerTap().Subscribe([this](const engine::Finger& finger) { OnTap(finger); });
}

void TapToShootScreenButton::onDisable() { tapDisposable.Dispose(); }

void TapToShootScreenButton::onDestroy() { tapDisposable.Dispose(); }

void TapToShootScreenButton::OnTap(const engine::Finger& finger) {
  if (tapped) return;
  if (game && game->GamePauseStatus().Value() == Game::PauseStatus::GamePause) return;
  if (finger.IsOverUI()) return;
  // Only the first valid tap counts, even if more arrive before the
  // deferred destroy at the end of the frame.
  tapped = true;
  tapDisposable.Dispose();
  tapStream.Emit();
  engine::Scene::Destroy(sceneObject());
}

}  // namespace quorl
