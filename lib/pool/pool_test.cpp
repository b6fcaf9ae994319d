/*
 * Runs pools, containers and particle players in a small engine world built from JSON strings.
 * PoolWorld registers the components, adds the templates and loads a scene, stepping it so the
 * pools are filled before a test takes from them. The pool tests cover taking, growing, container
 * lookup, failed registration and background loading. The ParticlePlayer tests step game time to
 * just before and just after a hide is due.
 */
#include "lib/pool/pool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/assets/assets.h"
#include "engine/assets/async_scene_load.h"
#include "engine/log/log.h"
#include "engine/render/particle_system.h"
#include "engine/render/register.h"
#include "engine/scene/scene.h"
#include "engine/testing/expect_scene.h"
#include "engine/testing/world.h"
#include "lib/pool/object_pool.h"
#include "lib/pool/particle_player.h"
#include "lib/pool/pool_register.h"

namespace Orvo::Pool {
namespace {

using Orvo::Particle::ParticlePlayer;

// A world whose assets hold two templates: a plain hole and a dust puff that
// emits 0.2 s and whose particles live 0.5 s.
struct PoolWorld {
  PoolWorld() {
    // Tests search the log for expected lines, so lines left by an earlier test must go first.
    engine::Log::ClearLines();
    engine::RegisterRenderComponents(registry);
    RegisterPoolComponents(registry);
    // The world gets a pointer to this registry, which is why both registration calls come before
    // it is built.
    options.registry = &registry;
    world = std::make_unique<engine::testing::World>(options);
    engine::Assets* assets = world->engine().Get<engine::Assets>();
    assets->AddSource("templates/fx/hole.json", R"({"name": "Hole", "components": [{"type": "SpriteRenderer"}]})");
    assets->AddSource("templates/fx/dust.json", R"({"name": "Dust", "components": [
        {"type": "ParticleSystem", "main": {"startLifetime": 0.5, "duration": 5}, "emission": {"rateOverTime": 60}},
        {"type": "ParticlePlayer"}]})");
  }
  // A scene of `objects` (scene-file JSON).
  engine::Scene* Load(const std::string& objects) {
    engine::Scene* s = engine::testing::LoadSceneExpectingNoErrors(*world, R"({"objects": )" + objects + "}");
    // A pool fills at onStart, after the load itself; once this step is done the instances exist.
    world->Step();
    return s;
  }
  // The object's name doubles as the pool's key, because Pool registers under it.
  static std::string PoolObject(const std::string& name, const std::string& tpl, int count) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "ObjectPool", "objectTemplate": ")" + tpl +
           R"(", "count": )" + std::to_string(count) + R"(}, {"type": "Pool"}]})";
  }
  // A scene of the "***PoolContainer" with `children` (comma-separated JSON
  // objects); returns its container.
  PoolContainer* LoadContainer(const std::string& children) {
    engine::Scene* s = Load(
        R"([{"name": "***PoolContainer", "components": [{"type": "PoolContainer"}], "children": [)" + children + "]}]");
    // Null when the object or its component is missing, so a test that cannot rely on the scene
    // checks it before use.
    return Container(s, "***PoolContainer");
  }
  static PoolContainer* Container(engine::Scene* s, std::string_view name) {
    engine::SceneObject* o = s->FindObjectIncludingInactive(name);
    return o ? o->GetComponent<PoolContainer>() : nullptr;
  }

  // Declared before the world, so it is destroyed after it: members go in reverse order, and the
  // world's options point here.
  engine::ComponentRegistry registry;
  engine::testing::WorldOptions options;
  std::unique_ptr<engine::testing::World> world;
};

TEST(PoolTest, GetObjectPlacesTheNextFreeInstanceAtTheOriginAPositionOrARotation) {
  PoolWorld w;
  PoolContainer* c = w.LoadContainer(PoolWorld::PoolObject("BulletHole", "fx/hole", 3));
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->GetPool("BulletHole"), nullptr);
  // All three instances were made by the load's step, before anything was taken, and they start
  // inactive.
  EXPECT_EQ(c->GetPool("BulletHole")->Size(), 3);
  EXPECT_EQ(c->GetPool("BulletHole")->ActiveCount(), 0);

  struct Case {
    const char* what;
    engine::Vector3 position;
    float turn;  // degrees about z; 0 takes the two-argument form
  } cases[] = {{"origin", {0, 0, 0}, 0}, {"position", {1.5f, -2, 3}, 0}, {"rotation", {-4, 2, 0}, 30}};
  // Nothing is put back between the cases, so each take gets a different instance and the three
  // cases use up the pool of three without growing it.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    engine::SceneObject* o = nullptr;
    if (std::string(k.what) == "origin") {
      o = c->GetObject("BulletHole");
    } else if (k.turn == 0) {
      o = c->GetObject("BulletHole", k.position);
    } else {
      o = c->GetObject("BulletHole", k.position, engine::Quaternion::Euler(0, 0, k.turn));
    }
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(o->name(), "Hole");
    const engine::Vector3 p = o->transform().position();
    EXPECT_NEAR(p.x, k.position.x, 1e-5f);
    EXPECT_NEAR(p.y, k.position.y, 1e-5f);
    EXPECT_NEAR(p.z, k.position.z, 1e-5f);
    // The first two cases have a turn of 0, which also checks that the shorter overloads pass the
    // identity rotation.
    EXPECT_NEAR(o->transform().eulerAngles().z, k.turn, 1e-3f);
  }
  EXPECT_EQ(c->GetPool("BulletHole")->ActiveCount(), 3);
}

TEST(PoolTest, ADeactivatedInstanceIsFreeAgainAndAFullPoolGrowsWithOneLine) {
  PoolWorld w;
  PoolContainer* c = w.LoadContainer(PoolWorld::PoolObject("BulletHole", "fx/hole", 2));
  engine::SceneObject* a = c->GetObject("BulletHole");
  engine::SceneObject* b = c->GetObject("BulletHole");
  ASSERT_NE(a, b);
  a->SetActive(false);
  // The two takes moved the cursor from 0 to 1 and back to 0. With b still active, the search from
  // slot 0 finds a at once, so nothing grows.
  EXPECT_EQ(c->GetObject("BulletHole"), a);
  EXPECT_FALSE(engine::Log::Contains("grows"));

  // Both instances are in use now, so this take has to build a third.
  engine::SceneObject* grown = c->GetObject("BulletHole");
  ASSERT_NE(grown, nullptr);
  EXPECT_NE(grown, a);
  EXPECT_NE(grown, b);
  EXPECT_EQ(c->GetPool("BulletHole")->Size(), 3);
  // Grow formats Size() after the new instance is stored, so growing from two reads "grows to 3".
  // Matching the pool's name as well keeps lines from other sources out of the count.
  int lines = 0;
  for (const auto& line : engine::Log::Lines())
    if (line.find("[ Pool ]") != std::string::npos && line.find("\"BulletHole\"") != std::string::npos &&
        line.find("grows to 3") != std::string::npos)
      ++lines;
  EXPECT_EQ(lines, 1);
}

TEST(PoolTest, APoolRegistersWithItsParentsContainerBeforeTheNamedOne) {
  PoolWorld w;
  // UIHoles sits directly under UI, which has a container of its own. Dust sits under Loose, which
  // has none, so its lookup falls back to the named container.
  engine::Scene* s = w.Load(R"([
      {"name": "***PoolContainer", "components": [{"type": "PoolContainer"}]},
      {"name": "UI", "components": [{"type": "PoolContainer"}],
       "children": [)" + PoolWorld::PoolObject("UIHoles", "fx/hole", 1) +
                            R"(]},
      {"name": "Loose", "children": [)" +
                            PoolWorld::PoolObject("Dust", "fx/dust", 1) + "]}]");
  PoolContainer* named = PoolWorld::Container(s, "***PoolContainer");
  PoolContainer* parent = PoolWorld::Container(s, "UI");
  EXPECT_NE(parent->GetPool("UIHoles"), nullptr);
  EXPECT_EQ(named->GetPool("UIHoles"), nullptr);
  EXPECT_NE(named->GetPool("Dust"), nullptr);
  // The flag is set in the container's onStart, which the step inside Load has already run.
  EXPECT_TRUE(named->IsAfterCreate());
}

TEST(PoolTest, AnUnknownNameLogsTheKeyAndHandsOutNothing) {
  PoolWorld w;
  // An empty child list gives a container with no pools, so every name is unknown to it.
  EXPECT_EQ(w.LoadContainer("")->GetObject("Dust", {1, 2, 3}), nullptr);
  EXPECT_TRUE(engine::Log::Contains("[ ORVO E ][ Pool ] : Dust key is not exsit in the pools"));
}

// Faults mended: a pool without its object pool, or without any container,
// registers nothing and breaks nothing; a taken name keeps the first pool.
TEST(PoolTest, BrokenRegistrationsLogAndRegisterNothing) {
  {
    SCOPED_TRACE("no ObjectPool beside the Pool");
    PoolWorld w;
    // Pool::onCreate returns at the missing ObjectPool, before it looks for a container, so the
    // count stays 0 although a container is there.
    PoolContainer* c = w.LoadContainer(R"({"name": "Bare", "components": [{"type": "Pool"}]})");
    EXPECT_EQ(c->PoolCount(), 0u);
    EXPECT_TRUE(engine::Log::Contains("\"Bare\" has no ObjectPool"));
  }
  {
    SCOPED_TRACE("no container on the parent and no ***PoolContainer");
    PoolWorld w;
    // The parent carries no components and the scene has no object with the container's name, so
    // both steps of the lookup fail.
    w.Load(R"([{"name": "Parent", "children": [)" + PoolWorld::PoolObject("Dust", "fx/dust", 1) + "]}]");
    EXPECT_TRUE(engine::Log::Contains("\"Dust\" finds no PoolContainer"));
  }
  {
    SCOPED_TRACE("a second pool under a taken name");
    PoolWorld w;
    // The two pools share a name but differ in template. Only fx/dust has a ParticlePlayer, so
    // finding that component on the taken object shows the first pool was kept.
    PoolContainer* c = w.LoadContainer(PoolWorld::PoolObject("Dust", "fx/dust", 1) + "," +
                                       PoolWorld::PoolObject("Dust", "fx/hole", 1));
    EXPECT_TRUE(engine::Log::Contains("\"Dust\" is already a pool here"));
    engine::SceneObject* o = c->GetObject("Dust");
    ASSERT_NE(o, nullptr);
    EXPECT_NE(o->GetComponent<ParticlePlayer>(), nullptr);
  }
}

TEST(PoolTest, APoolWithATemplateThatCannotBeBuiltHandsOutNothing) {
  PoolWorld w;
  // No source is added for fx/none. The fill during the load's step fails and marks the pool
  // broken, so the take below gets null from both NextFree and Grow.
  PoolContainer* c = w.LoadContainer(PoolWorld::PoolObject("Dust", "fx/none", 2));
  EXPECT_EQ(c->GetObject("Dust"), nullptr);
  EXPECT_TRUE(engine::Log::Contains("[ Pool ]"));
}

TEST(PoolTest, ASceneBuiltInTheBackgroundFillsItsPoolsBeforeItRuns) {
  PoolWorld w;
  engine::Assets* assets = w.world->engine().Get<engine::Assets>();
  // Pools are filled from templates the world already holds; the scene is added as a source here
  // because the background load asks for it by path.
  assets->AddSource("scenes/pooled.scene.json",
                    R"({"objects": [{"name": "***PoolContainer", "components": [{"type": "PoolContainer"}],
                        "children": [)" +
                        PoolWorld::PoolObject("Holes", "fx/hole", 3) + "," +
                        PoolWorld::PoolObject("Dust", "fx/dust", 2) + "]}]}");
  auto load = engine::AsyncSceneLoad::Start(w.world->engine(), w.registry, "scenes/pooled.scene.json");
  // Waits for Built, the state in which the scene is complete but held; activation is allowed only
  // further down, so the pools are seen filled before it.
  ASSERT_TRUE(w.world->StepUntil([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the worker reads on its own thread
    return load->state() == engine::AsyncSceneLoad::State::Built;
  }));
  EXPECT_EQ(assets->cachedDocumentCount(), 0u) << "the templates go once the pools are filled";

  load->SetAllowSceneActivation(true);
  w.world->Step(2);
  ASSERT_EQ(load->state(), engine::AsyncSceneLoad::State::Active);
  PoolContainer* c = PoolWorld::Container(load->scene(), "***PoolContainer");
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->GetPool("Holes"), nullptr);
  // The sizes equal the authored counts, so onStart, which calls Fill again once the scene runs,
  // added nothing.
  EXPECT_EQ(c->GetPool("Holes")->Size(), 3);
  EXPECT_EQ(c->GetPool("Dust")->Size(), 2);
  EXPECT_EQ(c->GetPool("Dust")->ActiveCount(), 0);
  EXPECT_EQ(assets->cachedDocumentCount(), 0u) << "no template read again once the scene runs";
  // This take and the next use the two prepared instances of Dust, so neither has to build one.
  ASSERT_NE(c->GetObject("Dust"), nullptr);
  EXPECT_NE(c->GetObject("Dust")->GetComponent<ParticlePlayer>(), nullptr)
      << "a prepared instance comes to life at its first take";
}

// The graceful stop: emission ends at once, the effect stays visible while
// its particles live, and a start inside that time keeps it.
TEST(ParticlePlayerTest, StopHidesTheEffectOnlyAfterTheParticlesLifetime) {
  PoolWorld w;
  // The taken instance has just been activated for the first time, so its onCreate has run and
  // saved the authored rate of 60. The template sets no stopAfter, so only the calls in this test
  // stop the effect.
  engine::SceneObject* dust = w.LoadContainer(PoolWorld::PoolObject("Dust", "fx/dust", 1))->GetObject("Dust");
  ASSERT_NE(dust, nullptr);
  auto* player = dust->GetComponent<ParticlePlayer>();
  auto* system = dust->GetComponent<engine::ParticleSystem>();
  EXPECT_FLOAT_EQ(player->SavedRateOverTime(), 60);
  w.world->StepSeconds(0.3f);
  EXPECT_GT(system->particleCount(), 0);

  player->StopSimulation();
  EXPECT_FLOAT_EQ(system->emission.rateOverTime, 0);
  // The hide is due 0.5 s after the stop, the particles' lifetime. At 0.45 s the object is still
  // active; the next step reaches 0.55 s and it is not.
  w.world->StepSeconds(0.45f);
  EXPECT_TRUE(dust->activeSelf());
  w.world->StepSeconds(0.1f);
  EXPECT_FALSE(dust->activeSelf());

  // Stopped and restarted within the lifetime: still there, emitting again.
  dust->SetActive(true);
  w.world->StepSeconds(0.2f);
  player->StopSimulation();
  w.world->StepSeconds(0.3f);
  // Comes 0.3 s after the stop, so it cancels a hide that was still 0.2 s away.
  player->StartSimulation();
  EXPECT_FLOAT_EQ(system->emission.rateOverTime, 60);
  // Now 0.8 s after the stop, well past the cancelled hide; an uncancelled one would have fired by
  // now.
  w.world->StepSeconds(0.5f);
  EXPECT_TRUE(dust->activeSelf());
  EXPECT_TRUE(system->isEmitting());
  EXPECT_GT(system->particleCount(), 0);
}

TEST(ParticlePlayerTest, APuffWithStopAfterReturnsItselfToItsPool) {
  PoolWorld w;
  // The puff stops emitting at 0.1 s and hides 0.4 s later, at 0.5 s. The checks below fall at
  // 0.1, 0.45 and 0.55 s after the take.
  w.world->engine().Get<engine::Assets>()->AddSource("templates/fx/puff.json", R"({"name": "Puff", "components": [
        {"type": "ParticleSystem", "main": {"startLifetime": 0.4}, "emission": {"rateOverTime": 100}},
        {"type": "ParticlePlayer", "stopAfter": 0.1}]})");
  PoolContainer* c = w.LoadContainer(PoolWorld::PoolObject("Dust", "fx/puff", 1));
  // The first round leaves the emission rate at 0. Particles in the second show that enabling the
  // object again restored the saved rate.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    engine::SceneObject* puff = c->GetObject("Dust", {1, 1, -5});
    ASSERT_NE(puff, nullptr);
    auto* system = puff->GetComponent<engine::ParticleSystem>();
    w.world->StepSeconds(0.1f);
    EXPECT_GT(system->particleCount(), 0);
    w.world->StepSeconds(0.35f);
    EXPECT_TRUE(puff->activeSelf());
    EXPECT_EQ(system->emission.rateOverTime, 0);
    w.world->StepSeconds(0.1f);
    EXPECT_FALSE(puff->activeSelf());
  }
  // Still one instance: the second round reused the puff that had deactivated itself, and the pool
  // did not grow.
  EXPECT_EQ(c->GetPool("Dust")->Size(), 1);
}

}  // namespace
}  // namespace Orvo::Pool
