/*
 * Handles the taps on the two corner buttons, which share one base and differ only in the page
 * they ask for. A tap runs PauseForPage first and goes on to ShowPage only if that agrees, so the
 * panels and icons stay as they were while a stage is finishing.
 */
#include "game/menus/page_buttons.h"

#include "engine/inject/injector.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/game.h"
#include "lib/sound/sound_player.h"
#include "lib/util/util.h"

namespace quorl {

namespace {

void SetAlpha(engine::Image* image, float alpha) {
  if (image) Orvo::Util::Util::SetAlpha(*image, alpha);
}

bool IsFinishingStage(Game::Status status) {
  return status == Game::Status::PlayHit || status == Game::Status::PlayEnd || status == Game::Status::StageEnd;
}

}  // namespace

void PauseTabButton::OnInject(engine::Injector& injector) { game = injector.Resolve<Game>(); }

void PauseTabButton::onCreate() {
  if (auto* button = GetComponent<engine::Button>()) clickDisposable = button->AddListener([this] { OnClick(); });
}

// The click plays before the check, so a press that is refused is still heard. A game already
// paused also answers true, which lets the buttons work as tabs of the open panel.
bool PauseTabButton::PauseForPage() {
  if (auto* player = Orvo::Sound::SoundPlayer::Instance()) player->PlayOneShotEffect("click", 0);
  if (!game || IsFinishingStage(game->GameStatus().Value())) return false;
  if (game->GamePauseStatus().Value() != Game::PauseStatus::GamePause) game->Pause();
  return true;
}

// Both panels and both icons are set on each call, so the result does not depend on which page was
// up before.
void PauseTabButton::ShowPage(bool settings) {
  Orvo::Util::Util::SetActive(settingPanel, settings);
  Orvo::Util::Util::SetActive(riflePanel, !settings);
  SetAlpha(settingIcon.get(), settings ? 1 : kDimmedIconAlpha);
  SetAlpha(rifleIcon.get(), settings ? kDimmedIconAlpha : 1);
}

void PauseTabButton::Describe(engine::Fields<PauseTabButton>& f) {
  f("settingPanel", &PauseTabButton::settingPanel);
  f("riflePanel", &PauseTabButton::riflePanel);
  f("settingIcon", &PauseTabButton::settingIcon);
  f("rifleIcon", &PauseTabButton::rifleIcon);
}

void SettingButton::Describe(engine::Fields<SettingButton>& f) { f.Base<PauseTabButton>(); }

void SettingButton::OnClick() {
  if (PauseForPage()) ShowPage(true);
}

void RifleButton::Describe(engine::Fields<RifleButton>& f) { f.Base<PauseTabButton>(); }

void RifleButton::OnClick() {
  if (!PauseForPage()) return;
  ShowPage(false);
  // Emitted last, so a subscriber finds the rifle page already active; a refused press emits
  // nothing.
  onClick.Emit();
}

}  // namespace quorl
