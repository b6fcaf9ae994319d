// The rest of the magazine, on the play screen's magazine text. Only in the
// reload mode: it shows the cartridge's count (refreshed on every change) and
// shows the rewarded-reload button "AdsReload" while the count is at most
// reloadAdsTrigger. In any other mode the button stays hidden and nothing is
// subscribed. Without an "AdsReload" in the scene only the count shows.
#pragma once

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class Text;
}

namespace quorl {

class Cartridge;
class GameMode;

class BulletDisplay : public engine::Component {
 public:
  // Authored.
  int reloadAdsTrigger = 3;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void onStart() override;

  // Shakes the text up and down once to say the magazine is empty; a shake
  // still running is completed first, so the text always comes back home.
  void PlayHasNoBulletAnim();

  static void Describe(engine::Fields<BulletDisplay>& f);

 private:
  bool IsReloadMode() const;
  void Refresh();

  engine::Ref<Cartridge> cartridge;
  engine::Ref<GameMode> gameMode;
  engine::Ref<engine::Text> restBulletText;
  engine::Ref<engine::SceneObject> reloadAdsGo;
  engine::Subscription bulletNumDisposable;
};

}  // namespace quorl
