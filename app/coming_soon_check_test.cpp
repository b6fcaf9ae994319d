/*
 * Runs the check on small asset folders written to the temporary directory, then on the game's own
 * assets. Folder writes two stage templates when it is built, Scene adds a scene whose orders are
 * given as lists of stage numbers, and Check returns the problem count along with the printed
 * text. Scene has to be called before Check, or there is no scene to read.
 */
#include "app/coming_soon_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/fields.h"

namespace quorl::app {
namespace {

namespace fs = std::filesystem;

// An assets folder with one scene of three stage groups (the second through
// a template), the authored order and one remote order.
class Folder {
 public:
  Folder()
      : dir_(fs::temp_directory_path() /
             ("quorl-coming-soon-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // The directory name depends only on the test seed and the test's name, so cases in one test
    // share it. Clearing it first removes what an aborted run left behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scenes");
    fs::create_directories(dir_ / "templates/stages");
    // The ComingSoonDev sits on a child inside the template, so finding it takes both the template
    // load and the descent into children.
    Write("templates/stages/dev.json",
          R"({"name": "Stage", "children": [{"name": "Target", "components": [{"type": "ComingSoonDev"}]}]})");
    Write("templates/stages/plain.json",
          R"({"name": "Stage", "children": [{"name": "Target", "components": [{"type": "StaticTarget"}]}]})");
  }
  ~Folder() { fs::remove_all(dir_); }

  // `groups`: the template of each group ("" = an inline ComingSoonDev).
  void Scene(const std::vector<std::string>& groups, const std::vector<int>& authored, const std::vector<int>& remote) {
    std::string children;
    for (size_t i = 0; i < groups.size(); ++i) {
      if (i) children += ", ";
      const std::string name = "\"name\": \"Stage" + std::to_string(i + 1) + "\"";
      // Both forms carry the name in the scene itself, so a path such as "/StageController/Stage2"
      // resolves without opening the template.
      children += groups[i].empty() ? "{" + name + R"(, "components": [{"type": "ComingSoonDev"}]})"
                                    : "{\"template\": \"stages/" + groups[i] + "\", " + name + "}";
    }
    // Turns stage numbers, counted from 1, into references: {1, 3} becomes
    // ["@/StageController/Stage1", "@/StageController/Stage3"].
    const auto refs = [](const std::vector<int>& order) {
      std::string s;
      for (size_t i = 0; i < order.size(); ++i)
        s += (i ? ", " : "") + std::string("\"@/StageController/Stage") + std::to_string(order[i]) + "\"";
      return "[" + s + "]";
    };
    Write("scenes/Game.scene.json",
          R"({"name": "Game", "objects": [{"name": "StageController", "children": [)" + children +
              R"(], "components": [{"type": "RemoteStageController", "StageDesignGo": )" + refs(authored) +
              R"(, "remoteStageDesigns": [{"id": 0, "StageDesignGo": )" + refs(remote) + "}]}]}]}");
  }

  int Check(std::string& out) const {
    // No component type is registered here, because the check reads type names from the documents
    // and creates no components.
    engine::ComponentRegistry registry;
    std::ostringstream lines;
    const int problems = CheckComingSoonLast(dir_.string(), registry, lines);
    out = lines.str();
    return problems;
  }

 private:
  // The temporary stream closes at the end of the statement, so the text is on disk before Check
  // reads it.
  void Write(const std::string& path, const std::string& text) { std::ofstream(dir_ / path) << text; }
  fs::path dir_;
};

TEST(ComingSoonCheckTest, TheComingSoonStageMustBeLastInEveryOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> groups;
    std::vector<int> authored, remote;
    int problems;
    const char* line;  // a part of the first line, when any
  };
  // In the swapped case Stage3 is second in {1, 3, 2}, which gives one line, "at 2 of 3". In the
  // inline case Stage2 is second in the authored order and first in the remote one, so two lines
  // are expected, though only the authored one is matched by text.
  const std::vector<Case> cases = {
      {"last in both", {"plain", "plain", "dev"}, {1, 2, 3}, {2, 1, 3}, 0, ""},
      {"no coming-soon stage at all", {"plain", "plain", "plain"}, {1, 2, 3}, {3, 2, 1}, 0, ""},
      {"swapped out of place in the remote order",
       {"plain", "plain", "dev"},
       {1, 2, 3},
       {1, 3, 2},
       1,
       "scenes/Game.scene.json: stage order 1 (remote order 0) puts the coming-soon stage "
       "\"@/StageController/Stage3\" at 2 of 3; it must be last"},
      {"in the middle of both, written inline",
       {"plain", "", "plain"},
       {1, 2, 3},
       {2, 1, 3},
       2,
       "stage order 0 (authored) puts the coming-soon stage \"@/StageController/Stage2\" at 2 of 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built inside the loop so that its destructor clears the shared directory before the next
    // case writes to it.
    Folder folder;
    folder.Scene(c.groups, c.authored, c.remote);
    std::string out;
    EXPECT_EQ(folder.Check(out), c.problems) << out;
    if (*c.line) {
      EXPECT_NE(out.find(c.line), std::string::npos) << out;
    } else {
      // With no expected line the output must be empty, so a stray message fails even when the
      // count is 0.
      EXPECT_EQ(out, "");
    }
  }
}

TEST(ComingSoonCheckTest, TheGamesOwnAssetsKeepTheComingSoonStageLast) {
  engine::ComponentRegistry registry;
  std::ostringstream out;
  // On failure the message holds the check's own lines, which name the scene, the order and the
  // position to correct.
  EXPECT_EQ(CheckComingSoonLast(std::string(QUORL_SOURCE_DIR) + "/assets", registry, out), 0) << out.str();
}

}  // namespace
}  // namespace quorl::app
