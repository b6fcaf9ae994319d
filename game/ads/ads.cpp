/*
 * Forwards ad requests to the injected IAdvertisable, and pauses time and mutes sound once a
 * full-screen ad reports that it started. The hold stays until ReadyToResumeGame or the facade's
 * destruction; the close and reward callbacks are passed on without releasing it.
 */
#include "game/ads/ads.h"

#include <utility>

#include "engine/time/time.h"
#include "lib/sound/sound_player.h"

namespace Orvo::Third {

void Ads::Inject(IAdvertisable* advertisable) { advertisable_ = advertisable; }

void Ads::ShowBanner() {
  if (advertisable_) advertisable_->ShowBanner();
}

void Ads::HideBanner() {
  if (advertisable_) advertisable_->HideBanner();
}

void Ads::DestroyBanner() {
  if (advertisable_) advertisable_->DestroyBanner();
}

void Ads::ShowInterstitial(const engine::Object& caller, ShowResult showResult, Close onClose) {
  // With nothing injected the request is dropped and neither callback runs.
  if (!advertisable_) return;
  advertisable_->ShowInterstitial(ShowStep(Kind::Interstitial, caller, std::move(showResult)),
                                  WhileAlive(caller, std::move(onClose)));
}

void Ads::ShowRewardedVideo(const engine::Object& caller, ShowResult showResult, RewardResult rewardResult) {
  if (!advertisable_) return;
  advertisable_->ShowRewardedVideo(ShowStep(Kind::Rewarded, caller, std::move(showResult)),
                                   WhileAlive(caller, std::move(rewardResult)));
}

void Ads::ShowRewardedVideo(const engine::Object& caller, RewardResult rewardResult) {
  ShowRewardedVideo(caller, nullptr, std::move(rewardResult));
}

// Two lifetimes are checked apart: the hold depends on this facade, the caller's callback on the
// caller. The game is thus paused even if the caller has gone, and before its callback runs.
Ads::ShowResult Ads::ShowStep(Kind kind, const engine::Object& caller, ShowResult showResult) {
  ShowResult callerResult = WhileAlive(caller, std::move(showResult));
  return [this, kind, facade = std::weak_ptr<int>(alive_), callerResult = std::move(callerResult)](bool started) {
    if (started && !facade.expired()) OnAdStarted(kind);
    if (callerResult) callerResult(started);
  };
}

void Ads::OnAdStarted(Kind kind) {
  engine::Time::HoldPause(this);
  if (Orvo::Sound::SoundPlayer* player = Orvo::Sound::SoundPlayer::Instance()) {
    player->HoldMute(this);
    // Remembered so that the release goes to the player that was muted, whatever Instance()
    // returns by then.
    mutedPlayer_ = player;
  }
  (kind == Kind::Interstitial ? interstitialShowing_ : rewardShowing_) = true;
}

void Ads::ReadyToResumeGame() {
  engine::Time::ReleasePause(this);
  if (Orvo::Sound::SoundPlayer* player = mutedPlayer_.get()) player->ReleaseMute(this);
  mutedPlayer_.reset();
  interstitialShowing_ = false;
  rewardShowing_ = false;
}

// A facade that goes while an ad shows must not leave the game stopped.
void Ads::onDestroy() {
  // Reset first, so a start reported later cannot take the hold again.
  alive_.reset();
  ReadyToResumeGame();
}

}  // namespace Orvo::Third
