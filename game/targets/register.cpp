#include "game/targets/register.h"

#include "engine/scene/fields.h"
#include "game/targets/crossing_movers.h"
#include "game/targets/in_game_scaler.h"
#include "game/targets/launch_targets.h"
#include "game/targets/special_targets.h"
#include "game/targets/target_behaviour.h"
#include "game/targets/timed_exposure_targets.h"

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
  registry.Register<TargetPanel>("TargetPanel");
  registry.Register<TrafficLight>("TrafficLight");
  registry.Register<FlashTarget>("FlashTarget");
  registry.Register<FlickeringPhone>("FlickeringPhone");
  registry.Register<MoleGame>("MoleGame");
  registry.Register<Mole>("Mole");
  registry.Register<Faucet>("Faucet");
  registry.Register<Spider>("Spider");
  registry.Register<Paul>("Paul");
  registry.Register<CircusRing>("CircusRing");
  registry.Register<Thief1>("Thief1");
  registry.Register<Thief2>("Thief2");
  registry.Register<Tire>("Tire");
  registry.Register<ToyCar>("ToyCar");
  registry.Register<PaperShip>("PaperShip");
  registry.Register<ToiletPaper>("ToiletPaper");
  registry.Register<Ladybug>("Ladybug");
  registry.Register<Ball>("Ball");
  registry.Register<Popcorn>("Popcorn");
  registry.Register<Cereal>("Cereal");
  registry.Register<PieceOfPopcorn>("PieceOfPopcorn");
  registry.Register<ToiletPaperHolder>("ToiletPaperHolder");
  registry.Register<Boss>("Boss");
  registry.Register<Rate>("Rate");
  registry.Register<MessageTarget>("MessageTarget");
  registry.Register<SkipTarget>("SkipTarget");
  registry.Register<ComingSoonDev>("ComingSoonDev");
  registry.Register<YoutubeVs>("YoutubeVs");
}

}  // namespace quorl
