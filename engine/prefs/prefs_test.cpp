// The static facade reaches the running engine's store.
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// Counts lines, not occurrences: a line that holds the fragment twice adds 1.
int CountLogLines(const std::string& fragment) {
  int n = 0;
  for (const auto& line : Log::Lines())
    if (line.find(fragment) != std::string::npos) ++n;
  return n;
}

TEST(PrefsTest, TheFacadeUsesTheCurrentEnginesStore) {
  Engine e;
  PrefsStore& s = InstallPrefs(e);
  EXPECT_EQ(&InstallPrefs(e), &s) << "installing twice keeps the first store";
  Prefs::SetInt("i", 4);
  Prefs::SetFloat("f", 2.5f);
  Prefs::SetString("s", "x+y/z=");
  Prefs::SetBool("b", true);
  EXPECT_EQ(s.GetInt("i"), 4);
  EXPECT_EQ(s.GetFloat("f"), 2.5f);
  EXPECT_EQ(s.GetString("s"), "x+y/z=");
  EXPECT_TRUE(s.GetBool("b"));
  EXPECT_TRUE(Prefs::HasKey("i"));
  Prefs::DeleteKey("i");
  EXPECT_FALSE(s.HasKey("i"));
  Prefs::DeleteAll();
  EXPECT_FALSE(s.HasKey("b"));
  // The key was deleted above, so the caller's default of 8 comes back instead of the stored 4.
  EXPECT_EQ(Prefs::GetInt("i", 8), 8);

  {
    Engine inner;  // the newest engine is the current one
    PrefsStore& innerStore = InstallPrefs(inner);
    Prefs::SetInt("where", 1);
    EXPECT_TRUE(innerStore.HasKey("where"));
  }
  // By now inner is destroyed; its value went to its own store, so the outer one has no such key.
  EXPECT_FALSE(s.HasKey("where"));
}

TEST(PrefsTest, WithoutAStoreTheFacadeKeepsValuesInMemoryAndLogsOnce) {
  // Lines logged by earlier tests could otherwise spoil the exact count at the end.
  Log::ClearLines();
  Prefs::SetInt("noEngine", 3);  // no engine at all
  EXPECT_EQ(Prefs::GetInt("noEngine"), 3);
  Engine e;  // an engine without a store
  Prefs::SetString("noStore", "kept");
  EXPECT_EQ(Prefs::GetString("noStore"), "kept");
  // The value set before e existed is still found, so the in-memory values are not tied to an
  // engine.
  EXPECT_TRUE(Prefs::HasKey("noEngine"));
  Prefs::Save();
  e.Tick(1.0f / 60);
  // Calls with no engine and calls with an engine but no store share this single line.
  EXPECT_EQ(CountLogLines("no preference store is installed"), 1);
}

}  // namespace
}  // namespace engine
