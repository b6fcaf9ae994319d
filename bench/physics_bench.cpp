// The bullet's hit query among a stage-sized crowd of colliders.
// Goal: one circle cast among 500 colliders in at most 5 us.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace {

constexpr int kColliders = 500;
constexpr int kHitMask = 1 << 8;

// 500 colliders on a 25 x 20 grid over about 20 x 16 world units: boxes,
// circles and small concave polygons, a third of them on the hit layer,
// some turned and scaled.
struct Crowd {
  engine::Engine engine;
  engine::Scene* scene = nullptr;
  std::vector<engine::SceneObject*> objects;

  Crowd() {
    engine::InstallPhysics(engine);
    scene = engine.CreateScene("bench");
    for (int i = 0; i < kColliders; ++i) {
      engine::SceneObject* o = scene->CreateObject("C" + std::to_string(i));
      o->SetLayer(i % 3 == 0 ? 8 : 0);
      o->transform().SetPosition(
          {-10.0f + 0.8f * static_cast<float>(i % 25), -8.0f + 0.8f * static_cast<float>(i / 25)});
      o->transform().SetLocalEulerAngles({0, 0, static_cast<float>((i * 37) % 360)});
      const float s = 0.5f + 0.1f * static_cast<float>(i % 5);
      o->transform().SetLocalScale({s, s, 1});
      switch (i % 3) {
        case 0:
          o->AddComponent<engine::BoxCollider2D>()->SetSize({0.6f, 0.4f});
          break;
        case 1:
          o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
          break;
        default:
          o->AddComponent<engine::PolygonCollider2D>()->SetPoints(
              {{0, 0}, {0.6f, 0}, {0.6f, 0.3f}, {0.3f, 0.3f}, {0.3f, 0.6f}, {0, 0.6f}});
          break;
      }
      objects.push_back(o);
    }
    engine.Tick(1 / 60.0f);
  }
};

engine::Vector2 AimAt(int64_t k) {
  // A deterministic walk over the field, landing on and between colliders.
  const float x = -10.0f + static_cast<float>((k * 7919) % 2000) / 100.0f;
  const float y = -8.0f + static_cast<float>((k * 104729) % 1600) / 100.0f;
  return {x, y};
}

void BM_CircleCast500(benchmark::State& state) {
  Crowd crowd;
  engine::RaycastHit2D hits[10];
  int64_t k = 0;
  int64_t found = 0;
  for (auto _ : state) {
    const int n = engine::Physics2D::CircleCast(AimAt(k++), 0.01f * 2.2f, {0, 0}, 0.05f, hits, kHitMask);
    found += n;
    benchmark::DoNotOptimize(hits[0]);
  }
  state.counters["hit_rate"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CircleCast500);

// The same with one collider moved before every cast (a tweened target), so
// the lazy sync rebuilds one collider each time.
void BM_CircleCast500OneMoving(benchmark::State& state) {
  Crowd crowd;
  engine::RaycastHit2D hits[10];
  engine::SceneObject* mover = crowd.objects[0];
  int64_t k = 0;
  for (auto _ : state) {
    mover->transform().SetPosition(AimAt(k));
    benchmark::DoNotOptimize(engine::Physics2D::CircleCast(AimAt(k), 0.022f, {0, 0}, 0.05f, hits, kHitMask));
    ++k;
  }
}
BENCHMARK(BM_CircleCast500OneMoving);

// One fixed step with 100 bodies bursting out of a bowl onto the crowd.
void BM_Step100Bodies(benchmark::State& state) {
  Crowd crowd;
  for (int i = 0; i < 100; ++i) {
    engine::SceneObject* o = crowd.scene->CreateObject("Corn" + std::to_string(i));
    o->transform().SetPosition({-5.0f + 0.1f * static_cast<float>(i), 9.0f});
    o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.05f);
    o->AddComponent<engine::Rigidbody2D>()->SetVelocity({static_cast<float>(i % 9) - 4.0f, 9});
  }
  for (auto _ : state) crowd.engine.Tick(0.02f);
}
BENCHMARK(BM_Step100Bodies);

}  // namespace

BENCHMARK_MAIN();
