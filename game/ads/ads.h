// The one entry point for showing ads: Orvo::Third::Ads, a scene singleton on
// the object "Ads". It talks to no network itself: it forwards to the
// advertisable adapter that registered with it (AdsAdapter, on the same
// object), and around every full-screen ad it stops the game and silences it.
//
//   Ads::Instance()->ShowRewardedVideo(*this, [this](bool rewarded) { OnReward(rewarded); });
//
// Holding, not writing. When the adapter reports an ad started, the facade
// holds the game's pause (engine::Time::HoldPause) and the sound player's ads
// mute (SoundPlayer::HoldMute), itself as the owner; the end of the ad (any of
// the five end events the adapter hears, or ReadyToResumeGame) releases both.
// So an ad bought inside the open pause panel leaves time at 0 until the panel
// closes too, a second start without an end in between holds nothing twice,
// and the player's stored switches ("orvo_effect", "orvo_bgm") are never
// written: they are the player's before, during and after an ad, also while
// the app is in the background.
//
// Callbacks belong to their caller. Every request names the component that
// asks; each of its callbacks (show result, reward, close) is dropped, never
// called, once that component has been destroyed. Each request's show
// callback goes with that request, so a later request cannot take an earlier
// caller's show callback away.
//
// Without an adapter every request does nothing and calls no callback.
#pragma once

#include <functional>
#include <memory>

#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "lib/persistence/singleton.h"

namespace Orvo::Sound {
class SoundPlayer;
}

namespace Orvo::Third {

// What the facade needs of an ad network. Callbacks come on the main thread.
class IAdvertisable {
 public:
  virtual ~IAdvertisable() = default;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;
  // showResult(started) once, at once; onClose when a started ad was closed.
  virtual void ShowInterstitial(std::function<void(bool)> showResult, std::function<void()> onClose) = 0;
  // showResult(started) once, at once; rewardResult(true) when the reward is
  // granted (never for an ad closed before it).
  virtual void ShowRewardedVideo(std::function<void(bool)> showResult, std::function<void(bool)> rewardResult) = 0;
};

class Ads final : public Orvo::Pattern::Singleton<Ads> {
 public:
  using ShowResult = std::function<void(bool)>;
  using RewardResult = std::function<void(bool)>;
  using Close = std::function<void()>;

  // Sets the adapter (null detaches it).
  void Inject(IAdvertisable* advertisable);
  IAdvertisable* advertisable() const { return advertisable_; }

  void ShowBanner();
  void HideBanner();
  void DestroyBanner();

  // `caller` owns the callbacks; any of them may be empty.
  void ShowInterstitial(const engine::Object& caller, ShowResult showResult, Close onClose);
  void ShowRewardedVideo(const engine::Object& caller, ShowResult showResult, RewardResult rewardResult);
  void ShowRewardedVideo(const engine::Object& caller, RewardResult rewardResult);

  // The end of an ad: releases the pause and the mute, clears both flags.
  void ReadyToResumeGame();

  bool isInterstitialShowing() const { return interstitialShowing_; }
  bool isRewardShowing() const { return rewardShowing_; }

  void onDestroy() override;

  static void Describe(engine::Fields<Ads>&) {}

 private:
  enum class Kind { Interstitial, Rewarded };
  // The facade's show step: on a start, hold pause and mute and set the flag;
  // then the caller's show callback (when it is still there).
  ShowResult ShowStep(Kind kind, const engine::Object& caller, ShowResult showResult);
  void OnAdStarted(Kind kind);

  IAdvertisable* advertisable_ = nullptr;  // not owned; the adapter detaches itself
  engine::Ref<Orvo::Sound::SoundPlayer> mutedPlayer_;
  bool interstitialShowing_ = false;
  bool rewardShowing_ = false;
  // Expires with the facade: show steps that outlive it do nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Wraps `fn` so that it runs only while `owner` exists.
template <class... Args>
std::function<void(Args...)> WhileAlive(const engine::Object& owner, std::function<void(Args...)> fn) {
  if (!fn) return {};
  return [life = owner.lifeToken(), fn = std::move(fn)](Args... args) {
    if (!life.expired()) fn(args...);
  };
}

}  // namespace Orvo::Third
