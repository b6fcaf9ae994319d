/*
 * Checks how Singleton and SingletonDesignAsset resolve, cache and forget their instance. Each
 * test builds its own engine, because the cache hangs on the current engine and a shared one would
 * carry results over. Service counts its onCreate calls, which shows whether an instance went
 * through its lifecycle once.
 */
#include "lib/persistence/singleton.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/scene/scene.h"

namespace Orvo::Pattern {
namespace {

class Service : public Singleton<Service> {
 public:
  int created = 0;
  void onCreate() override { ++created; }
};

TEST(SingletonTest, CreatesAnObjectNamedAfterTheFullTypeName) {
  engine::Engine e;
  e.CreateScene("t");
  Service* s = Service::Instance();
  ASSERT_NE(s, nullptr);
  // Only "::" is replaced, so the space and parentheses of the unnamed namespace stay in the
  // object name.
  EXPECT_EQ(s->sceneObject()->name(), "Orvo.Pattern.(anonymous namespace).Service");
  EXPECT_EQ(s->created, 1) << "an ordinary component: created at once";
  EXPECT_EQ(Service::Instance(), s);
}

TEST(SingletonTest, FindsTheSceneInstanceAndLogsDuplicatesOnce) {
  engine::Engine e;
  engine::Scene* scene = e.CreateScene("t");
  scene->BeginBuild();
  Service* first = scene->CreateObject("A")->AddComponent<Service>();
  scene->CreateObject("B")->AddComponent<Service>();
  scene->EndBuild();
  // Drops earlier lines, so the count below covers just the two Instance() calls. The first finds
  // two services and logs; the second returns from the cache before the search.
  engine::Log::ClearLines();
  EXPECT_EQ(Service::Instance(), first);
  EXPECT_EQ(Service::Instance(), first);
  int errors = 0;
  for (const auto& l : engine::Log::Lines())
    if (l == "There is more than one Service in the scene.") ++errors;
  EXPECT_EQ(errors, 1) << "only while resolving";
}

TEST(SingletonTest, ReResolvesAfterItsSceneIsUnloaded) {
  engine::Engine e;
  engine::Scene* first = e.CreateScene("first");
  // Only "first" exists here, so the host object is made in it and goes with it when it is
  // unloaded.
  Service* old = Service::Instance();
  ASSERT_NE(old, nullptr);
  engine::Scene* second = e.CreateScene("second");
  e.UnloadScene(first);
  e.Tick(1 / 60.f);
  Service* fresh = Service::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->scene(), second);
}

TEST(SingletonTest, EachEngineStartsWithoutAnInstance) {
  Service* a = nullptr;
  {
    engine::Engine e;
    e.CreateScene("t");
    a = Service::Instance();
  }
  engine::Engine e2;
  e2.CreateScene("t");
  Service* b = Service::Instance();
  ASSERT_NE(b, nullptr);
  // The count is checked rather than the address, since a new object may land where the old one
  // was.
  EXPECT_EQ(b->created, 1);
  (void)a;
}

}  // namespace
}  // namespace Orvo::Pattern

namespace Orvo::Pattern {
namespace {

class Settings : public SingletonDesignAsset<Settings> {
 public:
  int level = 0;
  static void Describe(engine::Fields<Settings>& f) { f("level", &Settings::level); }
};

TEST(SingletonDesignAssetTest, TheFirstLoadedRecordOrNone) {
  engine::ComponentRegistry registry;
  registry.RegisterDesign<Settings>("Settings");
  {
    engine::Engine e;
    // A null result is not remembered as an answer: the slot stays empty and the next call looks
    // again.
    EXPECT_EQ(Settings::Instance(), nullptr) << "no assets: none, nothing created";
  }
  engine::Engine e;
  engine::Assets& assets = engine::Assets::Install(e, "", registry);
  // Instance() takes the front of the records, so level 3 is expected and level 4 is passed over.
  assets.AddSource("design/settings.json", R"({"type": "Settings", "records": [{"level": 3}, {"level": 4}]})");
  Settings* s = Settings::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->level, 3);
  EXPECT_EQ(Settings::Instance(), s);
}

}  // namespace
}  // namespace Orvo::Pattern
