#include "game/core/quorl_installer.h"

#include <fmt/format.h>

#include <array>

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "game/challenge/challenge_bullet.h"
#include "game/challenge/game_mode.h"
#include "game/core/game.h"
#include "game/core/rifle.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_saver.h"
#include "game/core/stage_selection.h"
#include "game/core/stage_transition.h"

// Components of the later subsystems are bound once they are built. Each
// QUORL_BIND_X either binds or logs why it cannot.
#if !defined(QUORL_CORE_ONLY) && __has_include("game/shooting/scope.h")
#include "game/shooting/scope.h"
#define QUORL_BIND_SCOPE(inj) BindFrom<Scope>(inj, "RifleScope")
#else
#define QUORL_BIND_SCOPE(inj) ReportMissing("Scope", "the type is not built yet")
#endif
#if !defined(QUORL_CORE_ONLY) && __has_include("game/shooting/sniper.h")
#include "game/shooting/sniper.h"
#define QUORL_BIND_SNIPER(inj) BindFrom<Sniper>(inj, "Sniper")
#else
#define QUORL_BIND_SNIPER(inj) ReportMissing("Sniper", "the type is not built yet")
#endif
#if !defined(QUORL_CORE_ONLY) && __has_include("game/shooting/bullet.h")
#include "game/shooting/bullet.h"
#define QUORL_BIND_BULLET(inj) BindFrom<Bullet>(inj, "Bullet")
#else
#define QUORL_BIND_BULLET(inj) ReportMissing("Bullet", "the type is not built yet")
#endif
#if !defined(QUORL_CORE_ONLY) && __has_include("lib/pool/pool_container.h")
#include "lib/pool/pool_container.h"
#define QUORL_BIND_POOL(inj) BindFrom<Orvo::Pool::PoolContainer>(inj, "***PoolContainer")
#else
#define QUORL_BIND_POOL(inj) ReportMissing("Orvo.Pool.PoolContainer", "the type is not built yet")
#endif
#if !defined(QUORL_CORE_ONLY) && __has_include("game/shooting/bullet_hole_maker.h")
#include "game/shooting/bullet_hole_maker.h"
#define QUORL_BIND_BULLET_HOLE_MAKER(inj) BindFrom<BulletHoleMaker>(inj, "BulletHoleMaker")
#else
#define QUORL_BIND_BULLET_HOLE_MAKER(inj) ReportMissing("BulletHoleMaker", "the type is not built yet")
#endif
#if !defined(QUORL_CORE_ONLY) && __has_include("game/results/next_or_coming_soon.h")
#include "game/results/next_or_coming_soon.h"
#define QUORL_BIND_NEXT_OR_COMING_SOON(inj) BindFrom<NextOrComingSoon>(inj, "NextOrCommingSoon")
#else
#define QUORL_BIND_NEXT_OR_COMING_SOON(inj) ReportMissing("NextOrComingSoon", "the type is not built yet")
#endif
#if !defined(QUORL_CORE_ONLY) && __has_include("game/results/ui_flow.h")
#include "game/results/ui_flow.h"
#define QUORL_BIND_UI_FLOW(inj) BindFrom<UIFlow>(inj, "UIFlow")
#else
#define QUORL_BIND_UI_FLOW(inj) ReportMissing("UIFlow", "the type is not built yet")
#endif
#if !defined(QUORL_CORE_ONLY) && __has_include("game/results/grade_saver.h")
#include "game/results/grade_saver.h"
#define QUORL_BIND_GRADE_SAVER(inj) BindFrom<GradeSaver>(inj, "GradeSaver")
#else
#define QUORL_BIND_GRADE_SAVER(inj) ReportMissing("GradeSaver", "the type is not built yet")
#endif
#if !defined(QUORL_CORE_ONLY) && __has_include("game/shooting/target_paper.h")
#include "game/shooting/target_paper.h"
#define QUORL_BIND_TARGET_PAPER(inj) BindFrom<TargetPaper>(inj, "TargetPaper")
#else
#define QUORL_BIND_TARGET_PAPER(inj) ReportMissing("TargetPaper", "the type is not built yet")
#endif
#if !defined(QUORL_CORE_ONLY) && __has_include("game/ads/interstitial_controller.h")
#include "game/ads/interstitial_controller.h"
#define QUORL_BIND_INTERSTITIAL(inj) BindFrom<InterstitialController>(inj, "InterstitialController")
#else
#define QUORL_BIND_INTERSTITIAL(inj) ReportMissing("InterstitialController", "the type is not built yet")
#endif
#if !defined(QUORL_CORE_ONLY) && __has_include("game/ads/ads_skip.h")
#include "game/ads/ads_skip.h"
#define QUORL_BIND_ADS_SKIP(inj) BindFrom<AdsSkip>(inj, "AdsSkip")
#else
#define QUORL_BIND_ADS_SKIP(inj) ReportMissing("AdsSkip", "the type is not built yet")
#endif
#if !defined(QUORL_CORE_ONLY) && __has_include("game/shooting/cartridge.h")
#include "game/shooting/cartridge.h"
#define QUORL_BIND_CARTRIDGE(inj) BindFrom<Cartridge>(inj, "Cartridge")
#else
#define QUORL_BIND_CARTRIDGE(inj) ReportMissing("Cartridge", "the type is not built yet")
#endif
#if !defined(QUORL_CORE_ONLY) && __has_include("game/menus/stage_selector.h")
#include "game/menus/stage_selector.h"
#define QUORL_HAS_STAGE_SELECTOR 1
#endif
#if !defined(QUORL_CORE_ONLY) && __has_include("game/rifles/rifle_selector.h")
#include "game/rifles/rifle_selector.h"
#define QUORL_HAS_RIFLE_SELECTOR 1
#endif
#if !defined(QUORL_CORE_ONLY) && __has_include("game/rifles/rifle_saver.h")
#include "game/rifles/rifle_saver.h"
#define QUORL_BIND_RIFLE_SAVER(inj) BindFrom<RifleSaver>(inj, "RifleController")
#else
#define QUORL_BIND_RIFLE_SAVER(inj) ReportMissing("RifleSaver", "the type is not built yet")
#endif
#if !defined(QUORL_CORE_ONLY) && __has_include("game/rifles/rifle_controller.h")
#include "game/rifles/rifle_controller.h"
#define QUORL_BIND_RIFLE_CONTROLLER(inj) BindFrom<RifleController>(inj, "RifleController")
#else
#define QUORL_BIND_RIFLE_CONTROLLER(inj) ReportMissing("RifleController", "the type is not built yet")
#endif
#if !defined(QUORL_CORE_ONLY) && __has_include("game/shooting/aim_line.h")
#include "game/shooting/aim_line.h"
#define QUORL_BIND_AIM_LINES(inj)                                 \
  do {                                                            \
    BindFrom<AimLine>(inj, "HorizontalAimLine", "HorizontalAim"); \
    BindFrom<AimLine>(inj, "VerticalAimLine", "VerticalAim");     \
  } while (false)
#else
#define QUORL_BIND_AIM_LINES(inj) ReportMissing("AimLine", "the type is not built yet")
#endif
#if !defined(QUORL_CORE_ONLY) && __has_include("game/rifles/rifle_injector.h")
#include "game/rifles/rifle_injector.h"
#define QUORL_HAS_RIFLE_INJECTOR 1
#endif

namespace quorl {

void QuorlInstaller::Describe(engine::Fields<QuorlInstaller>& f) {
  f("stageSelector", &QuorlInstaller::stageSelector)("rifleSelector", &QuorlInstaller::rifleSelector)(
      "challengeBullet", &QuorlInstaller::challengeBullet);
}

void QuorlInstaller::ReportMissing(std::string_view typeName, std::string_view reason) {
  engine::Log::Warning(fmt::format("[ QuorlInstaller ] cannot bind {}: {}", typeName, reason));
}

engine::SceneObject* QuorlInstaller::FindSource(std::string_view objectName) const {
  engine::Scene* s = scene();
  return s ? s->FindObjectIncludingInactive(objectName) : nullptr;
}

template <class T>
void QuorlInstaller::BindFrom(engine::Injector& injector, std::string_view objectName, std::string_view id) {
  const std::string typeName = engine::DemangledTypeName(typeid(T));
  engine::SceneObject* source = FindSource(objectName);
  if (!source) {
    ReportMissing(typeName, fmt::format("no object \"{}\"", objectName));
    return;
  }
  T* component = source->GetComponent<T>();
  if (!component) {
    ReportMissing(typeName, fmt::format("no {} on \"{}\"", typeName, objectName));
    return;
  }
  if (id.empty()) {
    injector.Bind<T>(component);
  } else {
    injector.Bind<T>(id, component);
  }
}

void QuorlInstaller::InstallBindings(engine::Injector& injector) {
  BindFrom<Game>(injector, "Game");
  BindFrom<GameMode>(injector, "Game");
  QUORL_BIND_SCOPE(injector);
  QUORL_BIND_SNIPER(injector);
  BindFrom<StageController>(injector, "StageController");
  BindFrom<StageSaver>(injector, "StageController");
  QUORL_BIND_BULLET(injector);
  QUORL_BIND_POOL(injector);
  QUORL_BIND_BULLET_HOLE_MAKER(injector);
  QUORL_BIND_NEXT_OR_COMING_SOON(injector);
  QUORL_BIND_UI_FLOW(injector);
  QUORL_BIND_GRADE_SAVER(injector);
  QUORL_BIND_TARGET_PAPER(injector);
  QUORL_BIND_INTERSTITIAL(injector);
  QUORL_BIND_ADS_SKIP(injector);
  QUORL_BIND_CARTRIDGE(injector);

  if (ChallengeBullet* bullet = challengeBullet.get()) {
    injector.Bind<ChallengeBullet>(bullet);
  } else {
    ReportMissing("quorl::ChallengeBullet", "the installer's challengeBullet is not set");
  }

  if (auto* selection = dynamic_cast<StageSelection*>(stageSelector.get())) {
    injector.Bind<StageSelection>(selection);
#ifdef QUORL_HAS_STAGE_SELECTOR
    if (auto* selector = dynamic_cast<StageSelector*>(stageSelector.get())) injector.Bind<StageSelector>(selector);
#endif
  } else {
    ReportMissing("StageSelector", stageSelector ? "the installer's stageSelector is not a stage selection"
                                                 : "the installer's stageSelector is not set");
  }

#ifdef QUORL_HAS_RIFLE_SELECTOR
  if (auto* rifles = dynamic_cast<RifleSelector*>(rifleSelector.get())) {
    injector.Bind<RifleSelector>(rifles);
  } else {
    ReportMissing("RifleSelector", "the installer's rifleSelector is not set");
  }
#else
  ReportMissing("RifleSelector", "the type is not built yet");
#endif

  QUORL_BIND_RIFLE_SAVER(injector);
  QUORL_BIND_RIFLE_CONTROLLER(injector);
  QUORL_BIND_AIM_LINES(injector);
  BindFrom<StageTransition>(injector, "StageTransition");

  BindSkinLogics(injector);
}

void QuorlInstaller::BindSkinLogics(engine::Injector& injector) {
#ifdef QUORL_HAS_RIFLE_INJECTOR
  // One shared injector in all 22 entries; a rifle may later get its own.
  struct Table {
    DefaultRifleInjector shared;
    RifleInjectorTable entries{};
  };
  auto table = std::make_shared<Table>();
  table->entries.fill(&table->shared);
  for (RifleInjector* entry : table->entries) entry->Initialize();
  injector.Bind<RifleInjectorTable>(&table->entries);
  skinLogics = table;
#else
  (void)injector;
  ReportMissing("RifleInjector[]", "the rifle injectors are not built yet");
#endif
}

}  // namespace quorl
