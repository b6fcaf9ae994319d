/*
 * Fills a scene's injector with the components the rest of the game asks for. InstallBindings runs
 * from top to bottom, mostly through BindFrom, which finds an object by name, takes one component
 * from it and binds that under its type, or under its type and an id. Order matters: some steps
 * resolve a type that an earlier step bound, and the rifle table is built near the end from the
 * bound RifleSaver. A failed binding does not stop the run: it becomes a warning through
 * ReportMissing, or a debug line whose type name is kept for one closing summary.
 */
#include "game/core/quorl_installer.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "game/ads/ads_skip.h"
#include "game/ads/interstitial_controller.h"
#include "game/challenge/challenge_bullet.h"
#include "game/challenge/game_mode.h"
#include "game/core/game.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_saver.h"
#include "game/core/stage_selection.h"
#include "game/core/stage_transition.h"
#include "game/core/target_mark.h"
#include "game/menus/stage_selector.h"
#include "game/results/grade_saver.h"
#include "game/results/next_or_coming_soon.h"
#include "game/results/ui_flow.h"
#include "game/rifles/rifle_controller.h"
#include "game/rifles/rifle_injector.h"
#include "game/rifles/rifle_saver.h"
#include "game/rifles/rifle_selection.h"
#include "game/rifles/rifle_selector.h"
#include "game/rifles/shot_count.h"
#include "game/shooting/aim_line.h"
#include "game/shooting/bullet.h"
#include "game/shooting/bullet_hole_maker.h"
#include "game/shooting/cartridge.h"
#include "game/shooting/scope.h"
#include "game/shooting/sniper.h"
#include "game/shooting/target_paper.h"
#include "lib/pool/pool.h"

namespace quorl {

void QuorlInstaller::Describe(engine::Fields<QuorlInstaller>& f) {
  f("stageSelector", &QuorlInstaller::stageSelector)("rifleSelector", &QuorlInstaller::rifleSelector)(
      "challengeBullet", &QuorlInstaller::challengeBullet);
}

void QuorlInstaller::ReportMissing(std::string_view typeName, std::string_view reason) {
  engine::Log::Warning(fmt::format("[ QuorlInstaller ] cannot bind {}: {}", typeName, reason));
}

void QuorlInstaller::ReportNotYet(std::string_view typeName, std::string_view reason) {
  // Expected while the game grows: a detail line for whoever looks, and one
  // summary line at the end instead of a warning each on every run.
  engine::Log::Debug(fmt::format("[ QuorlInstaller ] cannot bind {}: {}", typeName, reason));
  // Stores a std::string made from the view, so the name stays valid until the summary is written.
  notYetBuilt.emplace_back(typeName);
}

// Silent when nothing was noted. With both selectors unset the line ends in "StageSelector,
// quorl::RifleSelector", in the order they were reported.
void QuorlInstaller::ReportNotYetSummary() {
  if (!notYetBuilt.empty())
    engine::Log::Info(fmt::format("[ QuorlInstaller ] not in this scene yet: {}", fmt::join(notYetBuilt, ", ")));
  notYetBuilt.clear();
}

// Inactive objects are searched as well. An installer without a scene gets null too, which
// BindFrom then reports as a missing object.
engine::SceneObject* QuorlInstaller::FindSource(std::string_view objectName) const {
  engine::Scene* s = scene();
  return s ? s->FindObjectIncludingInactive(objectName) : nullptr;
}

// Either lookup can fail, and both failures return false before the injector is touched, so
// callers can hang a follow-up binding on the result.
template <class T>
bool QuorlInstaller::BindFrom(engine::Injector& injector, std::string_view objectName, std::string_view id) {
  const std::string typeName = engine::DemangledTypeName(typeid(T));
  engine::SceneObject* source = FindSource(objectName);
  if (!source) {
    ReportMissing(typeName, fmt::format("no object \"{}\"", objectName));
    return false;
  }
  T* component = source->GetComponent<T>();
  if (!component) {
    ReportMissing(typeName, fmt::format("no {} on \"{}\"", typeName, objectName));
    return false;
  }
  // An empty id, the default argument, binds by type alone. An id keeps two components of one type
  // apart, as with the two AimLine bindings.
  if (id.empty()) {
    injector.Bind<T>(component);
  } else {
    injector.Bind<T>(id, component);
  }
  return true;
}

void QuorlInstaller::InstallBindings(engine::Injector& injector) {
  notYetBuilt.clear();
  BindFrom<Game>(injector, "Game");
  BindFrom<GameMode>(injector, "Game");
  BindFrom<Scope>(injector, "RifleScope");
  BindFrom<Sniper>(injector, "Sniper");
  BindFrom<StageController>(injector, "StageController");
  BindFrom<StageSaver>(injector, "StageController");
  BindFrom<Bullet>(injector, "Bullet");
  // The same object answers for ShotCount. When Bullet was not bound, TryResolve gives null and
  // ShotCount is left out without a log line of its own.
  if (Bullet* bullet = injector.TryResolve<Bullet>()) injector.Bind<ShotCount>(bullet);
  BindFrom<Orvo::Pool::PoolContainer>(injector, Orvo::Pool::PoolContainer::kSceneObjectName);
  // Also under the interfaces the bullet and the camera read.
  if (BindFrom<BulletHoleMaker>(injector, "BulletHoleMaker"))
    injector.Bind<BulletHoleRecorder>(injector.TryResolve<BulletHoleMaker>());
  BindFrom<NextOrComingSoon>(injector, "NextOrCommingSoon");
  BindFrom<UIFlow>(injector, "UIFlow");
  BindFrom<GradeSaver>(injector, "GradeSaver");
  // The resolve relies on BindFrom having just returned true, so TargetMark and TargetPaper end up
  // as the same object.
  if (BindFrom<TargetPaper>(injector, "TargetPaper")) injector.Bind<TargetMark>(injector.TryResolve<TargetPaper>());
  BindFrom<InterstitialController>(injector, "InterstitialController");
  BindFrom<AdsSkip>(injector, "AdsSkip");
  BindFrom<Cartridge>(injector, "Cartridge");

  if (ChallengeBullet* bullet = challengeBullet.get()) {
    injector.Bind<ChallengeBullet>(bullet);
  } else {
    ReportMissing("quorl::ChallengeBullet", "the installer's challengeBullet is not set");
  }

  // dynamic_cast gives null both for an unset reference and for one of the wrong type; the second
  // branch tells them apart, so a wrong type is a warning and an unset selector goes to the
  // summary. A StageSelection that is no StageSelector is bound under the first type only.
  if (auto* selection = dynamic_cast<StageSelection*>(stageSelector.get())) {
    injector.Bind<StageSelection>(selection);
    if (auto* selector = dynamic_cast<StageSelector*>(selection)) injector.Bind<StageSelector>(selector);
  } else if (stageSelector) {
    ReportMissing("StageSelector", "the installer's stageSelector is not a stage selection");
  } else {
    ReportNotYet("StageSelector", "the installer's stageSelector is not set");
  }

  if (engine::Component* rifles = rifleSelector.get()) {
    // The two casts are independent: a component that is only a RifleSelection is still bound as
    // one, and the missing RifleSelector is warned about besides.
    if (auto* choice = dynamic_cast<RifleSelection*>(rifles)) injector.Bind<RifleSelection>(choice);
    if (auto* selector = dynamic_cast<RifleSelector*>(rifles)) {
      injector.Bind<RifleSelector>(selector);
    } else {
      ReportMissing("quorl::RifleSelector", "the installer's rifleSelector is not a rifle selector");
    }
  } else {
    ReportNotYet("quorl::RifleSelector", "the installer's rifleSelector is not set");
  }

  BindFrom<RifleSaver>(injector, "RifleController");
  BindFrom<RifleController>(injector, "RifleController");
  BindFrom<AimLine>(injector, "HorizontalAimLine", "HorizontalAim");
  BindFrom<AimLine>(injector, "VerticalAimLine", "VerticalAim");
  BindFrom<StageTransition>(injector, "StageTransition");

  // Has to follow the RifleSaver binding, which decides the size of the table.
  BindSkinLogics(injector);
  ReportNotYetSummary();
}

void QuorlInstaller::BindSkinLogics(engine::Injector& injector) {
  // One entry per rifle id (at least every RifleID, and one for every record
  // of the list), all sharing one injector; a rifle may get its own later.
  int entries = kRifleCount;
  // Without a saver or a design list the size stays at kRifleCount. A longer list raises it and a
  // shorter one never lowers it: if kRifleCount were 10, 12 records would give 12 entries and 8
  // records would give 10.
  if (const RifleSaver* saver = injector.TryResolve<RifleSaver>(); saver && saver->rifleDesign)
    entries = std::max(entries, saver->rifleDesign->Count());
  defaultRifleInjector = std::make_unique<DefaultRifleInjector>(scene());
  // The shared injector looks up its scene objects once, not once per entry.
  defaultRifleInjector->Initialize();
  // The entries are plain pointers to the object defaultRifleInjector owns, so the table must be
  // refilled whenever that object is replaced.
  rifleInjectors.assign(static_cast<size_t>(entries), defaultRifleInjector.get());
  // Binds the address of a member, so the installer has to outlive every use of the table.
  injector.Bind<RifleInjectors>(&rifleInjectors);
}

}  // namespace quorl
