// The scene installer: finds the scene's central components by object name
// and binds them into the scene's injector before anything is injected. A
// binding it cannot make (no such object, no such component, or a selector
// the scene leaves unset) is logged and skipped; the components asking for it
// get an empty reference.
//
//   Game                    "Game"             GameMode          "Game"
//   Scope                   "RifleScope"       Sniper            "Sniper"
//   StageController         "StageController"  StageSaver        "StageController"
//   Bullet                  "Bullet"           PoolContainer     "***PoolContainer"
//   BulletHoleMaker         "BulletHoleMaker"  NextOrComingSoon  "NextOrCommingSoon"
//   UIFlow                  "UIFlow"           GradeSaver        "GradeSaver"
//   TargetPaper             "TargetPaper"      InterstitialController "InterstitialController"
//   AdsSkip                 "AdsSkip"          Cartridge         "Cartridge"
//   ChallengeBullet         challengeBullet    StageSelector     stageSelector (also as StageSelection)
//   RifleSelector           rifleSelector      RifleSaver        "RifleController"
//   RifleController         "RifleController"   RifleSelection    rifleSelector (when it is one)
//   AimLine "HorizontalAim" "HorizontalAimLine"  AimLine "VerticalAim" "VerticalAimLine"
//   StageTransition         "StageTransition"         RifleInjector[]   (the rifle injector table)
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"
#include "game/rifles/rifle_injector.h"

namespace quorl {

class ChallengeBullet;

class QuorlInstaller : public engine::Installer {
 public:
  // Authored. The two selectors are typed by what they bind.
  engine::Ref<engine::Component> stageSelector;
  engine::Ref<engine::Component> rifleSelector;
  engine::Ref<ChallengeBullet> challengeBullet;

  void InstallBindings(engine::Injector& injector) override;
  // Last step of the bindings: the rifle injector table (RifleInjectors),
  // indexed by rifle id - 1, every entry the one DefaultRifleInjector, each
  // entry initialised in table order.
  void BindSkinLogics(engine::Injector& injector);

  static void Describe(engine::Fields<QuorlInstaller>& f);

 private:
  engine::SceneObject* FindSource(std::string_view objectName) const;
  // True when bound.
  template <class T>
  bool BindFrom(engine::Injector& injector, std::string_view objectName, std::string_view id = {});
  // A selector the scene leaves unset: a debug line now, and one info line
  // naming them all at the end of the bindings.
  void ReportNotYet(std::string_view typeName, std::string_view reason);
  void ReportNotYetSummary();
  // A binding that should be there: a warning.
  static void ReportMissing(std::string_view typeName, std::string_view reason);

  std::vector<std::string> notYetBuilt;
  std::unique_ptr<DefaultRifleInjector> defaultRifleInjector;
  RifleInjectors rifleInjectors;
};

}  // namespace quorl
