// The autoplay bot: plays through the normal input path (taps pushed as
// platform events), aiming at the current target's best-grade point and
// tapping when each swaying line is about to cross it. The stage lines are
// the StageReport's; the bot adds a summary of the saved progress.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/autoplay_rewards.h"
#include "app/bot_hands.h"
#include "engine/math/math.h"
#include "engine/scene/ref.h"

namespace engine {
class Engine;
}

namespace quorl {
class AdsReload;
class Cartridge;
class Game;
class GameMode;
class GradeSaver;
class Scope;
class StageController;
class StageSaver;
}  // namespace quorl

namespace Orvo::Third {
class Ads;
}

namespace quorl::app {

class StageReport;

class Autoplay {
 public:
  // `skill` (0, 1] is how well its hands carry out the plan (see BotHands).
  Autoplay(engine::Engine& engine, std::string screenshotPath, float skill = 1);

  void BeforeFrame();
  void AfterFrame();
  // "autoplay: 7 shot(s) at 6 stage(s) this run; saved progress: 6 stage(s)
  // cleared, 5 S grade(s), at stage 7" - the counts of cleared stages and
  // grades are what the saved progress holds, not what the bot remembers.
  std::string Summary(const StageReport& report) const;
  void PrintSummary(const StageReport& report) const;
  bool screenshotTaken() const { return screenshotTaken_; }
  // The bot's hands (where their taps go: BotHands::SendTo).
  BotHands& hands() { return hands_; }

 private:
  void Tap(engine::Vector2 screen);
  void AimStep();
  void ResultStep();
  // In the reload mode with an empty magazine: taps "AdsReload" and waits.
  bool ReloadStep();
  // While a full-screen ad holds the game: counts it, waits, and taps the
  // window overlay's close once it may be closed. True while one shows.
  bool AdStep();
  // Closes the cross promotion over a stage end (never taps its video: no link).
  bool PromotionStep();
  std::string AdsShown() const;
  // A shown prompt to rate or to visit the channel is closed with "Later":
  // the bot never opens a link (nor shares).
  bool DialogStep();
  // The reward dialogs: true while they take the frame.
  bool RewardsStep();
  std::string RewardedReloads() const;
  engine::Vector2 AimPoint() const;

  engine::Engine& engine_;
  BotHands hands_;
  RewardsBot rewards_;
  // Weak: a scene reload leaves them empty and they are looked up again.
  mutable engine::Ref<Game> game_;
  mutable engine::Ref<StageController> stage_;
  mutable engine::Ref<StageSaver> saver_;
  mutable engine::Ref<Scope> scope_;
  mutable engine::Ref<GradeSaver> grades_;
  mutable engine::Ref<GameMode> mode_;
  mutable engine::Ref<Cartridge> cartridge_;
  mutable engine::Ref<AdsReload> adsReload_;
  mutable engine::Ref<Orvo::Third::Ads> ads_;
  int reloadTaps_ = 0;
  float lastReloadTap_ = -1;
  bool interstitialShowing_ = false;
  bool rewardedShowing_ = false;
  int interstitials_ = 0;
  int promotionsClosed_ = 0;
  float promotionSince_ = -1;
  int rewardedAds_ = 0;
  std::string screenshotPath_;
  bool screenshotTaken_ = false;
  int64_t waitUntilFrame_ = 0;  // no decision before this frame (a tap in flight)
  int lastStatus_ = -1;
  float statusSince_ = 0;
  engine::Vector2 lastLine_{};
  bool haveLastLine_ = false;
  int lastScopeStatus_ = -1;
  float aimingSince_ = 0;
};

}  // namespace quorl::app
