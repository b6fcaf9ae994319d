#include "engine/assets/validate.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/assets/test_components.h"

namespace engine {
namespace {

struct WordTable {
  std::vector<std::string> languages;
  std::map<std::string, std::vector<std::string>> words;
  static void Describe(Fields<WordTable>& f) { f("languages", &WordTable::languages)("words", &WordTable::words); }
};

const std::string kTestData = std::string(QUORL_SOURCE_DIR) + "/engine/assets/testdata/";

class ValidateTest : public ::testing::Test {
 protected:
  ValidateTest() {
    asset_test::RegisterTestComponents(registry);
    registry.RegisterData<WordTable>("lang/words.json");
  }
  ComponentRegistry registry;
};

TEST_F(ValidateTest, CleanAssetsPassWithASummary) {
  std::ostringstream out;
  EXPECT_EQ(RunValidate(kTestData + "good", registry, out), 0) << out.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("[1/8] sprites/ui.json (sprite library)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("(template)\n"), std::string::npos);
  EXPECT_NE(text.find("lang/words.json (WordTable)\n"), std::string::npos);
  EXPECT_NE(text.find("remote_defaults.json (data)\n"), std::string::npos);
  EXPECT_NE(text.find("[8/8] scenes/main.scene.json (scene)\n"), std::string::npos);
  // Two roots and three stages of three objects; the stages' references
  // (target, probe, other) are checked in the scene.
  EXPECT_NE(text.find("Summary: 8 files, 1 scene, 2 templates, 11 objects, 13 components, 9 references, 0 stages, 2 "
                      "sprites, design records: 1 Gun, 2 Level\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("No errors.\n"), std::string::npos);
  EXPECT_EQ(text.find("error:"), std::string::npos);
}

TEST_F(ValidateTest, BrokenAssetsListEveryErrorOnceAndFail) {
  std::ostringstream out;
  EXPECT_EQ(RunValidate(kTestData + "broken", registry, out), 1);
  const std::string text = out.str();
  const std::vector<std::string> expected = {
      "  error: design/levels.json: /records/0/mood: expected one of Calm, Angry, Sleepy, found \"Furious\"\n",
      "  error: lang/words.json: (root): expected a JSON document, found no such file\n",
      "  error: templates/stage.json: /components/0/value: expected a 32-bit integer, found \"high\"\n",
      "  error: templates/stage.json: /components/0/other: expected an object at \"@./Targt\", found none: the "
      "template root has no child \"Targt\"\n",
      "  error: scenes/main.scene.json: /objects/2/components/0/level: expected the id of a record of "
      "design/levels.json, found \"asset:design/levels#2\" (no record has id \"2\")\n",
      "  error: scenes/main.scene.json: /objects/2/components/0/target: expected an object at \"@/S3\", found none: "
      "the scene has no root \"S3\"\n",
  };
  size_t last = 0;
  for (const std::string& line : expected) {
    size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << line << "\nin:\n" << text;
    EXPECT_GE(at, last) << line;
    EXPECT_EQ(text.find(line, at + 1), std::string::npos) << "printed twice: " << line;
    last = at;
  }
  EXPECT_NE(text.find("scenes/notes.scene.json: /objects: line 2, column 1: expected JSON"), std::string::npos) << text;
  EXPECT_NE(text.find("\n7 errors.\n"), std::string::npos) << text;
}

TEST_F(ValidateTest, AMissingFolderFails) {
  std::ostringstream out;
  EXPECT_EQ(RunValidate(kTestData + "nothing-here", registry, out), 1);
  EXPECT_EQ(out.str(), "error: " + kTestData + "nothing-here is not a folder of assets\n");
}

}  // namespace
}  // namespace engine
