// The target and result types load from scene files under their names, with
// their authored fields, nested records included.
#include "game/targets/register.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/engine.h"
#include "engine/render/register.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/ui/register.h"
#include "game/results/register.h"
#include "game/results/tutorial.h"
#include "game/results/ui_flow.h"
#include "game/targets/in_game_scaler.h"
#include "game/targets/target_behaviour.h"

namespace quorl {
namespace {

// Both register calls fill the same registry, so one loop can cover the target and the result
// types. EXPECT rather than ASSERT lets the loop go on after a missing name, and the name streamed
// into the message tells which one failed.
TEST(TargetRegisterTest, EveryTypeIsRegisteredByName) {
  engine::ComponentRegistry registry;
  RegisterTargetComponents(registry);
  RegisterResultComponents(registry);
  for (const char* name : {"StaticTarget",
                           "FixedPositionTarget",
                           "AimPositionTarget",
                           "HitPositionTarget",
                           "TargetPosAdjustableTarget",
                           "SpriteChangableTarget",
                           "SoundingTarget",
                           "RemovableTarget",
                           "PositionMemorableTarget",
                           "RememberableTarget",
                           "ChosenTarget",
                           "ChoosableTarget",
                           "InGameScaler",
                           "GradePoint",
                           "GradeSaver",
                           "UIFlow",
                           "NextOrComingSoon",
                           "GradeResult",
                           "ResultText",
                           "Fanfare",
                           "NextButton",
                           "RetryButton",
                           "ComingSoonButton",
                           "Retry",
                           "StageText",
                           "Tutorial"})
    EXPECT_NE(registry.Find(name), nullptr) << name;
}

// The scene text uses a SpriteRenderer besides the target and result types, so the render
// components have to be registered before the load as well.
TEST(TargetRegisterTest, AuthoredFieldsLoadFromASceneFile) {
  engine::ComponentRegistry registry;
  engine::RegisterRenderComponents(registry);
  engine::RegisterUIComponents(registry);
  RegisterTargetComponents(registry);
  RegisterResultComponents(registry);
  engine::Engine engine;
  // The sprite goes into the assets before the load because the second info record refers to it as
  // "sprite:img_dog"; the name check further down proves that this reference was resolved.
  engine::Assets::Of(engine, registry).AddSprite(engine::MakeRectSprite("img_dog", {1, 1}, engine::Color::white()));
  std::vector<std::string> errors;
  // A value starting with "@/" is a path from the scene root. The Chosen component points at its
  // own child Shown, which the text declares only after it, so the loader cannot depend on the
  // order in which objects appear.
  engine::Scene* scene = engine::LoadSceneFromString(engine, registry, R"({"objects": [
    {"name": "Chosen", "components": [{"type": "ChosenTarget", "chosen": [{"chosenPrefKey": "pet",
        "defaultPrefValue": "Cat", "chosenRenderer": "@/Chosen/Shown",
        "info": [{"prefValue": "Cat", "sprite": null, "pos": [0, 1, 0]},
                 {"prefValue": "Dog", "sprite": "sprite:img_dog", "pos": [2, 0, 0]}]}]}],
      "children": [{"name": "Shown", "components": [{"type": "SpriteRenderer"}]}]},
    {"name": "Memory", "components": [{"type": "RememberableTarget", "prefMemoryKey": "own",
        "rememberable": [{"prefKey": "hat", "transform": "@/Memory/Hat"}]}], "children": [{"name": "Hat"}]},
    {"name": "Choosable", "components": [{"type": "ChoosableTarget", "choosePrefKey": "pick",
        "defaultPrefValue": "Red"}]},
    {"name": "Fixed", "components": [{"type": "FixedPositionTarget", "fix": [1, 2, 0]}]},
    {"name": "Sounding", "components": [{"type": "SoundingTarget", "soundName": "ding"}]},
    {"name": "Removable", "components": [{"type": "RemovableTarget", "removeTarget": ["@/Memory/Hat"]}]},
    {"name": "Field", "components": [{"type": "InGameScaler", "iPhoneXScale": 0.8}]},
    {"name": "Tutorial", "components": [{"type": "Tutorial", "done": 2, "tapToShootGo": "@/Memory/Hat"}]},
    {"name": "UIFlow", "components": [{"type": "UIFlow", "LobbyUIGo": "@/Memory", "InGameUIGo": ["@/Fixed"],
        "Retry": "@/Sounding", "ResultUIGo": "@/Removable", "PauseUIGo": "@/Field"}]}
  ]})",
                                                     "targets.scene.json", &errors);
  // Everything below dereferences the scene, so a failed load has to end the test here.
  ASSERT_NE(scene, nullptr);
  // Calling front() on an empty vector is undefined, hence the check before the first error is
  // streamed.
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());

  auto* chosen = scene->FindObject("Chosen")->GetComponent<ChosenTarget>();
  // The size is asserted before the element is taken, since an index past the end would crash the
  // test instead of failing it. The same holds for info and rememberable below.
  ASSERT_EQ(chosen->chosen.size(), 1u);
  const ChosenTarget::Chosen& entry = chosen->chosen[0];
  EXPECT_EQ(entry.chosenPrefKey, "pet");
  EXPECT_EQ(entry.defaultPrefValue, "Cat");
  // The authored path names the object Shown, yet the field refers to a renderer, so the expected
  // value is the component found on that object.
  EXPECT_EQ(entry.chosenRenderer.get(), scene->FindPath("/Chosen/Shown")->GetComponent<engine::SpriteRenderer>());
  ASSERT_EQ(entry.info.size(), 2u);
  EXPECT_EQ(entry.info[1].prefValue, "Dog");
  // The first info record authors a null sprite and the second a real one; asserting here keeps
  // the name lookup from dereferencing null.
  ASSERT_NE(entry.info[1].sprite, nullptr);
  EXPECT_EQ(entry.info[1].sprite->name, "img_dog");
  EXPECT_EQ(entry.info[1].pos, engine::Vector3(2, 0, 0));

  auto* memory = scene->FindObject("Memory")->GetComponent<RememberableTarget>();
  EXPECT_EQ(memory->prefMemoryKey, "own");
  ASSERT_EQ(memory->rememberable.size(), 1u);
  EXPECT_EQ(memory->rememberable[0].prefKey, "hat");
  // Here the same kind of path has to give the object itself, in contrast to chosenRenderer above.
  EXPECT_EQ(memory->rememberable[0].transform.get(), scene->FindPath("/Memory/Hat"));

  EXPECT_EQ(scene->FindObject("Choosable")->GetComponent<ChoosableTarget>()->choosePrefKey, "pick");
  EXPECT_EQ(scene->FindObject("Fixed")->GetComponent<FixedPositionTarget>()->fix, engine::Vector3(1, 2, 0));
  EXPECT_EQ(scene->FindObject("Sounding")->GetComponent<SoundingTarget>()->soundName, "ding");
  EXPECT_EQ(scene->FindObject("Removable")->GetComponent<RemovableTarget>()->removeTarget.size(), 1u);
  // 0.8 has no exact binary form, so the comparison allows a few units of rounding.
  EXPECT_FLOAT_EQ(scene->FindObject("Field")->GetComponent<InGameScaler>()->iPhoneXScale, 0.8f);
  EXPECT_EQ(scene->FindObject("Tutorial")->GetComponent<Tutorial>()->done, 2);
  auto* flow = scene->FindObject("UIFlow")->GetComponent<UIFlow>();
  // InGameUIGo is authored as an array and ResultUIGo as a single path, so these two checks cover
  // both shapes of reference.
  EXPECT_EQ(flow->InGameUIGo.size(), 1u);
  EXPECT_EQ(flow->ResultUIGo.get(), scene->FindPath("/Removable"));
}

}  // namespace
}  // namespace quorl
