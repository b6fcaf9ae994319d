/*
 * Plays short target stages in a scripted scene and checks what targets keep from stage to stage
 * and from try to try. A writer target stores what or where the bullet hit under a Prefs key, and
 * a reader target given the same key shows it later, so the key string is their link. Tests
 * describe stages with lambdas that build the target, put starting Prefs values in place after
 * constructing the TargetScene and before starting it, then shoot, tick and click. Other tests
 * time drops, flickers, blinks, settling plates and a hopping fly, and compare retries with the
 * first try.
 */
#include "game/targets/memory_targets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/prefs/prefs.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tween_engine.h"
#include "game/targets/in_game_scaler.h"
#include "game/targets/target_test_scene.h"
#include "lib/animation/sprite_frame_animation.h"
#include "lib/util/util.h"

namespace quorl {
namespace {

using testing::StageSetup;
using testing::TargetScene;
using testing::TargetSceneOptions;

constexpr int kHitLayer = Bullet::kHitLayer;

// Compares axis by axis, so the tolerance bounds x, y and z separately and not the distance
// between the points.
void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Stands in for a writer: stores the offset in the serialized form a reader expects, so a reader
// can be tested without playing a writer's stage first.
void Remember(const std::string& key, engine::Vector3 offset) {
  engine::Prefs::SetString(key, Orvo::Util::Util::SerializeObjToString(Orvo::SerializableVector3(offset)));
}

engine::SpriteRenderer* Renderer(engine::SceneObject& parent, const std::string& name, engine::Vector3 at = {}) {
  engine::SceneObject* o = parent.CreateChild(name);
  o->transform().SetLocalPosition(at);
  return o->AddComponent<engine::SpriteRenderer>();
}

// The position is local to the parent, and the layer is taken from Bullet so that these parts stay
// on the layer its hits use.
engine::SceneObject* HitPart(engine::SceneObject& parent, const std::string& name, engine::Vector3 at,
                             engine::Vector2 size = {0.8f, 0.8f}) {
  engine::SceneObject* o = parent.CreateChild(name);
  o->transform().SetLocalPosition(at);
  o->SetLayer(kHitLayer);
  o->AddComponent<engine::BoxCollider2D>()->SetSize(size);
  return o;
}

// Both texts must occur in the same log line; a message and a stage name on two separate lines do
// not count.
bool LoggedWith(const std::string& text, const std::string& stage) {
  for (const auto& line : engine::Log::Lines())
    if (line.find(text) != std::string::npos && line.find(stage) != std::string::npos) return true;
  return false;
}

// A data folder of its own, removed at the end.
struct DataDir {
  DataDir() {
    // The object's address and the clock ticks together keep two folders apart even when both
    // exist at once, as `data` and `fresh` do in the pair test.
    path = (std::filesystem::temp_directory_path() /
            ("quorl_memory_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" +
             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
               .string();
    std::filesystem::create_directories(path);
  }
  ~DataDir() {
    // The error_code overload reports a failed removal instead of throwing, which matters because
    // an exception leaving a destructor would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

// ---- writers and readers ----

// What a reader shows from its writer's stored hit, and by default.
struct Pair {
  // Shown by SCOPED_TRACE, so a failure inside the shared loop says which pair it belongs to.
  const char* name;
  std::function<TargetBehaviour*(engine::SceneObject&)> writer;
  std::function<TargetBehaviour*(engine::SceneObject&)> reader;
  // Where the reader shows what a hit at `aim` stored (the writer at kTargetPos);
  // nullopt: the default.
  std::function<void(TargetScene&, std::optional<engine::Vector2> aim)> expectShown;
};

SpritePtr Sprite(const char* name) { return engine::MakeRectSprite(name, {1, 1}, engine::Color::white()); }

std::vector<Pair> Pairs() {
  // Static storage lets the lambdas below use the sprites without capturing them and after Pairs()
  // has returned; the reader and its check also refer to the same two sprites.
  static const SpritePtr ketchup = Sprite("ketchup"), mustard = Sprite("mustard");
  return {
      {"flame: a candle lit where it was shot burns there in the next candle stage",
       [](engine::SceneObject& o) {
         // The box reaches 1.5 to either side of the target, wide enough for both of the pair
         // test's aims to land on it at clearly different offsets.
         HitPart(o, "Wick", {0, 0, 0}, {3, 3});
         Renderer(o, "LightGlow");
         auto* t = o.AddComponent<FirstCandle>();
         t->prefMemoryKey = "flame";
         return t;
       },
       [](engine::SceneObject& o) {
         auto* t = o.AddComponent<Candle>();
         t->lightGlowSprite = Renderer(o, "OwnGlow");
         engine::SceneObject* flame = o.CreateChild("Flame");
         // The key must equal the writer's prefMemoryKey above. The glow hangs 0.35 above its
         // flame and moves with it, so the check needs to look at the flame alone.
         t->memoryCandleLights = {{"flame", flame, Renderer(*flame, "Glow", {0, 0.35f, 0})}};
         return t;
       },
       [](TargetScene& s, std::optional<engine::Vector2> aim) {
         engine::SceneObject* flame = s.Target(2)->sceneObject()->Find("Flame");
         // With nothing stored the flame stays dark, so there is no position to check.
         if (!aim) {
           EXPECT_FALSE(flame->activeSelf());
           return;
         }
         ASSERT_TRUE(flame->activeSelf());
         // The stored value is the hit relative to the writer, not a world position, so the
         // expected place is the reader's own position plus that offset.
         const engine::Vector3 offset = engine::Vector3{aim->x, aim->y, 0} - TargetScene::kTargetPos;
         ExpectNear(flame->transform().position(), s.Target(2)->transform().position() + offset);
       }},
      {"star: the star shot on the tree sits there by the fireplace, on the top when nothing is stored",
       [](engine::SceneObject& o) {
         HitPart(o, "TreeTop", {0, 0, 0}, {3, 3});
         auto* t = o.AddComponent<XMasStar>();
         t->prefMemoryKey = "star";
         return t;
       },
       [](engine::SceneObject& o) {
         // The fireplace has a hit part and a memory key of its own; \"bell\" differs from
         // \"star\" so that the two cannot overwrite one another.
         HitPart(o, "Bell", {0, -1, 0});
         auto* t = o.AddComponent<FirePlace>();
         t->prefMemoryKey = "bell";
         t->rememberable = {{"star", o.CreateChild("Star")}};
         return t;
       },
       [](TargetScene& s, std::optional<engine::Vector2> aim) {
         engine::SceneObject* star = s.Target(2)->sceneObject()->Find("Star");
         ASSERT_TRUE(star->activeSelf());
         // Unlike the flame, the star is shown in both cases: with nothing stored the offset is
         // zero and it sits at the fireplace's own origin.
         const engine::Vector3 offset =
             aim ? engine::Vector3{aim->x, aim->y, 0} - TargetScene::kTargetPos : engine::Vector3{};
         ExpectNear(star->transform().localPosition(), offset);
       }},
      {"sauce: the bottle shot is what the hot dog is served with",
       [](engine::SceneObject& o) {
         // What is stored here is the name of the object that was hit, so these child names have
         // to match the option names in the reader's `chosen` list.
         HitPart(o, "Ketchup", {-1, 0, 0});
         HitPart(o, "Mustard", {1, 0, 0});
         auto* t = o.AddComponent<HotdogSauce>();
         t->choosePrefKey = "sauce";
         t->defaultPrefValue = "Ketchup";
         return t;
       },
       [](engine::SceneObject& o) {
         auto* t = o.AddComponent<Hotdog>();
         engine::SpriteRenderer* r = Renderer(o, "Sauce");
         t->chosen = {{"sauce", "Ketchup", r, {{"Ketchup", ketchup, {}}, {"Mustard", mustard, {}}}}};
         return t;
       },
       [](TargetScene& s, std::optional<engine::Vector2> aim) {
         auto* r = s.Target(2)->sceneObject()->Find("Sauce")->GetComponent<engine::SpriteRenderer>();
         // The bottles stand one unit to either side of the target, so the side of the aim
         // decides: right of centre means mustard, while left of centre or nothing stored means
         // ketchup, the default.
         const bool mustardShot = aim && aim->x > TargetScene::kTargetPos.x;
         EXPECT_EQ(r->sprite(), mustardShot ? mustard : ketchup);
       }},
  };
}

// The writer's stage 1 and the reader's stage 2 on a data folder.
std::unique_ptr<TargetScene> PairScene(const Pair& pair, const std::string& dataDir, engine::Vector2 aim) {
  TargetSceneOptions o;
  o.dataDir = dataDir;
  // Stage numbers start at 1, so the writer is Target(1) and the reader Target(2). The reader gets
  // no aim because it is never shot at here.
  o.stages = {StageSetup{pair.writer, aim}, StageSetup{pair.reader}};
  return std::make_unique<TargetScene>(o);
}

// Plays the writer's stage and moves on to the reader's.
void PlayWriterThenNext(TargetScene& s) {
  // Returns void because the ASSERT macros require it; a fatal failure leaves this helper, not the
  // calling test.
  s.StartAiming();
  ASSERT_TRUE(s.Shoot());
  ASSERT_TRUE(s.WaitForResult());
  s.Click(s.nextButton);
  // The next stage is not assumed to be ready right after the click; the reader may be inspected
  // once its component is active.
  ASSERT_TRUE(s.WaitUntil([&] { return s.Target(2)->isActiveAndEnabled(); }));
}

TEST(MemoryTargetsTest, EachReaderShowsWhatItsWriterStoredAlsoAfterARestartAndANewHitChangesIt) {
  InGameScaler::SetScale(1);
  for (const Pair& pair : Pairs()) {
    SCOPED_TRACE(pair.name);
    // Lives across the next three blocks, which act as successive runs of the game on one folder.
    // Each block destroys its scene before the following one opens the folder.
    DataDir data;
    const engine::Vector2 first{-0.4f, 1.1f}, second{1.4f, 0.9f};
    {
      auto s = PairScene(pair, data.path, first);
      PlayWriterThenNext(*s);
      pair.expectShown(*s, first);
      // Saved explicitly, so that the next block has a file to read both the stored hit and the
      // reached stage from.
      engine::Prefs::Save();
    }
    {
      SCOPED_TRACE("after a restart on the same Prefs file, at the reader");
      auto s = PairScene(pair, data.path, first);
      // No shot is fired and no stage is set here: the reader has to come up from the saved stage
      // number and show the saved hit.
      s->Build();
      ASSERT_TRUE(s->WaitUntil([&] { return s->Target(2)->isActiveAndEnabled(); }));
      pair.expectShown(*s, first);
      // Sends the next run back to the writer; without this it would start at the reader again and
      // there would be nothing to shoot.
      engine::Prefs::SetInt("currentStage", 1);
      engine::Prefs::Save();
    }
    {
      SCOPED_TRACE("the writer hit again elsewhere");
      auto s = PairScene(pair, data.path, second);
      PlayWriterThenNext(*s);
      pair.expectShown(*s, second);
    }
    {
      SCOPED_TRACE("a reader played first shows its default");
      // An empty folder means no stored hit. The stage is set to 2 before Build(), so the writer
      // is skipped and the reader has to fall back on its default.
      DataDir fresh;
      auto s = PairScene(pair, fresh.path, first);
      engine::Prefs::SetInt("currentStage", 2);
      s->Build();
      ASSERT_TRUE(s->WaitUntil([&] { return s->Target(2)->isActiveAndEnabled(); }));
      pair.expectShown(*s, std::nullopt);
    }
  }
}

TEST(HotdogSauceTest, OnlyTheChosenSquirtLaunchesAndAnyOtherObjectLaunchesNothing) {
  struct Case {
    engine::Vector2 aim;
    const char* stored;
    bool ketchup, mustard;
  };
  // \"Bun\" is neither sauce, yet its name is stored like the others; the difference is that no
  // squirt starts for it.
  for (const Case& c : {Case{{1.5f, 1}, "Mustard", false, true}, Case{{-0.5f, 1}, "Ketchup", true, false},
                        Case{{0.5f, 2.5f}, "Bun", false, false}}) {
    SCOPED_TRACE(c.stored);
    // Filled in by the stage lambda, which captures them by reference, so they are declared ahead
    // of the scene and read only after StartAiming().
    engine::SceneObject *ketchupFly = nullptr, *mustardFly = nullptr;
    TargetSceneOptions o;
    o.stages = {StageSetup{[&](engine::SceneObject& t) {
                             engine::SceneObject* k = HitPart(t, "Ketchup", {-1, 0, 0});
                             engine::SceneObject* m = HitPart(t, "Mustard", {1, 0, 0});
                             HitPart(t, "Bun", {0, 1.5f, 0});
                             ketchupFly = k->CreateChild("KetchupFly");
                             mustardFly = m->CreateChild("MustardFly");
                             auto* sauce = t.AddComponent<HotdogSauce>();
                             sauce->choosePrefKey = "sauce";
                             sauce->defaultPrefValue = "Ketchup";
                             sauce->ketchupFly = ketchupFly;
                             sauce->mustardFly = mustardFly;
                             return sauce;
                           },
                           c.aim}};
    TargetScene s(o);
    s.StartAiming();
    EXPECT_FALSE(ketchupFly->activeSelf());
    EXPECT_FALSE(mustardFly->activeSelf());
    ExpectNear(ketchupFly->transform().localPosition(), HotdogSauce::kSquirtStart);
    ASSERT_TRUE(s.Shoot());
    // Checked before any further ticking, so the choice has to be stored with the hit and not at
    // the end of the squirt.
    EXPECT_EQ(engine::Prefs::GetString("sauce"), c.stored);
    // The extra 0.05 s lets the last frame of the movement land past its end time.
    s.TickSeconds(HotdogSauce::kSquirtSeconds + 0.05f);
    EXPECT_EQ(ketchupFly->activeSelf(), c.ketchup);
    EXPECT_EQ(mustardFly->activeSelf(), c.mustard);
    // A launched squirt must have reached kSquirtY, while one that was not launched must still be
    // at y -1.074, which shows it was not moved while hidden.
    for (engine::SceneObject* fly : {ketchupFly, mustardFly})
      EXPECT_NEAR(fly->transform().localPosition().y, fly->activeSelf() ? HotdogSauce::kSquirtY : -1.074f, 1e-3f);
  }
}

// ---- timings from a reset ----

TEST(HotdogTest, TheChosenSauceDropsOntoTheBunIn07Seconds) {
  static const SpritePtr ketchup = Sprite("ketchup"), mustard = Sprite("mustard");
  engine::SpriteRenderer *first = nullptr, *second = nullptr;
  TargetSceneOptions o;
  o.stages = {StageSetup{[&](engine::SceneObject& t) {
    auto* hotdog = t.AddComponent<Hotdog>();
    first = Renderer(t, "Sauce");
    second = Renderer(t, "Relish", {0, 1, 0});
    // Both entries read the same key, so both follow the stored choice. That leaves list order as
    // the difference that decides which one drops.
    hotdog->chosen = {{"sauce", "Ketchup", first, {{"Ketchup", ketchup, {}}, {"Mustard", mustard, {}}}},
                      {"sauce", "Ketchup", second, {{"Ketchup", ketchup, {0, 1, 0}}, {"Mustard", mustard, {0, 1, 0}}}}};
    return hotdog;
  }}};
  TargetScene s(o);
  // Stored ahead of Build() and unlike the default \"Ketchup\", so a hot dog that ignored the
  // stored value would show the wrong sprite.
  engine::Prefs::SetString("sauce", "Mustard");
  s.Build();
  ASSERT_TRUE(s.WaitUntil([&] { return s.Target(1)->isActiveAndEnabled(); }));
  EXPECT_EQ(first->sprite(), mustard);
  // Read as soon as the target is active, while the sauce is still high above the bun; a later
  // read would find it lower.
  EXPECT_GT(first->transform().localPosition().y, 12);
  s.TickSeconds(Hotdog::kDropSeconds + 0.05f);
  EXPECT_NEAR(first->transform().localPosition().y, Hotdog::kDropToY, 1e-3f);
  EXPECT_NEAR(second->transform().localPosition().y, 1, 1e-3f) << "only the first entry drops";
}

TEST(CandleTest, TheRememberedFlamesBurnWhereTheirCandlesWereLitAndAnAbsentKeyStaysDark) {
  std::vector<engine::SceneObject*> flames;
  TargetSceneOptions o;
  o.stages = {StageSetup{[&](engine::SceneObject& t) {
    auto* candle = t.AddComponent<Candle>();
    candle->lightGlowSprite = Renderer(t, "OwnGlow");
    // Three lights but two remembered offsets: \"third\" is left unset on purpose to cover a key
    // that was never written.
    for (const char* key : {"first", "second", "third"}) {
      engine::SceneObject* flame = t.CreateChild(std::string("Flame_") + key);
      flames.push_back(flame);
      candle->memoryCandleLights.push_back({key, flame, Renderer(*flame, "Glow", {0, 0.35f, 0})});
    }
    return candle;
  }}};
  TargetScene s(o);
  // A first candle at (0, 1) lit at (0.5, 2) stored (0.5, 1); this candle stands at (3, 1).
  Remember("first", {0.5f, 1, 0});
  Remember("second", {-0.5f, 0.5f, 0});
  // Moved before the stage starts so that the target is placed there. The first flame is then
  // expected at (3 + 0.5, 1 + 1) = (3.5, 2) and the second at (3 - 0.5, 1 + 0.5) = (2.5, 1.5).
  s.records[0]->target.position = {3, 1, 0};
  s.StartAiming();
  ASSERT_TRUE(flames[0]->activeSelf());
  ExpectNear(flames[0]->transform().position(), {3.5f, 2, 0});
  ASSERT_TRUE(flames[1]->activeSelf());
  ExpectNear(flames[1]->transform().position(), {2.5f, 1.5f, 0});
  EXPECT_FALSE(flames[2]->activeSelf());
  // Starts at full alpha, so the value can only fall when a sampled frame is really dimmer.
  float lowest = 1;
  auto* glow = flames[0]->Find("Glow")->GetComponent<engine::SpriteRenderer>();
  for (int i = 0; i < 30; ++i) {
    s.Tick();
    lowest = std::min(lowest, glow->color().a);
  }
  EXPECT_LT(lowest, 0.75f) << "the remembered flame flickers";
}

TEST(FirstCandleTest, ARetriedCandleFlickersFromOneToHalfEveryTryAndLeavesNoPausedTweens) {
  engine::SpriteRenderer* glow = nullptr;
  TargetSceneOptions o;
  o.stages = {StageSetup{[&](engine::SceneObject& t) {
                           TargetScene::AddCollider(t, {2, 2});
                           glow = Renderer(t, "LightGlow");
                           auto* candle = t.AddComponent<FirstCandle>();
                           candle->prefMemoryKey = "flame";
                           return candle;
                         },
                         {0.7f, 1.2f}}};
  TargetScene s(o);
  s.StartAiming();
  EXPECT_FALSE(glow->sceneObject()->activeSelf());
  std::vector<size_t> tweens;
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    ASSERT_TRUE(s.Shoot());
    ASSERT_TRUE(glow->sceneObject()->activeSelf());
    // The glow sits kGlowRise above the point that was hit, not above the candle's own position.
    ExpectNear(glow->transform().position(), {0.7f, 1.2f + FirstCandle::kGlowRise, 0});
    float lowest = 1, highest = 0, smallest = 1;
    // The window has to be long enough to contain both the brightest and the dimmest moment.
    // Samples are taken once per tick and can miss the exact extremes, hence the tolerances below.
    for (int i = 0; i < 70; ++i) {
      s.Tick();
      lowest = std::min(lowest, glow->color().a);
      highest = std::max(highest, glow->color().a);
      smallest = std::min(smallest, glow->transform().localScale().x);
    }
    EXPECT_NEAR(lowest, 0.5f, 0.06f);
    EXPECT_NEAR(highest, 1.0f, 0.06f);
    EXPECT_NEAR(smallest, 0.7f, 0.03f);
    // Counted at the same point of each try, after the hit and 70 ticks, so the numbers are
    // comparable. A tween left behind by a retry would make the later counts larger than the
    // first.
    tweens.push_back(engine::TweenEngine::Find()->activeCount());
    ASSERT_TRUE(s.WaitForResult());
    s.Click(s.nextRetryButton);
    ASSERT_TRUE(s.WaitForAiming());
    EXPECT_FALSE(glow->sceneObject()->activeSelf());
  }
  EXPECT_EQ(tweens[1], tweens[0]);
  EXPECT_EQ(tweens[2], tweens[0]);
}

TEST(MerryXmasTest, TheLightsStayOffUntilTheHitThenEachBlinksAfterItsOwnDelay) {
  std::vector<engine::SpriteRenderer*> lights;
  TargetSceneOptions o;
  o.stages = {StageSetup{[&](engine::SceneObject& t) {
    TargetScene::AddCollider(t, {2, 2});
    auto* tree = t.AddComponent<MerryXmas>();
    tree->blinkCurve = engine::AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}});
    for (int i = 0; i < 6; ++i) {
      lights.push_back(Renderer(t, "Light" + std::to_string(i)));
      tree->lights.emplace_back(lights.back());
    }
    return tree;
  }}};
  TargetScene s(o);
  s.StartAiming();
  // A full second without a shot, so lights that switched themselves on late would be noticed too.
  s.TickSeconds(1);
  for (auto* light : lights) EXPECT_FALSE(light->enabled());
  ASSERT_TRUE(s.Shoot());
  EXPECT_EQ(s.Plays("xmas"), 1);
  // -1 marks a light that has not dimmed yet; one that never does keeps it and fails the check for
  // f >= 0.
  std::vector<int> firstDim(lights.size(), -1);
  for (int frame = 0; frame < 40; ++frame) {
    for (size_t i = 0; i < lights.size(); ++i) {
      EXPECT_TRUE(lights[i]->enabled());
      // Records the first frame with alpha below 0.999, and later frames leave it alone. Lights
      // are read before the tick, so frame 0 is the state straight after the hit.
      if (firstDim[i] < 0 && lights[i]->color().a < 0.999f) firstDim[i] = frame;
    }
    s.Tick();
  }
  for (int f : firstDim) {
    EXPECT_GE(f, 0);
    // Turns the longest delay into frames at 60 a second, with two frames of slack: a delay of 0.5
    // s, for instance, would allow frame 32. The 40 frames watched must stay above this limit.
    EXPECT_LE(f, static_cast<int>(MerryXmas::kMaxBlinkDelay * 60) + 2);
  }
  // Asks for at least two different starting frames; lights that all blinked together would make
  // the largest and smallest equal.
  EXPECT_GT(*std::max_element(firstDim.begin(), firstDim.end()), *std::min_element(firstDim.begin(), firstDim.end()))
      << "each light on its own delay";
  ASSERT_TRUE(s.WaitForResult());
  s.Click(s.nextRetryButton);
  // The retry must undo both halves of the blink: the lights go off, and their alpha returns to 1
  // so that a half-dimmed value is not carried into the next try.
  for (auto* light : lights) {
    EXPECT_FALSE(light->enabled());
    EXPECT_FLOAT_EQ(light->color().a, 1);
  }
}

// ---- plates ----

// A static dish and three boxes dropped above it, the middle one tilted.
testing::TargetMaker MakePlate(std::vector<engine::Rigidbody2D*>& bodies, bool fly = false) {
  // Keeps a reference to `bodies`, so the vector must outlive the scene. The bodies are appended
  // bottom to top, which makes index 2 the top one.
  return [&bodies, fly](engine::SceneObject& t) -> TargetBehaviour* {
    engine::SceneObject* dish = t.CreateChild("Dish");
    dish->transform().SetLocalPosition({0, -1, 0});
    dish->AddComponent<engine::BoxCollider2D>()->SetSize({4, 0.3f});
    for (int i = 0; i < 3; ++i) {
      // The boxes start at heights 0.5, 1.4 and 2.3 and are 0.4 high, so there is a gap of about
      // 0.5 between neighbours and the stack has to fall to close up.
      engine::SceneObject* o = HitPart(t, "Ingredient" + std::to_string(i), {0.1f * i, 0.5f + 0.9f * i, 0}, {2, 0.4f});
      if (i == 1) o->transform().SetLocalEulerAngles({0, 0, 8});
      bodies.push_back(o->AddComponent<engine::Rigidbody2D>());
    }
    if (!fly) return t.AddComponent<Burger>();
    engine::SceneObject* spots = t.CreateChild("Spots");
    spots->transform().SetLocalPosition({0, 2, 0});
    engine::SceneObject* f = HitPart(*spots, "Fly", {0, 0, 0}, {0.3f, 0.3f});
    f->AddComponent<engine::SpriteRenderer>();
    auto* animation = f->AddComponent<Orvo::Animation::SpriteFrameAnimation>();
    animation->sprites = {Sprite("up"), Sprite("down")};
    // The animation starts by itself, so the fly test can tell a hit that stops it from one that
    // never had anything to stop.
    animation->playOnEnable = true;
    return t.AddComponent<CafeFly>();
  };
}

struct BodyPose {
  engine::Vector3 p;
  float angle;
};
std::vector<BodyPose> Poses(const std::vector<engine::Rigidbody2D*>& bodies) {
  std::vector<BodyPose> out;
  for (auto* b : bodies) out.push_back({b->transform().localPosition(), b->transform().localEulerAngles().z});
  return out;
}

TEST(StackedPlateTest, TheStackSettlesAndSleepsAt15SecondsAndEveryRetryStacksAlike) {
  std::vector<engine::Rigidbody2D*> bodies;
  TargetSceneOptions o;
  o.stages = {StageSetup{MakePlate(bodies), {0.5f, 1.5f}}};
  TargetScene s(o);
  s.Build();
  ASSERT_TRUE(s.WaitUntil([&] { return s.Target(1)->isActiveAndEnabled(); }));
  // The cast holds because MakePlate without `fly` adds a Burger. The dish has no Rigidbody2D and
  // is not among the three ingredients counted.
  auto* plate = static_cast<Burger*>(s.Target(1));
  EXPECT_EQ(plate->IngredientCount(), 3u);
  std::vector<BodyPose> settled;
  float resetAt = engine::Time::time();
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    EXPECT_TRUE(plate->IsSettling());
    EXPECT_FALSE(plate->ExposureAt(0.6f).has_value()) << "the bot waits for the stack";
    // Taken at the reset, as the starting height that the top box must have dropped from half a
    // second later.
    const std::vector<BodyPose> dropped = Poses(bodies);
    s.WaitUntil([&] { return engine::Time::time() - resetAt > 0.5f; });
    EXPECT_LT(Poses(bodies)[2].p.y, dropped[2].p.y - 0.1f) << "the stack falls into place";
    s.WaitUntil([&] { return engine::Time::time() - resetAt > StackedPlate::kBuildSeconds + 0.05f; });
    EXPECT_FALSE(plate->IsSettling());
    EXPECT_TRUE(plate->ExposureAt(0.6f).has_value());
    for (auto* b : bodies) EXPECT_TRUE(b->IsSleeping());
    const std::vector<BodyPose> now = Poses(bodies);
    // Two more seconds must not move the stack: it has to stay at rest, not merely be slow at the
    // moment it was measured.
    s.TickSeconds(2);
    const std::vector<BodyPose> later = Poses(bodies);
    for (size_t i = 0; i < now.size(); ++i) ExpectNear(later[i].p, now[i].p);
    if (attempt == 0) {
      settled = now;
      // Knock the stack about before the retry: the retry must not start from it.
      for (auto* b : bodies) {
        // Woken, spun and pushed while the stack is at rest, so the next try begins from a
        // disturbed pose and real speeds.
        b->WakeUp();
        b->SetAngularVelocity(400);
        b->SetVelocity({3, 2});
      }
      s.TickSeconds(0.3f);
    } else {
      for (size_t i = 0; i < now.size(); ++i) {
        ExpectNear(now[i].p, settled[i].p, 0.01f);
        // The remainder compares angles around the circle: 359.9 against 0.1 differ by 359.8,
        // which becomes -0.2 and passes, where a plain difference would fail.
        EXPECT_NEAR(std::remainder(now[i].angle - settled[i].angle, 360.0f), 0, 0.5f);
      }
    }
    // Resets the stage directly, without a shot or a click. The clock restarts with it, since the
    // waits at the top of the loop count from the reset.
    s.stage->PrepareThis();
    resetAt = engine::Time::time();
    for (auto* b : bodies) {
      // Position alone is not enough: spin or sideways speed left from the knock would make the
      // new stack settle differently.
      EXPECT_NEAR(b->angularVelocity(), 0, 1e-3f);
      EXPECT_NEAR(b->velocity().x, 0, 1e-3f);
    }
  }
}

TEST(CafeFlyTest, TheFlyHopsBetweenItsSpotsFacingItsWayAndAHitStopsIt) {
  std::vector<engine::Rigidbody2D*> bodies;
  TargetSceneOptions o;
  o.stages = {StageSetup{MakePlate(bodies, true)}};
  TargetScene s(o);
  s.Build();
  ASSERT_TRUE(s.WaitUntil([&] { return s.Target(1)->isActiveAndEnabled(); }));
  const float resetAt = engine::Time::time();
  auto* cafe = static_cast<CafeFly*>(s.Target(1));
  engine::Transform& fly = cafe->FlyObject()->transform();
  struct Spot {
    // The time in seconds since the reset, then the expected local x and the yaw in degrees: 0 on
    // the right-hand spots and 180 on the left-hand ones.
    float at, x, facing;
  };
  // 1.5 for 4 s, then -1.5 for 4, 2.3 for 4, -2.3 for 2, 1.5 for 2, and round again.
  for (const Spot& spot : {Spot{0.1f, 1.5f, 0}, Spot{3.8f, 1.5f, 0}, Spot{5, -1.5f, 180}, Spot{9, 2.3f, 0},
                           Spot{13, -2.3f, 180}, Spot{15, 1.5f, 0}, Spot{17, -1.5f, 180}}) {
    // The stays add up to 4 + 4 + 4 + 2 + 2 = 16 s. At 17 s the fly is expected at -1.5, so the
    // repeat goes on from the second spot and skips the opening 4 s at 1.5.
    s.WaitUntil([&] { return engine::Time::time() - resetAt >= spot.at; }, 2000);
    SCOPED_TRACE(spot.at);
    EXPECT_NEAR(fly.localPosition().x, spot.x, 1e-4f);
    // Reduces the yaw to two values: within one degree of 180 counts as 180 and anything else as
    // 0, so a reading of 360 also passes as 0.
    EXPECT_NEAR(std::fabs(fly.localEulerAngles().y - 180) < 1 ? 180 : 0, spot.facing, 1e-3f);
    const auto e = cafe->ExposureAt(0);
    ASSERT_TRUE(e.has_value());
    // The forecast point is in world space, so it is compared with position() and not with the
    // local x used above.
    EXPECT_NEAR(e->point.x, fly.position().x, 1e-3f);
  }
  auto* animation = cafe->FlyObject()->GetComponent<Orvo::Animation::SpriteFrameAnimation>();
  EXPECT_TRUE(animation->IsPlaying());
  // Calls the hit handler directly, so no bullet has to find the moving fly.
  cafe->OnPlayHit();
  EXPECT_FALSE(animation->IsPlaying());
  const float x = fly.localPosition().x;
  s.TickSeconds(10);
  // Exact equality, since a stopped fly must not be written to at all; the longest stay is 4 s, so
  // ten seconds would include a hop.
  EXPECT_EQ(fly.localPosition().x, x);
  EXPECT_FALSE(cafe->ExposureAt(0.6f).has_value());
}

// ---- faults ----

TEST(MemoryTargetsTest, MissingChildrenAndEmptyListsAreLoggedWithTheStageAndNothingBreaks) {
  struct Case {
    const char* name;
    testing::TargetMaker make;
    const char* log;
  };
  const std::vector<Case> cases = {
      {"no glow", [](engine::SceneObject& o) { return o.AddComponent<FirstCandle>(); }, "no child \"LightGlow\""},
      {"no own flame", [](engine::SceneObject& o) { return o.AddComponent<Candle>(); }, "no lightGlowSprite"},
      {"no chosen entry", [](engine::SceneObject& o) { return o.AddComponent<Hotdog>(); }, "no chosen entry"},
      {"no fly",
       [](engine::SceneObject& o) {
         // A rigid body is supplied so that the missing fly is the fault under test, not an empty
         // list of ingredients.
         o.CreateChild("Bun")->AddComponent<engine::Rigidbody2D>();
         return o.AddComponent<CafeFly>();
       },
       "no child named \"Fly\""},
      {"no ingredients", [](engine::SceneObject& o) { return o.AddComponent<Burger>(); }, "no rigid bodies"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TargetSceneOptions o;
    o.stages = {StageSetup{[&c](engine::SceneObject& t) {
      // Gives the target something to hit even when its own children are missing, so the rest of
      // the try can be played.
      TargetScene::AddCollider(t, {2, 2});
      return c.make(t);
    }}};
    TargetScene s(o);
    s.StartAiming();
    // After the message is found, the stage must still take a shot, give a result and be ready to
    // aim again: a badly set up target may log but must not block play.
    EXPECT_TRUE(LoggedWith(c.log, "stage 1"));
    ASSERT_TRUE(s.Shoot());
    ASSERT_TRUE(s.WaitForResult());
    s.Click(s.nextRetryButton);
    EXPECT_TRUE(s.WaitForAiming());
  }
}

}  // namespace
}  // namespace quorl
