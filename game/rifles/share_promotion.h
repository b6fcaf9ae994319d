// The share reward: the first share of a result earns rayGun.
//
// On the result panel's share button. At creation it follows the button's
// click event, hides the balloon, finds the new-rifle card ("NewGun") and
// remembers the balloon's anchored position.
//
// Each time the panel shows (the button enabled) the balloon ("Share and get
// a rifle!") shows from the ARROW_TARGET_1 stage on, back at its place,
// until the social reward has been given ("sharePromotion" is 1, after a
// share or a follow).
//
// A share while the reward is not given and none is pending grants it 0.5 s
// of game time later: "sharePromotion" := 1, rayGun owned and equipped, the
// card shows it, the balloon hides. A second share meanwhile, or any share
// after the reward, adds nothing. Without the card the grant still happens,
// with a log line.
#pragma once

#include "engine/math/math.h"
#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class RectTransform;
}
namespace Orvo::Encourage {
class ShareButton;
}

namespace quorl {

class NewGunDialog;
class RifleController;
class RifleSaver;
class StageSaver;

class SharePromotion : public engine::Component {
 public:
  static constexpr float grantDelay = 0.5f;

  // Authored.
  engine::Ref<engine::SceneObject> balloon;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void onEnable() override;

  void OnUserEngaged();
  bool IsPending() const;

  static void Describe(engine::Fields<SharePromotion>& f);

 private:
  void OnShare();
  void ShowBalloonIfDue();

  engine::Ref<engine::RectTransform> balloonTrans;
  engine::Ref<StageSaver> stageSaver;
  engine::Ref<RifleSaver> rifleSaver;
  engine::Ref<RifleController> rifleController;
  engine::Ref<Orvo::Encourage::ShareButton> shareButton;
  engine::Ref<NewGunDialog> newGunDialog;
  int stageSharePromotion = -1;
  engine::Vector2 originBalloonAnchorPos{};
  engine::Subscription shareClick;
};

}  // namespace quorl
