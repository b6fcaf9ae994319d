/*
 * Pairs type names, given as strings, with the C++ types behind them in a registry the caller
 * hands in. Components go through Register and design data through RegisterDesign, and the
 * function keeps no state of its own.
 */
#include "game/core/register.h"

#include "engine/scene/fields.h"
#include "game/challenge/ads_reload.h"
#include "game/challenge/bullet_display.h"
#include "game/challenge/challenge_bullet.h"
#include "game/challenge/game_mode.h"
#include "game/challenge/reload_displays.h"
#include "game/challenge/rollable_distance_text.h"
#include "game/challenge/supply_box.h"
#include "game/core/all_open.h"
#include "game/core/async_scene_transfer.h"
#include "game/core/badge_remote_activator.h"
#include "game/core/camera_mover.h"
#include "game/core/game.h"
#include "game/core/game_initer.h"
#include "game/core/game_starter.h"
#include "game/core/quorl_installer.h"
#include "game/core/remote_stage_controller.h"
#include "game/core/rifle.h"
#include "game/core/scriptable_holder.h"
#include "game/core/stage.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_saver.h"
#include "game/core/stage_transition.h"

namespace quorl {

void RegisterCoreComponents(engine::ComponentRegistry& registry) {
  // The compiler does not check the string against the type, so renaming a class leaves its
  // registered name as it was, and a new component needs its own line here.
  registry.Register<Game>("Game");
  registry.Register<GameStarter>("GameStarter");
  registry.Register<GameIniter>("GameIniter");
  registry.Register<QuorlInstaller>("QuorlInstaller");
  registry.Register<StageSaver>("StageSaver");
  registry.Register<StageController>("StageController");
  // Registered apart from StageController although it derives from it, so the two can be told
  // apart by name.
  registry.Register<RemoteStageController>("RemoteStageController");
  registry.Register<StageTransition>("StageTransition");
  registry.Register<CameraMover>("CameraMover");
  registry.Register<ScriptableHolder>("ScriptableHolder");
  registry.Register<AsyncSceneTransfer>("AsyncSceneTransfer");
  registry.Register<LazySceneStarter>("LazySceneStarter");
  registry.Register<AllStageOpen>("AllStageOpen");
  registry.Register<InternalAllStageOpen>("InternalAllStageOpen");
  registry.Register<AllGunOpen>("AllGunOpen");
  registry.Register<GameMode>("GameMode");
  registry.Register<ChallengeBullet>("ChallengeBullet");
  registry.Register<BadgeRemoteActivator>("BadgeRemoteActivator");
  registry.Register<BulletDisplay>("BulletDisplay");
  registry.Register<RollableDistanceText>("RollableDistanceText");
  registry.Register<AdsReload>("AdsReload");
  registry.Register<ReloadMinute>("ReloadMinute");
  registry.Register<ReloadSecond>("ReloadSecond");
  registry.Register<SupplyBox>("SupplyBox");

  // These are data rather than scene components: Stage and Rifle are single records, and the two
  // Design types are the lists that hold them.
  registry.RegisterDesign<Stage>("Stage");
  registry.RegisterDesign<StageDesign>("StageDesign");
  registry.RegisterDesign<Rifle>("Rifle");
  registry.RegisterDesign<RifleDesign>("RifleDesign");
}

}  // namespace quorl
