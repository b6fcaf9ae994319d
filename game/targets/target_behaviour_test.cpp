/*
 * Plays short runs of one or two stages in a test scene and checks what their targets do when they
 * become current, are hit, are missed or are retried. A test describes its stages in
 * TargetSceneOptions; the maker inside each StageSetup adds the target's components later, while
 * the scene is being built, so pointers captured by a maker are null until Build or StartAiming
 * has run. Stage records and stored preferences are therefore set between constructing the scene
 * and building it. Shoot, WaitForResult and Click then drive the game in that order, and the
 * checks read the target, the preferences, the log or the grade saver. Parameterised suites cover
 * the target points, stored choices, grade rings and screen sizes.
 */
#include "game/targets/target_behaviour.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "game/targets/in_game_scaler.h"
#include "game/targets/target_test_scene.h"
#include "lib/persistence/serializable_vector3.h"
#include "lib/util/util.h"

namespace quorl {
namespace {

using testing::StageSetup;
using testing::TargetScene;
using testing::TargetSceneOptions;

// Absolute tolerance, because world positions come from float sums through parent transforms and
// from divisions such as 1 / 0.9, which need not match a literal bit for bit.
constexpr float kEps = 1e-4f;

// Uses the non-fatal checks, so one call reports all the components that differ and the test
// carries on.
void ExpectNear(engine::Vector3 actual, engine::Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, kEps);
  EXPECT_NEAR(actual.y, expected.y, kEps);
  EXPECT_NEAR(actual.z, expected.z, kEps);
}

// Counts its resets.
class CountingTarget : public StaticTarget {
 public:
  int resets = 0;

 protected:
  // Runs the base reset first, so the target still returns to its authored position and the
  // counter merely observes the real path from OnTargetChange to OnReset.
  void OnReset() override {
    StaticTarget::OnReset();
    ++resets;
  }
};

// Puts the collider on the target's own object, so a shot there hits the target itself. With the
// target at (0.5, 1), the default 1 x 1 box reaches x 1 and y 1.5, enough for an aim of (0.7,
// 1.2); tests that aim further out pass a bigger box.
template <class T>
T* Make(engine::SceneObject& o, engine::Vector2 collider = {1, 1}) {
  TargetScene::AddCollider(o, collider);
  return o.AddComponent<T>();
}

// A hittable 0.4 x 0.4 child "Part" at (0.2, 0.2) of a target object.
void AddHitPart(engine::SceneObject& o) {
  // Under a target at (0.5, 1) the part's centre lands at (0.7, 1.2), right where the target point
  // tests aim. The layer matters as much as the collider, because a shot looks for colliders on
  // the hit layer.
  engine::SceneObject* part = o.CreateChild("Part");
  part->SetLayer(Bullet::kHitLayer);
  part->transform().SetLocalPosition({0.2f, 0.2f, 0});
  TargetScene::AddCollider(*part, {0.4f, 0.4f});
}

// Tests keep the returned handle in a local and later compare the renderer's sprite with that same
// handle.
SpritePtr NamedSprite(const std::string& name) { return engine::MakeRectSprite(name, {1, 1}, engine::Color::white()); }

// ---- activation ----

TEST(TargetBehaviourTest, ActivationMakesTheTargetCurrentAndResetsItOnceTheOutgoingTargetIgnoresTheNext) {
  TargetSceneOptions options;
  // Both stages share one maker, yet it runs once per stage object, so there are two separate
  // counters.
  options.stages.assign(2, StageSetup{[](engine::SceneObject& o) { return Make<CountingTarget>(o); }});
  TargetScene s(options);
  // Records are indexed from 0 while stage numbers start at 1, so records[0] belongs to Target(1).
  s.records[0]->target.position = {0.5f, 1, 0};
  s.StartAiming();
  auto* first = static_cast<CountingTarget*>(s.Target(1));
  EXPECT_EQ(s.stage->Target(), first);
  EXPECT_EQ(first->resets, 1);
  EXPECT_TRUE(s.Shoot());
  ASSERT_TRUE(s.WaitForResult());

  // Starts the pan to stage 2, whose target announces itself as it becomes enabled.
  s.Click(s.nextButton);
  auto* second = static_cast<CountingTarget*>(s.Target(2));
  // The finished stage is still enabled during the pan and hears stage 2.
  EXPECT_TRUE(first->isActiveAndEnabled());
  EXPECT_EQ(s.stage->Target(), second);
  EXPECT_EQ(second->resets, 1);
  // Still 1: the first target heard the announcement but its stage id did not match. A reset here
  // would visibly undo the finished stage while it is still on screen.
  EXPECT_EQ(first->resets, 1);
}

TEST(TargetBehaviourTest, TargetsSharingAStageIdBothResetWhenEitherBecomesCurrent) {
  // Declared before the scene exists because the maker captures it by reference. The maker
  // dereferences it during Build, so it has to be assigned after construction and before that
  // call.
  TargetScene* scene = nullptr;
  CountingTarget* twin = nullptr;
  TargetSceneOptions options;
  options.stages.assign(1, StageSetup{[&](engine::SceneObject& o) {
                          auto* t = Make<CountingTarget>(o);
                          twin = o.CreateChild("Twin")->AddComponent<CountingTarget>();
                          // Sharing the record is what gives the twin the same stage id, and the
                          // id is what OnTargetChange compares.
                          twin->stageData = scene->records[0].get();
                          return t;
                        }});
  TargetScene s(options);
  scene = &s;
  s.Build();
  s.Tick();
  auto* target = static_cast<CountingTarget*>(s.Target(1));
  // Both components announce themselves when enabled, so the number of resets during start-up
  // depends on the order in which they are enabled. The test takes the counts reached so far as a
  // baseline and checks the increase.
  const int targetResets = target->resets;
  const int twinResets = twin->resets;
  EXPECT_GE(targetResets, 1);
  EXPECT_GE(twinResets, 1);

  // One announcement must reach both targets exactly once, whichever of them was current before.
  target->InjectTarget();
  EXPECT_EQ(target->resets, targetResets + 1);
  EXPECT_EQ(twin->resets, twinResets + 1);
}

TEST(TargetBehaviourTest, ResetPutsTheTargetBackAtItsAuthoredPosition) {
  TargetSceneOptions options;
  options.stages.assign(1, StageSetup{});
  TargetScene s(options);
  s.records[0]->target.position = {0.25f, 0.75f, 0};
  s.Build();
  s.Tick();
  ExpectNear(s.Target(1)->transform().localPosition(), {0.25f, 0.75f, 0});
  // Moves the target away by hand, so the final check can pass only if preparing the stage again
  // runs the reset.
  s.Target(1)->transform().SetLocalPosition({3, 3, 0});
  s.stage->PrepareThis();
  ExpectNear(s.Target(1)->transform().localPosition(), {0.25f, 0.75f, 0});
}

// ---- named parts ----

TEST(TargetBehaviourTest, FindTargetPartLooksAsDeepAsAskedAndLogsAMissingPartWithItsStage) {
  TargetSceneOptions options;
  options.stages.assign(1, StageSetup{[](engine::SceneObject& o) {
                          // Hand sits two levels down, which is what separates the two depths: a
                          // search of direct children misses it and a search of descendants finds
                          // it.
                          o.CreateChild("Arm")->CreateChild("Hand");
                          return Make<StaticTarget>(o);
                        }});
  TargetScene s(options);
  s.Build();
  s.Tick();
  const TargetBehaviour& target = *s.Target(1);
  struct Case {
    const char* name;
    PartDepth depth;
    bool found;
  };
  const Case cases[] = {
      {"Arm", PartDepth::Children, true},
      {"Hand", PartDepth::Children, false},
      {"Hand", PartDepth::Descendants, true},
      {"Leg", PartDepth::Descendants, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.depth == PartDepth::Children ? " among children" : " below"));
    // Without clearing, the line logged for Hand among children would still be there in the next
    // case, where Hand is found and the same line must be absent.
    engine::Log::ClearLines();
    const engine::SceneObject* part = FindTargetPart(target, "Robot", c.name, "it cannot wave", c.depth);
    EXPECT_EQ(part != nullptr, c.found);
    if (part) {
      EXPECT_EQ(part->name(), c.name);
    }
    // The full line is built for found parts too, so one check covers both directions: present
    // when the part is missing, absent when it is found.
    const std::string line = fmt::format(
        "[ Robot ] stage 1 (\"/StageController/Stage1/Target\"): no child named \"{}\"; it cannot wave", c.name);
    EXPECT_EQ(engine::Log::Contains(line), !c.found);
  }
}

// ---- target points ----

struct TargetPosCase {
  // Becomes the suffix of the generated test's name, so it must be unique in the suite and hold
  // letters, digits or underscores only.
  const char* name;
  testing::TargetMaker make;
  engine::Vector3 expected;
};

class TargetPosTest : public ::testing::TestWithParam<TargetPosCase> {};

// The shot locks at (0.7, 1.2); the target stands at (0.5, 1).
TEST_P(TargetPosTest, GetTargetPosAfterAHit) {
  TargetSceneOptions options;
  options.stages.assign(1, StageSetup{GetParam().make, {0.7f, 1.2f}});
  TargetScene s(options);
  s.StartAiming();
  // Fatal on a miss, because the points taken from the aim or from the hit object mean nothing
  // without a landed shot.
  ASSERT_TRUE(s.Shoot());
  ExpectNear(s.Target(1)->GetTargetPos(), GetParam().expected);
}

// The own position is (0.5, 1) and the locked aim (0.7, 1.2), so the two sources can be told
// apart. FixedPosition gives 1 + 2 = 3 in y, AimPosition gives 0.7 + 1 = 1.7 in x, and the marker
// gives (0.5 + 0.25, 1 - 0.5) = (0.75, 0.5).
INSTANTIATE_TEST_SUITE_P(
    Traits, TargetPosTest,
    ::testing::Values(
        TargetPosCase{"Static", [](engine::SceneObject& o) { return Make<StaticTarget>(o); }, {0.5f, 1, 0}},
        TargetPosCase{"FixedPosition",
                      [](engine::SceneObject& o) {
                        auto* t = Make<FixedPositionTarget>(o);
                        t->fix = {0, 2, 0};
                        return t;
                      },
                      {0.5f, 3, 0}},
        TargetPosCase{"AimPosition",
                      [](engine::SceneObject& o) {
                        auto* t = Make<AimPositionTarget>(o);
                        t->fix = {1, 0, 0};
                        return t;
                      },
                      {1.7f, 1.2f, 0}},
        TargetPosCase{
            "HitPosition", [](engine::SceneObject& o) { return Make<HitPositionTarget>(o); }, {0.7f, 1.2f, 0}},
        TargetPosCase{"TargetPosAdjustable",
                      [](engine::SceneObject& o) {
                        auto* t = Make<TargetPosAdjustableTarget>(o);
                        engine::SceneObject* marker = o.CreateChild("Marker");
                        // A local offset from the target, while GetTargetPos answers in world
                        // space, so the parent's position is part of the expected value.
                        marker->transform().SetLocalPosition({0.25f, -0.5f, 0});
                        t->target = marker;
                        return t;
                      },
                      {0.75f, 0.5f, 0}},
        TargetPosCase{"ChoosableHitObject",
                      [](engine::SceneObject& o) {
                        AddHitPart(o);
                        // Added directly rather than through Make, which would give the target its
                        // own collider; the part has to be what the bullet hits.
                        auto* t = o.AddComponent<ChoosableTarget>();
                        t->choosePrefKey = "pick";
                        return t;
                      },
                      {0.7f, 1.2f, 0}},
        TargetPosCase{"RememberableHitObject",
                      [](engine::SceneObject& o) {
                        AddHitPart(o);
                        return o.AddComponent<RememberableTarget>();
                      },
                      {0.7f, 1.2f, 0}}),
    [](const ::testing::TestParamInfo<TargetPosCase>& info) { return std::string(info.param.name); });

// Aims but does not shoot, so the bullet has no hit object yet and GetTargetPos must take its
// fallback.
TEST(TargetBehaviourTest, BeforeAnyShotTheHitObjectTargetsAnswerTheirOwnPosition) {
  TargetSceneOptions options;
  options.stages.assign(1, StageSetup{[](engine::SceneObject& o) { return Make<ChoosableTarget>(o); }});
  TargetScene s(options);
  s.StartAiming();
  ExpectNear(s.Target(1)->GetTargetPos(), TargetScene::kTargetPos);
}

// ---- reactions to a hit, undone by the next activation ----

TEST(TargetBehaviourTest, SpriteChangableShowsHitOnHitAndNormalAgainOnRetry) {
  engine::SpriteRenderer* renderer = nullptr;
  const SpritePtr normal = NamedSprite("normal");
  const SpritePtr hit = NamedSprite("hit");
  TargetSceneOptions options;
  options.stages.assign(1, StageSetup{[&](engine::SceneObject& o) {
                          auto* t = Make<SpriteChangableTarget>(o);
                          renderer = o.AddComponent<engine::SpriteRenderer>();
                          t->changeSpriteRenderer = renderer;
                          t->normal = normal;
                          t->hit = hit;
                          return t;
                        }});
  TargetScene s(options);
  s.StartAiming();
  // Nothing in the maker gives the renderer a sprite, so seeing normal here proves that the reset
  // on activation applied it.
  EXPECT_EQ(renderer->sprite(), normal);
  ASSERT_TRUE(s.Shoot());
  EXPECT_EQ(renderer->sprite(), hit);
  ASSERT_TRUE(s.WaitForResult());
  // Retrying makes the same target current again, and that second reset is what takes the hit
  // sprite away.
  s.Click(s.nextRetryButton);
  EXPECT_EQ(renderer->sprite(), normal);
}

TEST(TargetBehaviourTest, SoundingPlaysItsSoundOnceOnHit) {
  TargetSceneOptions options;
  options.stages.assign(1, StageSetup{[](engine::SceneObject& o) {
                          auto* t = Make<SoundingTarget>(o);
                          t->soundName = "ding";
                          return t;
                        }});
  TargetScene s(options);
  s.StartAiming();
  EXPECT_EQ(s.Plays("ding"), 0);
  ASSERT_TRUE(s.Shoot());
  // Lets another frame pass before counting, so a sound started again on that frame would be
  // counted as well.
  s.Tick();
  EXPECT_EQ(s.Plays("ding"), 1);
}

TEST(TargetBehaviourTest, RemovableHidesItsObjectsOnHitAndShowsThemOnRetry) {
  std::vector<engine::SceneObject*> parts;
  TargetSceneOptions options;
  options.stages.assign(1, StageSetup{[&](engine::SceneObject& o) {
                          auto* t = Make<RemovableTarget>(o);
                          for (const char* name : {"Apple", "Hat"}) {
                            engine::SceneObject* part = o.CreateChild(name);
                            // Starts the parts hidden, so the first check after StartAiming proves
                            // that the reset shows them. Had they started visible, it would pass
                            // even if the reset did nothing.
                            part->SetActive(false);
                            parts.push_back(part);
                            t->removeTarget.emplace_back(part);
                          }
                          return t;
                        }});
  TargetScene s(options);
  s.StartAiming();
  for (auto* p : parts) EXPECT_TRUE(p->activeSelf()) << p->name();
  ASSERT_TRUE(s.Shoot());
  for (auto* p : parts) EXPECT_FALSE(p->activeSelf()) << p->name();
  ASSERT_TRUE(s.WaitForResult());
  s.Click(s.nextRetryButton);
  for (auto* p : parts) EXPECT_TRUE(p->activeSelf()) << p->name();
}

TEST(TargetBehaviourTest, AMissChangesNothingOnTheTarget) {
  std::vector<engine::SceneObject*> parts;
  TargetSceneOptions options;
  options.stages.assign(1, StageSetup{[&](engine::SceneObject& o) {
                                        auto* t = Make<RemovableTarget>(o);
                                        parts.push_back(o.CreateChild("Apple"));
                                        t->removeTarget.emplace_back(parts.back());
                                        return t;
                                      },
                                      {4, 4}});
  TargetScene s(options);
  s.StartAiming();
  // The aim of (4, 4) is well outside the 1 x 1 box around (0.5, 1), so Shoot reports a miss and
  // OnPlayHit must not hide the apple.
  EXPECT_FALSE(s.Shoot());
  EXPECT_TRUE(parts[0]->activeSelf());
  // A miss leads back to aiming on the same stage, not to a result.
  EXPECT_TRUE(s.WaitForAiming());
}

// ---- memory across stages ----

TEST(TargetBehaviourTest, PositionMemorableStoresTheHitOffsetFromTheTarget) {
  TargetSceneOptions options;
  options.stages.assign(1, StageSetup{[](engine::SceneObject& o) {
                                        // The 6 x 6 box reaches 3 units from the centre, which
                                        // covers the hit 2 units above the target.
                                        auto* t = Make<PositionMemorableTarget>(o, {6, 6});
                                        t->prefMemoryKey = "hatHit";
                                        return t;
                                      },
                                      {2, 3}});
  TargetScene s(options);
  // Moves the target off the origin, so the offset differs from the aim: (2, 3) - (1, 1) = (1, 2).
  // At the origin the two would be equal and the subtraction would go untested.
  s.records[0]->target.position = {1, 1, 0};
  s.StartAiming();
  ASSERT_TRUE(s.Shoot());
  const auto stored =
      Orvo::Util::Util::DeserializeStringSerializedToObj<Orvo::SerializableVector3>(engine::Prefs::GetString("hatHit"));
  // Must come before the dereference below, since parsing yields an empty optional when the stored
  // text is missing or malformed.
  ASSERT_TRUE(stored.has_value());
  ExpectNear(stored->ToVector3(), {1, 2, 0});
}

// Stage 1 remembers its hit under "hatHit"; stage 2 shows "Hat" there and
// "Ghost" (never written) at the origin, on a play field scaled to 0.9.
struct RememberScene {
  // Both pointers are declared before the scene, so they are initialised first and outlive it.
  // They are filled in when stage 2 is built.
  engine::SceneObject* hat = nullptr;
  engine::SceneObject* ghost = nullptr;
  TargetScene s;

  // The maker of stage 2 keeps the raw pointer to this object, so a RememberScene must stay where
  // it was constructed and not be copied or moved.
  static TargetSceneOptions Options(RememberScene* self) {
    TargetSceneOptions options;
    options.stages = {
        StageSetup{[](engine::SceneObject& o) {
                     auto* t = Make<PositionMemorableTarget>(o, {6, 6});
                     t->prefMemoryKey = "hatHit";
                     return t;
                   },
                   {2, 3}},
        StageSetup{[self](engine::SceneObject& o) {
          auto* t = Make<RememberableTarget>(o);
          // A RememberableTarget also stores its own hits. A separate key keeps a hit in stage 2
          // from overwriting the memory it shows.
          t->prefMemoryKey = "ownHit";
          self->hat = o.CreateChild("Hat");
          self->ghost = o.CreateChild("Ghost");
          t->rememberable = {{"hatHit", self->hat}, {"ghostHit", self->ghost}};
          return t;
        }},
    };
    return options;
  }
  RememberScene() : s(Options(this)) {
    s.records[0]->target.position = {1, 1, 0};
    // The scale is static state, so it has to be set before stage 2 becomes current and divides by
    // it.
    InGameScaler::SetScale(0.9f);
  }
};

TEST(TargetBehaviourTest, RememberableShowsEveryObjectAtItsRememberedPlaceOverTheFieldScale) {
  RememberScene r;
  TargetScene& s = r.s;
  s.StartAiming();
  ASSERT_TRUE(s.Shoot());
  ASSERT_TRUE(s.WaitForResult());
  s.Click(s.nextButton);

  ASSERT_TRUE(r.hat->activeSelf());
  // The stored offset is (2 - 1, 3 - 1) = (1, 2), and dividing by 0.9 gives about (1.11, 2.22).
  // Under a field scaled by 0.9 that local position covers the original distance again.
  ExpectNear(r.hat->transform().localPosition(), {1.0f / 0.9f, 2.0f / 0.9f, 0});
  // The ghost's key was never written, which reads as a zero offset and, unlike a corrupt value,
  // still shows the object.
  ASSERT_TRUE(r.ghost->activeSelf());
  ExpectNear(r.ghost->transform().localPosition(), {0, 0, 0});
}

TEST(TargetBehaviourTest, ACorruptMemoryReadsAsTheOriginWithALogLineAndTheObjectStillShows) {
  RememberScene r;
  TargetScene& s = r.s;
  // Written before Build, because the target reads its memories while it is being activated.
  // Setting currentStage to 2 opens the remembering stage directly, with no shot in stage 1 to
  // overwrite the bad text.
  engine::Prefs::SetString("hatHit", "not a vector");
  engine::Prefs::SetInt("currentStage", 2);
  s.Build();
  s.Tick();
  ASSERT_EQ(s.CurrentStage(), 2);
  ASSERT_TRUE(r.hat->activeSelf());
  ExpectNear(r.hat->transform().localPosition(), {0, 0, 0});
  EXPECT_TRUE(r.ghost->activeSelf());
  // Matches the start of the line, naming the key whose text could not be parsed.
  EXPECT_TRUE(engine::Log::Contains("[ PositionMemorableTarget ] the memory under \"hatHit\" is corrupt"));
}

// ---- choices across stages ----

TEST(TargetBehaviourTest, ChoosableStoresTheNameOfWhatWasShotAndChosenShowsIt) {
  engine::SpriteRenderer* shown = nullptr;
  const SpritePtr red = NamedSprite("red");
  const SpritePtr blue = NamedSprite("blue");
  TargetSceneOptions options;
  options.stages = {
      StageSetup{[](engine::SceneObject& o) {
                   for (const char* name : {"Red", "Blue"}) {
                     engine::SceneObject* part = o.CreateChild(name);
                     part->SetLayer(Bullet::kHitLayer);
                     // Red goes to local x -1 and Blue to 1. With the target at x 0.5 their
                     // centres are at -0.5 and 1.5, and Blue's 0.8 wide box spans 1.1 to 1.9, so
                     // the aim at x 1.5 hits Blue alone.
                     part->transform().SetLocalPosition({name[0] == 'R' ? -1.0f : 1.0f, 0, 0});
                     TargetScene::AddCollider(*part, {0.8f, 0.8f});
                   }
                   auto* t = o.AddComponent<ChoosableTarget>();
                   t->choosePrefKey = "balloon";
                   // Differs from the name being shot, so falling back to the default would fail
                   // the check on the stored value.
                   t->defaultPrefValue = "Red";
                   return t;
                 },
                 {1.5f, 1}},
      StageSetup{[&](engine::SceneObject& o) {
        auto* t = Make<ChosenTarget>(o);
        engine::SceneObject* renderer = o.CreateChild("Shown");
        shown = renderer->AddComponent<engine::SpriteRenderer>();
        ChosenTarget::Chosen entry;
        // The same key as the choosing stage's choosePrefKey is the sole link between the two
        // targets, and each prefValue below must equal a shot object's name exactly.
        entry.chosenPrefKey = "balloon";
        entry.defaultPrefValue = "Red";
        entry.chosenRenderer = shown;
        entry.info = {{"Red", red, {0, 1, 0}}, {"Blue", blue, {1, 0, 0}}};
        t->chosen = {entry};
        return t;
      }},
  };
  TargetScene s(options);
  s.StartAiming();
  ASSERT_TRUE(s.Shoot());
  EXPECT_EQ(engine::Prefs::GetString("balloon"), "Blue");
  ASSERT_TRUE(s.WaitForResult());
  s.Click(s.nextButton);
  EXPECT_EQ(shown->sprite(), blue);
  // The chosen option brings its own local position as well as its sprite.
  ExpectNear(shown->transform().localPosition(), {1, 0, 0});
}

// Two entries: "balloon" chooses among Red/Blue (default Red), "pet" among
// Cat/Dog/Fish (default given per case).
struct ChosenCase {
  const char* name;
  // Empty means that the key is not written at all, which silently selects the default; a stored
  // value that matches nothing also falls back, but with a log line.
  std::optional<std::string> storedPet;
  std::string petDefault;
  // An index into the pet entry's own options, not into the shared sprite list.
  int expectedPetOption;
  bool logged;
};

class ChosenTest : public ::testing::TestWithParam<ChosenCase> {};

TEST_P(ChosenTest, ShowsTheStoredChoiceOfItsOwnEntry) {
  const ChosenCase& c = GetParam();
  engine::SpriteRenderer* balloon = nullptr;
  engine::SpriteRenderer* pet = nullptr;
  const std::vector<SpritePtr> sprites = {NamedSprite("red"), NamedSprite("blue"), NamedSprite("cat"),
                                          NamedSprite("dog"), NamedSprite("fish")};
  TargetSceneOptions options;
  options.stages = {StageSetup{[&](engine::SceneObject& o) {
    auto* t = Make<ChosenTarget>(o);
    balloon = o.CreateChild("Balloon")->AddComponent<engine::SpriteRenderer>();
    pet = o.CreateChild("Pet")->AddComponent<engine::SpriteRenderer>();
    // The first two sprites belong to the balloon and the next three to the pet, so pet option 2,
    // Fish, is sprites[4]. Its y position of 3 follows the same pattern, 1 plus the option index.
    ChosenTarget::Chosen a{"balloon", "Red", balloon, {{"Red", sprites[0], {}}, {"Blue", sprites[1], {}}}};
    ChosenTarget::Chosen b{
        "pet",
        c.petDefault,
        pet,
        {{"Cat", sprites[2], {0, 1, 0}}, {"Dog", sprites[3], {0, 2, 0}}, {"Fish", sprites[4], {0, 3, 0}}}};
    t->chosen = {a, b};
    return t;
  }}};
  TargetScene s(options);
  // Has to be in place before Build, since the choice is read when the target is activated.
  if (c.storedPet) engine::Prefs::SetString("pet", *c.storedPet);
  s.Build();
  s.Tick();
  // The balloon's key is not written in this test, so it shows its default without logging. A
  // logged line can therefore be put down to the pet entry.
  EXPECT_EQ(balloon->sprite(), sprites[0]);
  EXPECT_EQ(pet->sprite(), sprites[2 + static_cast<size_t>(c.expectedPetOption)]);
  ExpectNear(pet->transform().localPosition(), {0, 1.0f + static_cast<float>(c.expectedPetOption), 0});
  EXPECT_EQ(engine::Log::Contains("[ ChosenTarget ]"), c.logged);
}

// Dog is option 1 and is used as stored. Blue is not a pet, so IndexOf gives -1 and the default
// Fish, option 2, is shown; a search that mixed the entries could have returned 1, which would
// show Dog. For Horse with the default Bird neither name matches, which leaves option 0.
INSTANTIATE_TEST_SUITE_P(Choices, ChosenTest,
                         ::testing::Values(ChosenCase{"Stored", "Dog", "Cat", 1, false},
                                           ChosenCase{"AbsentKeyShowsDefault", {}, "Fish", 2, false},
                                           // "Blue" is the other entry's second option only.
                                           ChosenCase{"OtherEntrysValueFallsBackToDefault", "Blue", "Fish", 2, true},
                                           ChosenCase{"UnknownValueAndDefaultFallBackToFirst", "Horse", "Bird", 0,
                                                      true}),
                         [](const ::testing::TestParamInfo<ChosenCase>& info) { return std::string(info.param.name); });

// Needs no scene: the lookup is static and compares strings, so the null renderer and sprites are
// not touched.
TEST(ChosenTargetTest, IndexOfLooksOnlyAtTheEntrysOwnOptions) {
  ChosenTarget::Chosen entry{"k", "", nullptr, {{"Cat", nullptr, {}}, {"Dog", nullptr, {}}}};
  EXPECT_EQ(ChosenTarget::IndexOf(entry, "Dog"), 1);
  EXPECT_EQ(ChosenTarget::IndexOf(entry, "dog"), -1);
  EXPECT_EQ(ChosenTarget::IndexOf(entry, "Blue"), -1);
}

// ---- grading ----

struct GradeCase {
  float distance;  // along x from the bullseye
  Grade expected;
};

class GradeRingTest : public ::testing::TestWithParam<GradeCase> {};

// Rings of 0.5, 1.0 and 1.5 about a bullseye at the target's centre; the
// comparison is strict, so a point on a ring falls to the next grade.
TEST_P(GradeRingTest, TheHitIsGradedByTheFirstRingHoldingTheAim) {
  TargetSceneOptions options;
  // The 5 x 5 box reaches 2.5 from the centre, so even the case at distance 2 is a hit graded C
  // and not a miss.
  options.stages.assign(1, StageSetup{[](engine::SceneObject& o) {
                                        auto* t = Make<StaticTarget>(o, {5, 5});
                                        TargetScene::AddGradePoint(o, {0, 0, 0}, 0.5f, 1.0f, 1.5f);
                                        return t;
                                      },
                                      {TargetScene::kTargetPos.x + GetParam().distance, TargetScene::kTargetPos.y}});
  TargetScene s(options);
  s.StartAiming();
  ASSERT_TRUE(s.Shoot());
  // The target's own answer, the grade of this try and the grade saved for stage 1 must agree, and
  // they are read straight after the shot without waiting for the result.
  EXPECT_EQ(s.Target(1)->CalculateGrade(), GetParam().expected);
  EXPECT_EQ(s.gradeSaver->GetThisTryGrade(), GetParam().expected);
  EXPECT_EQ(s.gradeSaver->GetSavedGrade(1), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rings, GradeRingTest,
                         ::testing::Values(GradeCase{0, Grade::S}, GradeCase{0.25f, Grade::S},
                                           GradeCase{0.5f, Grade::A}, GradeCase{0.75f, Grade::A},
                                           GradeCase{1.0f, Grade::B}, GradeCase{1.5f, Grade::C},
                                           GradeCase{2.0f, Grade::C}));

TEST(TargetBehaviourTest, WithoutAGradePointEveryHitIsSAndThereIsNoBullseye) {
  TargetSceneOptions options;
  // The aim (2, 2) is about 1.8 from the target, which would be C with the rings of the grading
  // suite above; S therefore comes from having no GradePoint, not from a close hit.
  options.stages.assign(1, StageSetup{[](engine::SceneObject& o) { return Make<StaticTarget>(o, {5, 5}); }, {2, 2}});
  TargetScene s(options);
  s.StartAiming();
  EXPECT_EQ(s.Target(1)->GetSAim(), nullptr);
  ASSERT_TRUE(s.Shoot());
  EXPECT_EQ(s.Target(1)->CalculateGrade(), Grade::S);
}

TEST(TargetBehaviourTest, TheBullseyeIsTheGradePointsX) {
  GradePoint* point = nullptr;
  TargetSceneOptions options;
  options.stages.assign(1, StageSetup{[&](engine::SceneObject& o) {
                          auto* t = Make<StaticTarget>(o);
                          point = TargetScene::AddGradePoint(o, {0.1f, 0.2f, 0}, 0.5f, 1.0f, 1.5f);
                          return t;
                        }});
  TargetScene s(options);
  s.Build();
  s.Tick();
  ASSERT_NE(s.Target(1)->GetSAim(), nullptr);
  // Compares the transform itself, so a different object at the same place would not pass.
  EXPECT_EQ(s.Target(1)->GetSAim(), point->GetXTrans());
  // World position: the target at (0.5, 1) plus the grade point's offset (0.1, 0.2).
  ExpectNear(s.Target(1)->GetSAim()->position(), {0.6f, 1.2f, 0});
}

// ---- the play-field scale ----

struct ScalerCase {
  int width;
  int height;
  float expectedScale;
};

class InGameScalerTest : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(InGameScalerTest, ShrinksTheFieldOnlyOnScreensNarrowerThanHalfTheirHeight) {
  engine::Engine engine;
  // The engine is set up by hand with no real rendering backend, so each case can choose its own
  // screen size.
  engine::InstallRenderer(engine, engine::RenderBackend::None).SetScreenSize(GetParam().width, GetParam().height);
  // The static scale must read 1 before a scaler has run; a value left over from an earlier test
  // would show up here.
  EXPECT_EQ(InGameScaler::scale(), 1.0f);
  engine::Scene* scene = engine.CreateScene("field");
  scene->BeginBuild();
  engine::SceneObject* field = scene->CreateObject("Field");
  field->AddComponent<InGameScaler>();
  scene->EndBuild();
  engine.Tick(TargetScene::kFrame);
  EXPECT_FLOAT_EQ(InGameScaler::scale(), GetParam().expectedScale);
  EXPECT_FLOAT_EQ(field->transform().localScale().x, GetParam().expectedScale);
  // Depth stays at 1 while the field's x shrinks.
  EXPECT_FLOAT_EQ(field->transform().localScale().z, 1.0f);
}

// The shrink is a fixed step, not a ratio. 960 is exactly half of 1920 and stays at 1; 900 is
// narrower and gives 0.9, although 900 / 960 is 0.9375. 1125 is below 1218, half of 2436, and
// gives 0.9 too.
INSTANTIATE_TEST_SUITE_P(Screens, InGameScalerTest,
                         ::testing::Values(ScalerCase{1080, 1920, 1.0f}, ScalerCase{960, 1920, 1.0f},
                                           ScalerCase{900, 1920, 0.9f}, ScalerCase{1125, 2436, 0.9f}));

}  // namespace
}  // namespace quorl
