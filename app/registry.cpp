/*
 * Fills a component registry by handing it to one registration function per module: the engine's,
 * then the shared libraries', then the game's, with the publisher's types among the last. The
 * runner does this on a fresh registry before it loads or validates a scene, so both paths know
 * the same types. Nothing is returned; the result is what the registry holds afterwards.
 */
#include "app/registry.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/register.h"
#include "engine/render/register.h"
#include "engine/scene/fields.h"
#include "engine/services/register.h"
#include "engine/tween/register.h"
#include "engine/ui/register.h"
#include "game/ads/register.h"
#include "game/core/register.h"
#include "game/menus/register.h"
#include "game/results/register.h"
#include "game/rifles/register.h"
#include "game/shooting/register.h"
#include "game/targets/register.h"
#include "lib/animation/animation_register.h"
#include "lib/engage/encourage_register.h"
#include "lib/engage/engage_register.h"
#include "lib/localize/localize_register.h"
#include "lib/pool/pool_register.h"
#include "lib/remote/remote_register.h"
#include "lib/scene/scene_register.h"
#include "lib/sound/sound_register.h"
#include "lib/test/build_switches.h"
#include "lib/timer/timer_register.h"
#include "lib/tween/tween_register.h"
#include "lib/ui/ui_register.h"
#include "publisher/core/register.h"

namespace quorl::app {

void RegisterEverything(engine::ComponentRegistry& registry) {
  engine::RegisterRenderComponents(registry);
  engine::RegisterUIComponents(registry);
  engine::RegisterPhysicsComponents(registry);
  engine::RegisterTweenComponents(registry);
  engine::RegisterAudioComponents(registry);
  engine::RegisterServiceComponents(registry);
  Orvo::Test::RegisterTestComponents(registry);
  Orvo::Sound::RegisterSoundComponents(registry);
  // The namespace has to stay on this call and on the `Orvo::UI` one. Unqualified,
  // argument-dependent lookup through `engine::ComponentRegistry` would find the engine's function
  // of the same name.
  Orvo::Tween::RegisterTweenComponents(registry);
  Orvo::UI::RegisterUIComponents(registry);
  Orvo::Pool::RegisterPoolComponents(registry);
  Orvo::Third::RegisterRemoteComponents(registry);
  Orvo::Application::RegisterEngageComponents(registry);
  Orvo::Encourage::RegisterEncourageComponents(registry);
  Orvo::Util::RegisterSceneComponents(registry);
  Orvo::Animation::RegisterAnimationComponents(registry);
  Orvo::Scheduler::RegisterTimerComponents(registry);
  Orvo::Localize::RegisterLocalizeComponents(registry);
  RegisterCoreComponents(registry);
  RegisterShootingComponents(registry);
  RegisterTargetComponents(registry);
  RegisterResultComponents(registry);
  // These types go into the same registry as the game's own, so a scene can mix both.
  Pellam::RegisterPellamTypes(registry);
  RegisterRifleComponents(registry);
  RegisterMenuComponents(registry);
  RegisterAdsComponents(registry);
}

}  // namespace quorl::app
