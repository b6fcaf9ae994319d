/*
 * Runs the whole asset check on real folders and compares its exit code and printed text with what
 * a user should see. Two fixture folders in the source tree serve as a passing and a failing set.
 * The remaining cases build a temporary folder: one nearly bare, the others a copy of the passing
 * set with files added or removed. Every case goes through RunValidate with the registry that the
 * fixture fills, so a changed message, count or progress line shows up here as a failed text
 * match.
 */
#include "engine/assets/validate.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/test_components.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Describe pairs each JSON key with the member it fills. Registration passes only a path, yet the
// passing case expects "(WordTable)" in the progress line, so renaming this struct changes the
// expected output.
struct WordTable {
  std::vector<std::string> languages;
  std::map<std::string, std::vector<std::string>> words;
  static void Describe(Fields<WordTable>& f) { f("languages", &WordTable::languages)("words", &WordTable::words); }
};

// Ends in a slash, so a test appends just the folder name. QUORL_SOURCE_DIR must be defined by the
// build.
const std::string kTestData = std::string(QUORL_SOURCE_DIR) + "/engine/assets/testdata/";

class ValidateTest : public ::testing::Test {
 protected:
  // GoogleTest constructs the fixture anew for each test, so registrations never carry over from
  // one test to the next.
  ValidateTest() {
    asset_test::RegisterTestComponents(registry);
    // Registering the path also makes the file required: the broken folder lacks it and gets a "no
    // such file" error. The unregistered remote_defaults.json is listed as plain "(data)" instead.
    registry.RegisterData<WordTable>("lang/words.json");
  }
  ComponentRegistry registry;
};

TEST_F(ValidateTest, CleanAssetsPassWithASummary) {
  std::ostringstream out;
  EXPECT_EQ(RunValidate(kTestData + "good", registry, out), 0) << out.str();
  const std::string text = out.str();
  // The counter runs over one total for all kinds of file, the same 9 that the summary gives. The
  // sprite library comes first and the scene last, so adding a file to the good folder shifts
  // these numbers.
  EXPECT_NE(text.find("[1/9] sprites/ui.json (sprite library)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[2/9] sounds/shoot.wav (sound)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("(template)\n"), std::string::npos);
  EXPECT_NE(text.find("lang/words.json (WordTable)\n"), std::string::npos);
  EXPECT_NE(text.find("remote_defaults.json (data)\n"), std::string::npos);
  EXPECT_NE(text.find("[9/9] scenes/main.scene.json (scene)\n"), std::string::npos);
  // Two roots and three stages of three objects; the stages' references
  // (target, probe, other) are checked in the scene.
  EXPECT_NE(text.find("Summary: 9 files, 1 scene, 2 templates, 11 objects, 13 components, 9 references, 0 stages, 2 "
                      "sprites, 1 sound, design records: 1 Gun, 2 Level\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("No errors.\n"), std::string::npos);
  EXPECT_EQ(text.find("error:"), std::string::npos);
}

TEST_F(ValidateTest, BrokenAssetsListEveryErrorOnceAndFail) {
  std::ostringstream out;
  EXPECT_EQ(RunValidate(kTestData + "broken", registry, out), 1);
  const std::string text = out.str();
  // Six of the seven errors, in the order they must be printed. The misspelt "@./Targt" stays
  // inside its template and is reported there, while "@/S3" needs the scene's roots and is
  // reported against the scene.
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
  // Position of the previous match; each line must be found at or after it, which checks the print
  // order.
  size_t last = 0;
  for (const std::string& line : expected) {
    size_t at = text.find(line);
    // Must be fatal: with npos, the at + 1 below would wrap to 0 and the duplicate search would
    // start from the top.
    ASSERT_NE(at, std::string::npos) << line << "\nin:\n" << text;
    EXPECT_GE(at, last) << line;
    // Searching from one past the first match finds a second copy wherever it is printed later.
    EXPECT_EQ(text.find(line, at + 1), std::string::npos) << "printed twice: " << line;
    last = at;
  }
  // The seventh error is matched only up to "expected JSON", leaving the rest of the parser's
  // wording free.
  EXPECT_NE(text.find("scenes/notes.scene.json: /objects: line 2, column 1: expected JSON"), std::string::npos) << text;
  // The leading newline keeps a count such as "17 errors." from matching.
  EXPECT_NE(text.find("\n7 errors.\n"), std::string::npos) << text;
}

TEST_F(ValidateTest, AMissingFolderFails) {
  std::ostringstream out;
  EXPECT_EQ(RunValidate(kTestData + "nothing-here", registry, out), 1);
  // Compares the whole output, so no progress line or summary may be printed for a folder that
  // isn't there.
  EXPECT_EQ(out.str(), "error: " + kTestData + "nothing-here is not a folder of assets\n");
}

TEST_F(ValidateTest, AFolderWithoutScenesOrDesignDataFails) {
  const std::string dir = (fs::temp_directory_path() / "quorl_validate_empty").string();
  fs::remove_all(dir);
  // The folder exists and has a subfolder, so the run gets past the "is not a folder" check and
  // must fail for lack of scenes and design data.
  fs::create_directories(dir + "/sprites");
  std::ostringstream out;
  EXPECT_EQ(RunValidate(dir, registry, out), 1);
  EXPECT_NE(out.str().find("error: no assets found in " + dir + "\n"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("No errors"), std::string::npos);
  fs::remove_all(dir);
}

// The good assets plus what a hostile or careless folder holds.
class HostileFolder : public ValidateTest {
 protected:
  // The process id in the name keeps test processes that run at the same time apart. Removing the
  // folder first clears what a killed run with the same id may have left.
  HostileFolder() {
    dir = (fs::temp_directory_path() / ("quorl_validate_" + std::to_string(getpid()))).string();
    fs::remove_all(dir);
    fs::copy(kTestData + "good", dir, fs::copy_options::recursive);
  }
  // Runs after a failed assertion too, because GoogleTest still destroys the fixture.
  ~HostileFolder() override { fs::remove_all(dir); }
  // Creates the parent folders first, since ofstream does not. Binary mode keeps the bytes exact,
  // and the temporary stream closes the file at the end of the statement, before any validation
  // reads it.
  void Write(const std::string& rel, const std::string& bytes) const {
    fs::create_directories(fs::path(dir + "/" + rel).parent_path());
    std::ofstream(dir + "/" + rel, std::ios::binary) << bytes;
  }
  // Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value. The
  // text is returned even when the code is wrong, so the caller's checks still run.
  std::string Validate(int expectedCode) {
    std::ostringstream out;
    EXPECT_EQ(RunValidate(dir, registry, out), expectedCode);
    return out.str();
  }
  std::string dir;
};

// Little-endian, as WAV fields are: 400 is 0x190 and becomes the bytes 90 01 00 00.
std::string U32(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}
std::string U16(uint16_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }

// A WAV with the given format fields and `data` as its sample bytes.
std::string Wav(uint16_t channels, uint16_t bits, const std::string& data, uint32_t dataSize) {
  // The RIFF size counts what follows its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, plus the samples. dataSize is separate from data so that a header
  // can claim more than the file holds.
  return "RIFF" + U32(36 + dataSize) + "WAVE" + "fmt " + U32(16) + U16(1) + U16(channels) + U32(22050) +
         U32(22050u * channels * bits / 8) + U16(static_cast<uint16_t>(channels * bits / 8)) + U16(bits) + "data" +
         U32(dataSize) + data;
}

// Only the signature and the header chunk of a PNG, 33 bytes with no pixels. PNG numbers are
// big-endian: 20000 becomes 00 00 4E 20. The chunk length 13 is 4 + 4 + 5 bytes.
std::string PngHeader(uint32_t width, uint32_t height) {
  auto be = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  // The explicit lengths matter: the five-byte tail contains zero bytes, at which a plain literal
  // would be cut off.
  return std::string("\x89PNG\r\n\x1a\n", 8) + be(13) + "IHDR" + be(width) + be(height) +
         std::string("\x08\x06\0\0\0", 5) + be(0);
}

TEST_F(HostileFolder, BrokenClipsFifosHugeImagesAndUnknownSoundIdsAreErrorsWithFileAndPlace) {
  const std::string samples(400, '\x10');
  // The header claims 4,000,000 sample bytes, but only 400 follow.
  Write("sounds/lying.wav", Wav(1, 16, samples, 4000000));
  // An honest header on a cut file: 44 header bytes and 156 of the 400 sample bytes remain.
  Write("sounds/truncated.wav", Wav(1, 16, samples, 400).substr(0, 200));
  Write("sounds/nochannels.wav", Wav(0, 16, samples, 400));
  Write("sounds/deep.wav", Wav(1, 24, samples, 400));
  Write("sounds/empty.wav", "");
  // A PNG under a .wav name shows that the content is looked at, not just the extension.
  Write("sounds/picture.wav", PngHeader(4, 4));
  Write("sounds/music.ogg", "OggS");
  // Opening a pipe that has no writer for reading blocks, so the check has to look at the file
  // type before it opens anything; otherwise this test would hang.
  ASSERT_EQ(mkfifo((dir + "/sounds/pipe.wav").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo((dir + "/sprites/pipe.png").c_str(), 0644), 0);
  // Refused on its stated size alone. At four bytes a pixel, decoding 20000 x 20000 would take 1.6
  // GB.
  Write("sprites/huge.png", PngHeader(20000, 20000));
  Write("sprites/hostile.json", R"({"sprites": [{"name": "pipe", "image": "pipe.png"},
    {"name": "huge", "image": "huge.png"}]})");
  Write("scenes/extra.scene.json", R"({"name": "Extra", "objects": [
    {"name": "Noise", "components": [{"type": "Everything", "sound": "sound:nosuch"}]}]})");

  const std::string text = Validate(1);
  // Only presence is checked here, not order. The last entry has no newline, so more text may
  // follow it on its line.
  const std::vector<std::string> expected = {
      "  error: sprites/hostile.json: /sprites/0/image: expected a readable PNG, found \"pipe\" (cannot read image \"" +
          dir + "/sprites/pipe.png\": not a regular file)\n",
      "  error: sprites/hostile.json: /sprites/1/image: expected a readable PNG, found \"huge\" (cannot read image \"" +
          dir + "/sprites/huge.png\": 20000 x 20000 pixels is more than the 4096 x 4096 an image may have)\n",
      "  error: sounds/deep.wav: (root): expected an integer PCM WAV clip, found unsupported sample size of 24 bits "
      "(8 or 16 only)\n",
      "  error: sounds/empty.wav: (root): expected an integer PCM WAV clip, found not a RIFF/WAVE file\n",
      "  error: sounds/lying.wav: (root): expected an integer PCM WAV clip, found chunk 'data' runs past the end of "
      "the file\n",
      "  error: sounds/music.ogg: (root): expected a WAV clip (the game plays sounds/<name>.wav only), found another "
      "format\n",
      "  error: sounds/nochannels.wav: (root): expected an integer PCM WAV clip, found implausible format: 0 channels "
      "at 22050 Hz\n",
      "  error: sounds/picture.wav: (root): expected an integer PCM WAV clip, found not a RIFF/WAVE file\n",
      "  error: sounds/pipe.wav: (root): expected a WAV clip, found a file that cannot be read (not a regular file)\n",
      "  error: sounds/truncated.wav: (root): expected an integer PCM WAV clip, found chunk 'data' runs past the end "
      "of the file\n",
      "  error: scenes/extra.scene.json: /objects/0/components/0/sound: expected a sound clip, found \"sound:nosuch\" "
      "(no such clip)",
  };
  for (const std::string& line : expected) EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
}

TEST_F(HostileFolder, WithoutAnyClipEverySoundIdIsAnError) {
  // With the folder gone there are no clips to compare with, and the ids in both scenes and design
  // records must still be reported.
  fs::remove_all(dir + "/sounds");
  const std::string text = Validate(1);
  EXPECT_NE(text.find("scenes/main.scene.json: /objects/0/components/0/sound: expected a sound clip, found "
                      "\"sound:shoot\" (no such clip)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("design/guns.json: /records/0/shot: expected a sound clip"), std::string::npos) << text;
}

// Each template holds ten of the next: the first would build 111,111 objects.
TEST_F(HostileFolder, ATemplateThatExpandsPastTheObjectCapStopsWithTheChain) {
  // Writes t0 to t5, where t5 is the leaf. t0 reaches the cap exactly after nine copies of t1: 1 +
  // 9 x 11,111 = 100,000.
  for (int level = 0; level < 6; ++level) {
    std::string children;
    // The level test leaves the child list of t5 empty, which ends the chain.
    for (int i = 0; level < 5 && i < 10; ++i)
      children += fmt::format("{}{{\"template\": \"boom/t{}\"}}", i ? ", " : "", level + 1);
    Write(fmt::format("templates/boom/t{}.json", level), fmt::format(R"({{"name": "n", "children": [{}]}})", children));
  }
  const std::string text = Validate(1);
  // The tenth copy of t1 inside t0 is the one past the cap.
  const std::string line =
      "  error: templates/boom/t1.json: (root): expected at most 100000 objects in one scene, found more (while "
      "expanding templates boom/t0 -> boom/t1)\n";
  EXPECT_NE(text.find(line), std::string::npos) << text;
  // Looks past the first match for the shorter phrase, so a repeat with a different chain is
  // caught too.
  EXPECT_EQ(text.find("expected at most", text.find(line) + line.size()), std::string::npos)
      << "reported once, and t1 on its own (11,111 objects) is fine";
}

}  // namespace
}  // namespace engine
