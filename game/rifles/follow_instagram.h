// The rifle page's earn-a-rifle objects.
//
// FollowInstagram, on the follow button beside the social page opener:
// OpenPage() opens the game's social page and plays "click"; unless the
// social reward was given already ("sharePromotion" is 1, also after the
// share reward), OnUserEngaged() follows 0.5 s later in real time (the game
// is paused on the rifle page), whatever the player does on the page. It
// writes 1 under "sharePromotion", owns and equips rayGun, refreshes the
// rifle page and announces the rifle on the new-rifle card. However often
// the page is opened, the rifle is granted once.
//
// ShootMoreBullet, on a UI text: at every enable it reads the shots still to
// fire for its reward, bulletNum - the shots fired in total, as the words
// INDEX_SHOOT, the number and INDEX_MORE_BULLET joined without spaces; with
// none left the text component is disabled.
#pragma once

#include <string>

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class Text;
}
namespace Orvo::Encourage {
class Instagram;
}

namespace quorl {

class NewGunDialog;
class RifleController;
class RifleSaver;
class RifleSelector;

class FollowInstagram : public engine::Component {
 public:
  static inline const std::string prefSharePromotion = "sharePromotion";
  static constexpr float kEngagedDelay = 0.5f;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;

  void OpenPage();
  void OnUserEngaged();
  static bool IsRewarded();

  static void Describe(engine::Fields<FollowInstagram>&) {}

 private:
  engine::Ref<Orvo::Encourage::Instagram> instagram;
  engine::Ref<RifleSaver> rifleSaver;
  engine::Ref<RifleController> rifleController;
  engine::Ref<RifleSelector> rifleSelector;
  engine::Ref<NewGunDialog> newGunDialog;
  engine::Subscription buttonClick;
};

class ShootMoreBullet : public engine::Component {
 public:
  // Authored: the shot count of the reward.
  int bulletNum = 0;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void onEnable() override;

  static void Describe(engine::Fields<ShootMoreBullet>& f);

 private:
  engine::Ref<engine::Component> bullet;  // a ShotCount; may be absent
  engine::Ref<engine::Text> text;
};

}  // namespace quorl
