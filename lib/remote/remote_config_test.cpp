/*
 * Tests the store and the activators together in a small world with a fake settings service. Each
 * test builds a Launch, optionally with a document kept from the launch before, and most then call
 * Load to create the store from scene JSON. Completing a fetch before or after Load decides
 * whether the values arrive through Bind or through the subscription. The activator tests add
 * switch objects to the same scene and check the active flags of their targets.
 */
#include "lib/remote/remote_config.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log/log.h"
#include "engine/scene/fields.h"
#include "engine/services/remote_settings_fake.h"
#include "engine/testing/world.h"
#include "lib/remote/remote_activator.h"
#include "lib/remote/remote_register.h"

namespace Orvo::Third {
namespace {

// One launch: a fake service with the previous launch's document, then the
// scene with the store and its arrays.
struct Launch {
  // Declaration order is initialization order: Options fills the registry and gives the world its
  // address, then the fake goes into that world's engine. The registry therefore has to come
  // first, and it also outlives the world.
  engine::ComponentRegistry registry;
  engine::testing::World world;
  engine::FakeRemoteSettings& remote;

  explicit Launch(const char* kept = "{}")
      : world(Options(registry)), remote(engine::FakeRemoteSettings::Install(world.engine())) {
    // Has to happen before the store binds, because Bind copies the kept values only once.
    remote.SetLastLaunch(kept);
  }
  static engine::testing::WorldOptions Options(engine::ComponentRegistry& registry) {
    RegisterRemoteComponents(registry);
    engine::testing::WorldOptions o;
    o.registry = &registry;
    return o;
  }
  // `extraObjects` is spliced in after the store's object, inside the same JSON array, so a
  // non-empty text must begin with a comma, as kSwitches does.
  RemoteConfig& Load(const std::string& extraObjects = "") {
    std::vector<std::string> errors;
    world.LoadScene(R"({"objects": [
      {"name": "RemoteConfig", "components": [{"type": "RemoteConfig",
        "boolConfigs": [{"key": "showBadge", "defaultValue": false}, {"key": "classicLobby", "defaultValue": false}],
        "intConfigs": [{"key": "lives", "defaultValue": 5}, {"key": "lives", "defaultValue": 9}],
        "floatConfigs": [{"key": "bulletSpeed", "defaultValue": 1.25}],
        "stringConfigs": [{"key": "theme", "defaultValue": "plain"}]}]})" +
                        extraObjects + "]}",
                    &errors);
    // Turns a mistake in the scene text into a failure here instead of a puzzling value later.
    for (const auto& e : errors) ADD_FAILURE() << e;
    world.Step();
    return *RemoteConfig::Instance();
  }
};

TEST(RemoteConfigTest, BeforeAnyFetch) {
  Launch launch;
  RemoteConfig& store = launch.Load();
  EXPECT_FALSE(store.IsUpdated());
  EXPECT_EQ(store.RemoteId(), "default");
  EXPECT_EQ(store.GetUpdatedIntValue("lives"), std::nullopt);
  EXPECT_EQ(store.GetDefaultIntValue("lives"), 5) << "the first duplicate answers";
  EXPECT_FALSE(store.HasLast("lives"));
  EXPECT_EQ(store.GetLastIntValue("lives"), std::nullopt) << "a first launch has no last values";
  EXPECT_EQ(store.GetDefaultStringValue("theme"), "plain");
  // An absent answer becomes 0 and fails the comparison, so the optional is never dereferenced
  // while empty.
  EXPECT_FLOAT_EQ(store.GetDefaultFloatValue("bulletSpeed").value_or(0), 1.25f);
}

TEST(RemoteConfigTest, AFetchGivesFetchedValuesAndZeroForKeysItLacks) {
  Launch launch;
  RemoteConfig& store = launch.Load();
  launch.remote.PostFetch(R"({"remoteId": "B", "showBadge": true, "theme": "Winter", "bulletSpeed": 2})");
  launch.world.Step();
  EXPECT_TRUE(store.IsUpdated());
  EXPECT_EQ(store.RemoteId(), "B");
  EXPECT_EQ(store.GetUpdatedIntValue("lives"), 0) << "not the default";
  EXPECT_EQ(store.GetUpdatedBoolValue("showBadge"), true);
  EXPECT_EQ(store.GetUpdatedStringValue("theme"), "Winter");
  EXPECT_FLOAT_EQ(store.GetUpdatedFloatValue("bulletSpeed").value_or(0), 2.0f) << "an integer reads as a float";
  EXPECT_EQ(store.GetDefaultIntValue("lives"), 5) << "defaults stay";

  // This document replaces the first as a whole: lives goes from 0 to 3, and showBadge, true until
  // now, would read false again.
  launch.remote.CompleteFetch(R"({"lives": 3})");
  EXPECT_EQ(store.GetUpdatedIntValue("lives"), 3) << "every later fetch is taken too";
  EXPECT_EQ(store.RemoteId(), "") << "a fetch without a remote id names none";
}

TEST(RemoteConfigTest, LastValuesAreThePreviousLaunchs) {
  Launch launch(R"({"lives": 7, "theme": "Winter"})");
  // This launch's fetch completes before the store exists and drops "lives".
  launch.remote.CompleteFetch(R"({"remoteId": "C", "showBadge": true})");
  RemoteConfig& store = launch.Load();
  EXPECT_TRUE(store.IsUpdated()) << "a fetch before the store's creation is not lost";
  EXPECT_EQ(store.RemoteId(), "C");
  // The two arrays part here: the copy made at binding holds the kept 7, while intConfigs was
  // overwritten by a fetch without the key and holds 0.
  EXPECT_EQ(store.GetLastIntValue("lives"), 7);
  EXPECT_EQ(store.GetLastStringValue("theme"), "Winter");
  EXPECT_FALSE(store.HasLast("showBadge")) << "a key new in this fetch is no last value";
  // The copied array does have a showBadge record, filled with its default false; the HasLast gate
  // is what makes the answer absent.
  EXPECT_EQ(store.GetLastBoolValue("showBadge"), std::nullopt);
  EXPECT_EQ(store.GetUpdatedIntValue("lives"), 0);
}

TEST(RemoteConfigTest, AForcedIdSurvivesFetches) {
  Launch launch;
  RemoteConfig& store = launch.Load();
  store.ForceRemoteId("pinned");
  launch.remote.CompleteFetch(R"({"remoteId": "other", "lives": 2})");
  EXPECT_EQ(store.RemoteId(), "pinned");
  // Shows that the handler did run, so the id above held because of the pin and not because the
  // fetch was missed.
  EXPECT_EQ(store.GetUpdatedIntValue("lives"), 2);
}

TEST(RemoteConfigTest, KeysOutsideTheArraysLogAndAnswerAbsent) {
  Launch launch;
  RemoteConfig& store = launch.Load();
  launch.remote.CompleteFetch(R"({"unknown": 4, "Lives": 4})");
  // Drops earlier lines so that the one found below comes from these lookups.
  engine::Log::ClearLines();
  // The document does hold this key with 4, but the search goes over the authored records alone.
  EXPECT_EQ(store.GetUpdatedIntValue("unknown"), std::nullopt);
  EXPECT_EQ(store.GetUpdatedIntValue("Lives"), std::nullopt) << "keys compare exactly";
  EXPECT_EQ(store.GetDefaultBoolValue("lives"), std::nullopt) << "each type has its own array";
  EXPECT_TRUE(engine::Log::Contains("[ ORVO E ][ Remote ] : There is no key \"unknown\""));
}

TEST(RemoteConfigTest, AWronglyTypedValueReadsAsAbsentForItsType) {
  Launch launch(R"({"lives": "7"})");
  // Cleared before Load and not after it, since the kept value is read as an int while the store
  // binds.
  engine::Log::ClearLines();
  RemoteConfig& store = launch.Load();
  EXPECT_TRUE(store.HasLast("lives"));
  EXPECT_EQ(store.GetLastIntValue("lives"), 5) << "the default stands in for a value of another type";
  EXPECT_TRUE(engine::Log::Contains("\"lives\" is a string, not an int"));
  // A fraction is not cut down to 2 for an int key; it counts as absent, and for a fetch that
  // means 0, not the default 5.
  launch.remote.CompleteFetch(R"({"lives": 2.5})");
  EXPECT_EQ(store.GetUpdatedIntValue("lives"), 0);
}

TEST(RemoteConfigTest, TheStoreReachedBeforeItsOnCreateIsBound) {
  Launch launch(R"({"lives": 7})");
  launch.remote.CompleteFetch(R"({"lives": 1})");
  engine::Scene* scene = launch.world.scene();
  scene->BeginBuild();
  auto* store = scene->CreateObject("RemoteConfig")->AddComponent<RemoteConfig>();
  // The fields are key, value and default, so 5 is the default. The array must be filled before
  // the first getter, which binds and copies it.
  store->intConfigs = {{"lives", 0, 5}};
  // Another component's onCreate, earlier in scene order, asks first.
  EXPECT_EQ(RemoteConfig::Instance(), store);
  // This one call binds the store, which both copies the kept 7 and takes the fetched 1.
  EXPECT_EQ(store->GetUpdatedIntValue("lives"), 1);
  EXPECT_EQ(store->GetLastIntValue("lives"), 7);
  scene->EndBuild();
  launch.world.Step();
  EXPECT_EQ(store->GetUpdatedIntValue("lives"), 1) << "onCreate binds nothing twice";
}

// ---- activators ----

constexpr const char* kSwitches = R"(,
  {"name": "Switches", "components": [
    {"type": "BoolRemoteActivator", "target": ["@/Badge", null], "key": "showBadge"},
    {"type": "StringRemoteActivator", "target": ["@/WinterLobby"], "key": "theme", "match": "Winter"},
    {"type": "BoolRemoteDeactivator", "target": ["@/PlainLobby"], "key": "classicLobby"},
    {"type": "BoolRemoteActivator", "target": ["@/Stray"], "key": "noSuchKey"}]},
  {"name": "Badge", "active": false},
  {"name": "WinterLobby", "active": false},
  {"name": "PlainLobby"},
  {"name": "Stray", "active": false})";

// Reads the object's own flag, and the name must exist in the loaded scene because the result is
// used directly.
bool Active(const char* name) { return engine::Scene::FindIncludingInactive(name)->activeSelf(); }

TEST(RemoteActivatorTest, TargetsKeepTheirAuthoredStateUntilAFetchThenFollowItWithinASecondAndAHalf) {
  Launch launch;
  launch.Load(kSwitches);
  // Spans two recheck intervals of 1.5 s, so the routine has had time to look again and still
  // leave the targets alone.
  launch.world.StepSeconds(3.0f);
  EXPECT_FALSE(Active("Badge"));
  EXPECT_FALSE(Active("WinterLobby"));
  EXPECT_TRUE(Active("PlainLobby"));

  launch.remote.PostFetch(R"({"showBadge": true, "theme": "Winter", "classicLobby": true})");
  // One full recheck interval, enough for a look whatever part of the current wait had already
  // passed.
  launch.world.StepSeconds(1.5f);
  EXPECT_TRUE(Active("Badge"));
  EXPECT_TRUE(Active("WinterLobby"));
  EXPECT_FALSE(Active("PlainLobby")) << "a deactivator with true hides";
  EXPECT_FALSE(Active("Stray")) << "a key outside the arrays leaves the targets as authored";
}

TEST(RemoteActivatorTest, AFetchBeforeTheSceneAppliesAtCreation) {
  struct Case {
    const char* name;
    const char* fetched;
    bool badge, winter, plain;
  };
  // In the second row "winter" differs from the match "Winter", which gives false, and the
  // deactivator turns its false into active. The empty document ends the same way, through false
  // and an empty string.
  const Case cases[] = {
      {"all on", R"({"showBadge": true, "theme": "Winter", "classicLobby": true})", true, true, false},
      {"a string differing in case", R"({"showBadge": false, "theme": "winter", "classicLobby": false})", false, false,
       true},
      {"keys the fetch lacks read false and empty", "{}", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each row, so no flag or fetched value carries over.
    Launch launch;
    launch.remote.CompleteFetch(c.fetched);
    engine::Log::ClearLines();
    // No seconds are stepped afterwards, so the states checked below cannot depend on a 1.5 s
    // wait.
    launch.Load(kSwitches);
    EXPECT_EQ(Active("Badge"), c.badge);
    EXPECT_EQ(Active("WinterLobby"), c.winter);
    EXPECT_EQ(Active("PlainLobby"), c.plain);
    EXPECT_FALSE(Active("Stray"));
    // Proves that the activator for Stray did ask the store; its inactive flag alone would look
    // the same if it had never run.
    EXPECT_TRUE(engine::Log::Contains("There is no key \"noSuchKey\""));
  }
}

TEST(RemoteActivatorTest, ALaterFetchReachesTargetsAtTheNextEnabling) {
  Launch launch;
  launch.remote.CompleteFetch(R"({"showBadge": true})");
  launch.Load(kSwitches);
  EXPECT_TRUE(Active("Badge"));
  launch.remote.CompleteFetch(R"({"showBadge": false})");
  // Longer than one recheck interval; the routine ended after applying once, so nothing picks up
  // the new false.
  launch.world.StepSeconds(2.0f);
  EXPECT_TRUE(Active("Badge")) << "no re-check while enabled";
  engine::SceneObject* switches = engine::Scene::FindIncludingInactive("Switches");
  switches->SetActive(false);
  // Enabling starts a new routine, which finds the store already updated and applies without
  // waiting, so a single step is enough.
  switches->SetActive(true);
  launch.world.Step();
  EXPECT_FALSE(Active("Badge"));
}

}  // namespace
}  // namespace Orvo::Third
