// The daily calendar of rifles and its dialog.
//
// RifleDailyReward: the calendar whose day d grants rewardRifles[d] (owned,
// not equipped). A day beyond rewardRifles grants nothing, as designed. Without
// a RifleSaver nothing can be granted, so Reward() logs and claims no day.
//
// RifleDailyRewardDialog: shows the seven day cells and a claim button over a
// dim that takes every tap. It opens when something is claimable, at the
// start of any launch but the first, or when the stage rewards ask. While it
// is open it holds the pause with itself as owner. A claim plays each
// claimable cell's claim animation, claims on the calendar, plays "gacha" and
// (re)starts the close 1.4 s of real time later; the close squashes x in
// 0.2 s and then releases its hold. It has no close button.
//
// Cell colours: claimed (119, 151, 220); not claimed (205, 196, 177), or
// (119, 151, 220) pulsing between alpha 1 and 0.5 once its day has come; day 4
// gold (240, 219, 143) until claimed, pulsing too once come.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/curve.h"
#include "engine/reactive/reactive.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/rifle.h"
#include "lib/engage/daily_reward.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace quorl {

class RifleSaver;

class RifleDailyReward : public Orvo::Encourage::DailyReward {
 public:
  // Authored.
  std::vector<RifleID> rewardRifles;

  void OnInject(engine::Injector& injector) override;

  static void Describe(engine::Fields<RifleDailyReward>& f);

 protected:
  void OnReward(int day) override;
  bool CanReward() const override;

 private:
  engine::Ref<RifleSaver> rifleSaver;
};

class RifleDailyRewardDialog : public engine::Component {
 public:
  static constexpr engine::Color kClaimedColor{119 / 255.0f, 151 / 255.0f, 220 / 255.0f, 1};
  static constexpr engine::Color kComingColor{205 / 255.0f, 196 / 255.0f, 177 / 255.0f, 1};
  static constexpr engine::Color kGoldColor{240 / 255.0f, 219 / 255.0f, 143 / 255.0f, 1};
  static constexpr int kGoldDay = 4;
  static constexpr float kDimAlpha = 0.36f;
  static constexpr float kPopScaleY = 0.7f;
  static constexpr float kPopXDuration = 0.3f;
  static constexpr float kPopYDuration = 0.15f;
  static constexpr float kCloseDelay = 1.4f;
  static constexpr float kCloseDuration = 0.2f;
  static constexpr float kPulseAlpha = 0.5f;
  static constexpr float kPulseDuration = 0.6f;

  // One day cell: a value record.
  struct DailyRewardUIElement {
    int day = 0;
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Image> item;
    engine::Ref<engine::Image> glowBg;
    engine::Ref<engine::Image> status;
    engine::Ref<engine::SceneObject> bulletHole;
    std::shared_ptr<const engine::Sprite> timer;
    std::shared_ptr<const engine::Sprite> check;

    void UpdateUI(Orvo::Encourage::DailyReward& calendar) const;
    bool IsClaimable(Orvo::Encourage::DailyReward& calendar) const { return calendar.IsRewardable(day); }
    void PlayClaimAnim(const engine::AnimationCurve& curve) const;

    static void Describe(engine::Fields<DailyRewardUIElement>& f);
  };

  // Authored.
  std::vector<DailyRewardUIElement> elements;
  engine::AnimationCurve claimAnimCurve;
  engine::Ref<engine::Image> bgAlphaImage;
  engine::Ref<engine::Button> claimButton;

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

  // Opens when something is claimable and it is not open yet; true when
  // this call opened it.
  bool ShowDialog();
  void Claim();
  void Hide();
  bool IsShowing() const { return isShowing; }

  static void Describe(engine::Fields<RifleDailyRewardDialog>& f);

 private:
  // The scene's calendar, looked up once.
  Orvo::Encourage::DailyReward* Calendar();
  void PopIn();
  void DimIn();
  engine::Routine HideAfterDelay();

  engine::Ref<engine::SceneObject> dialog;
  engine::Ref<engine::Image> blinkBGImage;
  engine::Ref<Orvo::Encourage::DailyReward> calendar;
  bool calendarLookedUp = false;
  bool isShowing = false;
  engine::RoutineHandle delayedHide;
  engine::Subscription claimClick;
};

}  // namespace quorl
