#include "game/targets/register.h"

#include "engine/scene/fields.h"
#include "game/targets/in_game_scaler.h"
#include "game/targets/target_behaviour.h"

namespace quorl {

void RegisterTargetComponents(engine::ComponentRegistry& registry) {
  registry.Register<StaticTarget>("StaticTarget");
  registry.Register<FixedPositionTarget>("FixedPositionTarget");
  registry.Register<AimPositionTarget>("AimPositionTarget");
  registry.Register<HitPositionTarget>("HitPositionTarget");
  registry.Register<TargetPosAdjustableTarget>("TargetPosAdjustableTarget");
  registry.Register<SpriteChangableTarget>("SpriteChangableTarget");
  registry.Register<SoundingTarget>("SoundingTarget");
  registry.Register<RemovableTarget>("RemovableTarget");
  registry.Register<PositionMemorableTarget>("PositionMemorableTarget");
  registry.Register<RememberableTarget>("RememberableTarget");
  registry.Register<ChosenTarget>("ChosenTarget");
  registry.Register<ChoosableTarget>("ChoosableTarget");
  registry.Register<InGameScaler>("InGameScaler");
}

}  // namespace quorl
