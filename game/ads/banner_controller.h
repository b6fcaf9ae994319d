// The banner placement and two small reporters that sit beside it.
//
//   BannerController         shows the banner once the player's challenge
//                            stage (the first uncleared one) reaches
//                            enoughStage: tried at onStart and at each stage
//                            change until it showed once; hidden on every
//                            pause and tried again on every resume. The
//                            authored bannerBand (the strip the scene keeps
//                            free at the bottom) is shown with the banner.
//   ExitEventSender          on quitting in the reload mode, logs
//                            "exitBulletNum" with the magazine's bullet count.
//   CrossPromotionController at every stage end, shows the cross promotion of
//                            the object "CrossPromotion" when the scene has
//                            one (none yet: it then does nothing).
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/game_behaviour.h"

namespace quorl {

class Cartridge;
class GameMode;

class BannerController : public GameBehaviour {
 public:
  // Authored.
  int enoughStage = 6;
  engine::Ref<engine::SceneObject> bannerBand;

  void onCreate() override;
  void onStart() override;
  void OnStageChange(const Stage* stage) override;
  void OnGamePause() override;
  void OnGameResume(bool isChangeStage) override;

  bool DidShowBanner() const { return didShowBanner; }

  static void Describe(engine::Fields<BannerController>& f);

 private:
  // Shows the banner when the challenge stage is far enough; true when it did.
  bool TryToShowBanner();

  bool didShowBanner = false;
};

class ExitEventSender : public engine::Component {
 public:
  void OnInject(engine::Injector& injector) override;
  void onAppQuit() override;
  static void Describe(engine::Fields<ExitEventSender>&) {}

 private:
  engine::Ref<Cartridge> cartridge;
  engine::Ref<GameMode> gameMode;
};

// What the controller shows: the cross-promotion view of the object
// "CrossPromotion" implements it.
class CrossPromotionView {
 public:
  virtual ~CrossPromotionView() = default;
  virtual void ShowCP() = 0;
};

class CrossPromotionController : public GameBehaviour {
 public:
  void onCreate() override;
  void OnStageEnd() override;
  bool HasCrossPromotion() const { return crossPromotion != nullptr; }
  static void Describe(engine::Fields<CrossPromotionController>&) {}

 private:
  engine::Ref<engine::Component> crossPromotionComponent;
  CrossPromotionView* crossPromotion = nullptr;  // valid while crossPromotionComponent is
};

}  // namespace quorl
