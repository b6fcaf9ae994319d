/*
 * Keeps the magazine text and the reload button in step with the cartridge. Injection must come
 * first, since onCreate decides from the mode and the cartridge whether to subscribe; onStart then
 * draws the first state, and Refresh does the same work for every later change.
 */
#include "game/challenge/bullet_display.h"

#include <string>

#include "engine/inject/injector.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/challenge/game_mode.h"
#include "game/shooting/cartridge.h"

namespace quorl {

void BulletDisplay::Describe(engine::Fields<BulletDisplay>& f) {
  f("reloadAdsTrigger", &BulletDisplay::reloadAdsTrigger);
}

void BulletDisplay::OnInject(engine::Injector& injector) {
  cartridge = injector.Resolve<Cartridge>();
  gameMode = injector.Resolve<GameMode>();
}

bool BulletDisplay::IsReloadMode() const { return gameMode && gameMode->mode == GameMode::Mode::reload; }

void BulletDisplay::onCreate() {
  restBulletText = GetComponent<engine::Text>();
  // The rewarded reload comes with the supply box; until then it may be absent.
  reloadAdsGo = engine::Scene::FindIncludingInactive("AdsReload");
  if (IsReloadMode() && cartridge)
    bulletNumDisposable = cartridge->bulletNumChangeAsObservable().Subscribe([this](int) { Refresh(); });
}

void BulletDisplay::onStart() { Refresh(); }

void BulletDisplay::Refresh() {
  engine::SceneObject* button = reloadAdsGo.get();
  // A missing game mode counts as not being in the reload mode, so the button is hidden and the
  // text is left untouched.
  if (!IsReloadMode() || !cartridge) {
    if (button) button->SetActive(false);
    return;
  }
  const int count = cartridge->BulletNum();
  if (engine::Text* text = restBulletText.get()) text->SetText(std::to_string(count));
  // With the trigger at 3, a count of 3 shows the button and a count of 4 hides it again.
  if (button) button->SetActive(count <= reloadAdsTrigger);
}

void BulletDisplay::PlayHasNoBulletAnim() {
  engine::Transform& t = transform();
  engine::tween::Kill(&t, true);
  engine::tween::PunchPosition(t, {0, 17, 0}, 0.2f, 20, 1);
}

}  // namespace quorl
