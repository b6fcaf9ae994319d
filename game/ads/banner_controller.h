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
//   CrossPromotionController at every stage end, shows the publisher's cross
//                            promotion (Pellam::CrossPromotion on the object
//                            "CrossPromotion"); without one it does nothing.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/game_behaviour.h"

namespace Pellam {
class CrossPromotion;
}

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

class CrossPromotionController : public GameBehaviour {
 public:
  void onCreate() override;
  void OnStageEnd() override;
  bool HasCrossPromotion() const { return static_cast<bool>(crossPromotion); }
  static void Describe(engine::Fields<CrossPromotionController>&) {}

 private:
  engine::Ref<Pellam::CrossPromotion> crossPromotion;
};

}  // namespace quorl
