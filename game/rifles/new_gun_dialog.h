// The card that announces a new rifle, on the scene object "NewGun": the
// rifle's picture hops in a card that pops in and, about 2 s later, squashes
// away by itself. It has no button.
//
// Show(), all on real time (the game stands still meanwhile):
//   "gacha"; the picture of currentGun at its native size, back at its
//   resting place, hopping in place after 0.5 s (2 hops of 25 in 0.8 s);
//   the child "Dialog" pops in from scale (0.7, 0): x in 0.15 s, y in 0.3 s;
//   after 1.8 s y squashes to 0 in 0.2 s, then the picture's tweens complete,
//   the dialog hides and the card is closed.
// While it shows, the card holds the pause with itself as owner and releases
// only that hold at its close: a card shown over the open pause panel, or
// over the daily-reward dialog, leaves the game paused until they close too.
// A second Show() while it shows does nothing. The scope ignores taps while
// it shows.
#pragma once

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/rifle.h"
#include "lib/ui/showable.h"

namespace engine {
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace quorl {

class RifleSaver;

class NewGunDialog : public engine::Component, public Orvo::UI::IShowable {
 public:
  static constexpr float kPopScaleX = 0.7f;
  static constexpr float kPopXDuration = 0.15f;
  static constexpr float kPopYDuration = 0.3f;
  static constexpr float kStay = 1.8f;
  static constexpr float kCloseDuration = 0.2f;
  static constexpr float kJumpDelay = 0.5f;
  static constexpr float kJumpPower = 25;
  static constexpr int kJumps = 2;
  static constexpr float kJumpDuration = 0.8f;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void onDestroy() override;

  // Keeps the previous rifle when the id is not a valid one.
  void SetNewGun(RifleID id);
  RifleID CurrentGun() const { return currentGun; }

  void Show() override;
  bool IsShowing() const override { return isShowing; }
  // Starts the close at once (the card normally closes by itself).
  void Hide() override;

  static void Describe(engine::Fields<NewGunDialog>&) {}

 private:
  void ShowPicture();
  void PopIn(engine::Transform& t);
  void Close();

  bool isShowing = false;
  engine::Ref<engine::SceneObject> dialog;
  engine::Ref<RifleSaver> rifleSaver;
  engine::Ref<engine::Image> gunImage;
  engine::Ref<engine::RectTransform> gunImageRectTrans;
  engine::Vector2 originGunImageAnchorPos{};
  RifleID currentGun = RifleID::defaultRifle;
};

}  // namespace quorl
