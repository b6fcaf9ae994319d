/*
 * Tests the order check at two levels: first on hand-made StageMemory lists, then on a small built
 * scene where the keys have to be gathered from target components. The expected values are whole
 * fault lists, so the wording, the number and the sequence of the reports are all fixed by these
 * tests.
 */
#include "game/targets/stage_order_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/remote_stage_controller.h"
#include "game/targets/memory_targets.h"

namespace quorl {
namespace {

StageMemory Stage(const char* name, std::vector<std::string> writes, std::vector<std::string> reads) {
  return {name, std::move(writes), std::move(reads)};
}

// In the good order, flame is written at index 1 and read at 3, and sauce is written at 2 and read
// at 4. The two writers case lists the same stage twice and expects just one fault, since the read
// at index 2 still follows the first writer at index 0.
TEST(StageOrderCheckTest, AnOrderIsRefusedForAReadBeforeItsWriteAMissingWriterOrTwoWriters) {
  const StageMemory candle = Stage("candle", {"flame"}, {});
  const StageMemory candles = Stage("candles", {"flame2"}, {"flame"});
  const StageMemory sauce = Stage("sauce", {"sauce"}, {});
  const StageMemory hotdog = Stage("hotdog", {}, {"sauce"});
  const StageMemory plain = Stage("plain", {}, {});
  struct Case {
    const char* name;
    std::vector<StageMemory> order;
    std::vector<std::string> faults;
  };
  const std::vector<Case> cases = {
      {"a good order", {plain, candle, sauce, candles, hotdog}, {}},
      {"a reader before its writer",
       {plain, hotdog, sauce},
       {"stage hotdog reads key \"sauce\" before stage sauce writes it"}},
      {"a key with no writer", {plain, candles}, {"stage candles reads key \"flame\", which no stage writes"}},
      {"two writers", {candle, candle, candles}, {"key \"flame\" is written by two stages: candle and candle"}},
  };
  for (const Case& c : cases) {
    // Names the failing case in the output, since all of them share one EXPECT_EQ.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckMemoryOrder(c.order), c.faults);
  }
}

TEST(StageOrderCheckTest, EveryOrderOfTheSceneIsCheckedFromItsTargetsAuthoredKeys) {
  engine::Engine engine;
  engine::Scene* scene = engine.CreateScene("InGame");
  scene->BeginBuild();
  engine::SceneObject* controllerObject = scene->CreateObject("StageController");
  auto* controller = controllerObject->AddComponent<RemoteStageController>();
  auto group = [&](const char* name) {
    engine::SceneObject* g = controllerObject->CreateChild(name);
    g->SetActive(false);
    return g;
  };
  engine::SceneObject* writer = group("Stage01");
  // The key is set on a HotdogSauce and read from a Hotdog, while MemoryOf asks for
  // ChoosableTarget and ChosenTarget, so the lookup has to find components by their base type.
  auto* sauce = writer->CreateChild("Target")->AddComponent<HotdogSauce>();
  sauce->choosePrefKey = "chooseSauce";
  engine::SceneObject* reader = group("Stage02");
  auto* hotdog = reader->CreateChild("Target")->AddComponent<Hotdog>();
  hotdog->chosen = {{"chooseSauce", "Ketchup", {}, {}}};
  engine::SceneObject* candles = group("Stage03");
  auto* candle = candles->CreateChild("Target")->AddComponent<Candle>();
  // This key is written but read by nobody, which is no fault; the key on the next line has no
  // writer in any order and must be reported.
  candle->prefMemoryKey = "memoryCandle";
  candle->memoryCandleLights = {{"memoryFirstCandle", {}, {}}};
  controller->SetStageDesignGo({writer, reader});
  // Order 0 repeats the good sequence of the controller's own list. Order 1 puts the reader at 0
  // and the writer at 1, and adds the candle whose key has no writer.
  controller->remoteStageDesigns = {{0, {writer, reader}}, {1, {reader, writer, candles}}};
  scene->EndBuild();

  EXPECT_EQ(MemoryOf(*writer).writes, std::vector<std::string>{"chooseSauce"});
  EXPECT_EQ(MemoryOf(*candles).reads, std::vector<std::string>{"memoryFirstCandle"});
  // The own list and remote order 0 add no lines, so both faults come from order 1, in the
  // sequence of its stages. The stages appear without a bracketed target name because no stageData
  // is set.
  EXPECT_EQ(CheckSceneStageOrders(*scene),
            (std::vector<std::string>{
                "/StageController remote stage order 1: stage Stage02 reads key \"chooseSauce\" before stage Stage01 "
                "writes it",
                "/StageController remote stage order 1: stage Stage03 reads key \"memoryFirstCandle\", which no stage "
                "writes"}));
}

}  // namespace
}  // namespace quorl
