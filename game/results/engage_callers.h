// The prompts shown once after a special stage, and the achievements earned
// by clearing special stages.
//
// RateUsCaller / YoutubeSubscribeCaller (each on the object of its dialog):
// at every OnStageStart, when the saved current stage is the one right after
// the special stage (alias RATE / YOUTUBE, looked up at creation) and is also
// the furthest reached, and the flag ("didRateShown" /
// "didYoutubeSubscribeShown") is not 1: 0.3 s of game time later the dialog
// shows and the flag is stored as 1. Replaying that stage later (behind the
// front), or once flagged, shows nothing.
//
// AchievementReporter: each time the result panel has been shown, at the end
// of that frame (so the stage controller has recorded the clear, whichever
// subscribed first), when the stage that was current then is cleared and
// its alias is not NONE: the first `report` entry with that alias names the
// achievement reported at 100. An alias with no entry reports nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/reactive/reactive.h"
#include "engine/routine/routine.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/game_behaviour.h"
#include "game/core/stage.h"

namespace Orvo::UI {
class IShowable;
}
namespace Orvo::Encourage {
class RateUs;
class LinkDialog;
}  // namespace Orvo::Encourage

namespace quorl {

class NextOrComingSoon;

// What the two callers share: the stage after `alias`, once, under `flagKey`.
class SpecialStagePromptCaller : public GameBehaviour {
 public:
  static constexpr float showDelay = 0.3f;

  void OnStageStart() override;

 protected:
  // At onCreate: the special stage's id (-1 when the stage list has none).
  int LookUpStage(StageAlias alias) const;
  virtual Orvo::UI::IShowable* Dialog() const = 0;
  virtual int SpecialStage() const = 0;
  virtual const char* FlagKey() const = 0;

 private:
  void ShowStep();
};

class RateUsCaller : public SpecialStagePromptCaller {
 public:
  static constexpr const char* didRateShownKey = "didRateShown";

  engine::Ref<Orvo::Encourage::RateUs> rateUs;
  int stageRate = -1;

  void onCreate() override;
  static void Describe(engine::Fields<RateUsCaller>&) {}

 protected:
  Orvo::UI::IShowable* Dialog() const override;
  int SpecialStage() const override { return stageRate; }
  const char* FlagKey() const override { return didRateShownKey; }
};

class YoutubeSubscribeCaller : public SpecialStagePromptCaller {
 public:
  static constexpr const char* didYoutubeSubscribeShownKey = "didYoutubeSubscribeShown";

  engine::Ref<Orvo::Encourage::LinkDialog> linkDialog;
  int stageYoutube = -1;

  void onCreate() override;
  static void Describe(engine::Fields<YoutubeSubscribeCaller>&) {}

 protected:
  Orvo::UI::IShowable* Dialog() const override;
  int SpecialStage() const override { return stageYoutube; }
  const char* FlagKey() const override { return didYoutubeSubscribeShownKey; }
};

class AchievementReporter : public GameBehaviour {
 public:
  struct Achievement {
    std::string name;
    StageAlias alias = StageAlias::NONE;
    static void Describe(engine::Fields<Achievement>& f);
  };

  std::vector<Achievement> report;  // authored

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;

  static void Describe(engine::Fields<AchievementReporter>& f);

 private:
  engine::Routine ReportAtEndOfFrame(int stageID);
  void ReportIfCleared(int stageID);

  engine::Ref<NextOrComingSoon> nextOrComingSoon;
  engine::Subscription resultShown;
};

}  // namespace quorl
