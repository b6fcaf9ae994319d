/*
 * Enters the game's target components into a component registry, pairing each class with a string
 * name through one Register call per class. The work is a single flat function that keeps no state
 * of its own and leaves everything in the registry it is given, so it has to run before that
 * registry is asked for any of these names. In each entry the string spells the class name
 * exactly, and no name occurs twice.
 */
#include "game/targets/register.h"

#include "engine/scene/fields.h"
#include "game/targets/crossing_movers.h"
#include "game/targets/in_game_scaler.h"
#include "game/targets/launch_targets.h"
#include "game/targets/memory_targets.h"
#include "game/targets/path_movers.h"
#include "game/targets/reaction_targets.h"
#include "game/targets/special_targets.h"
#include "game/targets/swinging_targets.h"
#include "game/targets/target_behaviour.h"
#include "game/targets/timed_exposure_targets.h"

namespace quorl {

// The type and the string are independent arguments. Renaming a class breaks the build here until
// the type is changed, but nothing in the compiler notices a string that was misspelt or left
// behind. A new component needs the header that defines it above and one more call here.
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
  // Numbered names are separate classes, so each one needs an entry of its own.
  registry.Register<Thief1>("Thief1");
  registry.Register<Thief2>("Thief2");
  registry.Register<Tire>("Tire");
  registry.Register<ToyCar>("ToyCar");
  registry.Register<PaperShip>("PaperShip");
  registry.Register<ToiletPaper>("ToiletPaper");
  registry.Register<Ladybug>("Ladybug");
  registry.Register<Boomerang>("Boomerang");
  registry.Register<Clay>("Clay");
  registry.Register<FlyingFish>("FlyingFish");
  registry.Register<Ghost>("Ghost");
  registry.Register<Spring>("Spring");
  registry.Register<MovableBalloon>("MovableBalloon");
  registry.Register<SpiderOnWeb>("SpiderOnWeb");
  registry.Register<MovablePhone>("MovablePhone");
  registry.Register<Ant>("Ant");
  registry.Register<LastLeaf>("LastLeaf");
  registry.Register<Summer>("Summer");
  registry.Register<SummerWave>("SummerWave");
  // Registering one class does nothing for a related one: FirstCandle and Candle are entered
  // separately, as are MoleGame and Mole.
  registry.Register<FirstCandle>("FirstCandle");
  registry.Register<Candle>("Candle");
  registry.Register<XMasStar>("XMasStar");
  registry.Register<FirePlace>("FirePlace");
  registry.Register<MerryXmas>("MerryXmas");
  registry.Register<HotdogSauce>("HotdogSauce");
  registry.Register<Hotdog>("Hotdog");
  registry.Register<Burger>("Burger");
  registry.Register<Cafe>("Cafe");
  registry.Register<CafeFly>("CafeFly");
  registry.Register<Pendulum>("Pendulum");
  registry.Register<RolyPolyToy>("RolyPolyToy");
  registry.Register<PaperPlane>("PaperPlane");
  registry.Register<Grape>("Grape");
  registry.Register<Balloon>("Balloon");
  registry.Register<Bubble>("Bubble");
  registry.Register<Soap>("Soap");
  registry.Register<RotationPizza>("RotationPizza");
  // From here to WV come the classes that reaction_targets_test.cpp exercises. Those tests attach
  // them with AddComponent<T>() and never go through a registry, so a missing or misspelt entry in
  // this list would not make them fail.
  registry.Register<Monster>("Monster");
  registry.Register<AlarmClock>("AlarmClock");
  registry.Register<CCTV>("CCTV");
  registry.Register<LightBulb>("LightBulb");
  registry.Register<BrokenWindow>("BrokenWindow");
  registry.Register<PaintSpray>("PaintSpray");
  registry.Register<Toothpaste>("Toothpaste");
  registry.Register<WhippedCream>("WhippedCream");
  registry.Register<Pinwheel>("Pinwheel");
  registry.Register<ErasableIcon>("ErasableIcon");
  registry.Register<ArrangeableIcon>("ArrangeableIcon");
  registry.Register<Cat>("Cat");
  registry.Register<TangledEarPhone>("TangledEarPhone");
  registry.Register<StaticPhone>("StaticPhone");
  registry.Register<FortuneCookie>("FortuneCookie");
  registry.Register<StarryNight>("StarryNight");
  registry.Register<WV>("WV");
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
