/*
 * Turns clicks on the result panel into stage requests. The shared base resolves the controllers
 * and binds the Button in onCreate, and each subclass's OnClick then decides between PrepareNext
 * and PrepareThis. The retry panel takes no click and reacts to a stage change instead.
 */
#include "game/results/result_buttons.h"

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/ads/interstitial_controller.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_saver.h"
#include "lib/sound/sound_player.h"

namespace quorl {

void ResultButton::OnInject(engine::Injector& injector) {
  stage = injector.Resolve<StageController>();
  stageSaver = injector.Resolve<StageSaver>();
  interstitialController = injector.TryResolve<InterstitialController>();
}

void ResultButton::onCreate() {
  if (engine::Button* button = GetComponent<engine::Button>()) {
    clickDisposable = button->AddListener([this] { OnClick(); });
  } else {
    engine::Log::Warningf("[ {} ] \"{}\" has no Button to listen to", TypeName(), sceneObject()->path());
  }
}

void ResultButton::PlayClick() {
  if (auto* player = Orvo::Sound::SoundPlayer::Instance()) player->PlayOneShotEffect("click", 0);
}

void ResultButton::ClickWithInterstitial() {
  PlayClick();
  // This runs before the caller's PrepareNext or PrepareThis, so the offer carries the stage id
  // saved at the moment of the click, or 0 without a saver.
  if (InterstitialController* ads = interstitialController.get())
    ads->TryToShowInterstitial(stageSaver ? stageSaver->SavedCurrentStageID() : 0);
}

void NextButton::OnClick() {
  ClickWithInterstitial();
  if (stage) stage->PrepareNext();
}

void RetryButton::OnClick() {
  ClickWithInterstitial();
  if (stage) stage->PrepareThis();
}

void ComingSoonButton::OnClick() {
  PlayClick();
  // Stored before PrepareThis, which prepares the current stage; in the other order the stage just
  // finished would be prepared again.
  if (stageSaver) stageSaver->SetSavedCurrentStageID(1);
  if (stage) stage->PrepareThis();
}

void Retry::OnInject(engine::Injector& injector) {
  GameBehaviour::OnInject(injector);
  stage = injector.Resolve<StageController>();
}

void Retry::OnStageChange(const Stage*) {
  if (stage) stage->PrepareThis();
}

}  // namespace quorl
