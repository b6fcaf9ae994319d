// The equipped rifle read from "currentRifle", with the fallback to the
// default rifle for a stored id that has no record.
#include "game/rifles/rifle_saver.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"

namespace quorl {
namespace {

// Counts lines, not occurrences: a line that holds the fragment twice adds one.
int CountLogLines(const std::string& fragment) {
  int n = 0;
  for (const auto& line : engine::Log::Lines())
    if (line.find(fragment) != std::string::npos) ++n;
  return n;
}

// Sets up a saver on a design of three rifles, ids 1 to 3. That makes 4 the first id past the end,
// which the tests use as a known rifle without a record.
class RifleSaverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::ClearLines();
    engine::InstallPrefs(engine);
    for (int id = 1; id <= 3; ++id) {
      auto rifle = std::make_unique<Rifle>();
      rifle->id = static_cast<RifleID>(id);
      rifle->capacity = 10 + id;
      // The design holds plain pointers; records owns the rifles, so it must keep them for as long
      // as the design is in use.
      design.rifles.push_back(rifle.get());
      records.push_back(std::move(rifle));
    }
    engine::Scene* scene = engine.CreateScene("rifles");
    scene->BeginBuild();
    saver = scene->CreateObject("RifleController")->AddComponent<RifleSaver>();
    // Assigned between BeginBuild() and EndBuild(), so the saver has its design when the build
    // ends.
    saver->rifleDesign = &design;
    scene->EndBuild();
  }

  engine::Engine engine;
  RifleDesign design;
  std::vector<std::unique_ptr<Rifle>> records;
  RifleSaver* saver = nullptr;
};

TEST_F(RifleSaverTest, ReadsTheStoredRifleAndFallsBackToTheDefaultWithoutARecord) {
  struct Case {
    // Empty means the key is absent, which must read like a fresh install and log nothing, unlike
    // a stored 0.
    std::optional<int> stored;
    RifleID expected;
    bool logged;
  };
  const std::vector<Case> cases = {
      {std::nullopt, RifleID::defaultRifle, false},  // fresh install
      {1, RifleID::defaultRifle, false},
      {3, RifleID::vintage1, false},
      {4, RifleID::defaultRifle, true},  // a real rifle id, but this design has no record of it
      {0, RifleID::defaultRifle, true},
      {-7, RifleID::defaultRifle, true},
  };
  // All rows share one saver, which remembers the last bad value it logged. The bad rows therefore
  // use different values (4, 0, -7); the same value twice in a row would log nothing the second
  // time and fail the check.
  for (const Case& c : cases) {
    engine::Log::ClearLines();
    // Removes the value of the previous row, so that the row without a stored value really finds
    // no key.
    engine::Prefs::DeleteAll();
    if (c.stored) engine::Prefs::SetInt("currentRifle", *c.stored);
    const std::string what = c.stored ? std::to_string(*c.stored) : "absent";
    EXPECT_EQ(saver->SavedCurrentRifle(), c.expected) << "stored " << what;
    ASSERT_NE(saver->SavedCurrentRifleRecord(), nullptr) << "stored " << what;
    EXPECT_EQ(saver->SavedCurrentRifleRecord()->id, c.expected) << "stored " << what;
    EXPECT_EQ(CountLogLines("has no rifle record; using defaultRifle") > 0, c.logged) << "stored " << what;
    if (c.stored) {
      EXPECT_EQ(engine::Prefs::GetInt("currentRifle"), *c.stored) << "reading never rewrites the key";
    }
  }
}

// Five reads of 40 must leave one line, so code that asks for the rifle often does not flood the
// log.
TEST_F(RifleSaverTest, ABadStoredValueIsLoggedOnceNotOnEveryRead) {
  engine::Prefs::SetInt("currentRifle", 40);
  for (int i = 0; i < 5; ++i) saver->SavedCurrentRifle();
  EXPECT_EQ(CountLogLines("\"currentRifle\" = 40 has no rifle record"), 1);
}

// Checks both ends of the range: 0 is below it, defaultRifle and vintage1 are its first and last
// ids, and vintage2 lies past the three records.
TEST_F(RifleSaverTest, ValidityFollowsTheDesignList) {
  EXPECT_FALSE(saver->IsValid(static_cast<RifleID>(0)));
  EXPECT_TRUE(saver->IsValid(RifleID::defaultRifle));
  EXPECT_TRUE(saver->IsValid(RifleID::vintage1));
  EXPECT_FALSE(saver->IsValid(RifleID::vintage2));
}

TEST_F(RifleSaverTest, WithoutADesignThereIsNoRecordButTheIdStillReadsAsTheDefault) {
  saver->rifleDesign = nullptr;
  // Id 2 has a record in the fixture's design, so the fallback seen here comes from the missing
  // design and not from a bad id.
  engine::Prefs::SetInt("currentRifle", 2);
  EXPECT_EQ(saver->SavedCurrentRifle(), RifleID::defaultRifle);
  EXPECT_EQ(saver->SavedCurrentRifleRecord(), nullptr);
}

}  // namespace
}  // namespace quorl
