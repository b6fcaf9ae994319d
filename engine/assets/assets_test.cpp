/*
 * Feeds Assets from two sides, JSON text registered in memory and real files in a scratch folder,
 * and checks both the objects it hands out and the exact text of the errors it reports. Tests with
 * no folder install Assets with an empty path and rely on AddSource; the others write their files
 * first and then install on that folder. Errors are gathered through an ErrorSink or an output
 * vector and compared as whole strings, so a change of wording or order in a message fails here.
 * Some tests go on to load a small scene, to see that its references resolve through the same
 * Assets.
 */
#include "engine/assets/assets.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/scene_loader.h"
#include "engine/assets/test_components.h"

namespace engine {
namespace {

using asset_test::Gun;
using asset_test::Level;
using asset_test::Mood;

namespace fs = std::filesystem;

// A scratch assets folder, removed at the end.
class TempFolder {
 public:
  // The process id keeps parallel test runs apart, and the counter keeps folders within one
  // process apart.
  TempFolder() {
    static int counter = 0;
    path_ = fs::temp_directory_path() / ("quorl_assets_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
    fs::create_directories(path_);
  }
  ~TempFolder() {
    // The error_code form does not throw when a file cannot be deleted, which matters in a
    // destructor: an exception leaving it would end the process.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string path() const { return path_.string(); }
  // An ofstream does not create folders, so the parents come first: "sounds/ui/tap.wav" makes
  // sounds/ui. Binary mode keeps the bytes as given, and the temporary stream closes at the end of
  // the statement, so the file is complete when this returns.
  void Write(const std::string& rel, const std::string& text) const {
    fs::create_directories((path_ / rel).parent_path());
    std::ofstream(path_ / rel, std::ios::binary) << text;
  }

 private:
  fs::path path_;
};

// Comparing strings rather than AssetError objects makes a failed expectation print the full
// messages.
std::vector<std::string> Text(const std::vector<AssetError>& errors) {
  std::vector<std::string> out;
  for (const auto& e : errors) out.push_back(e.ToString());
  return out;
}

// GoogleTest builds a new fixture for each test, so no asset or scene carries over from one to the
// next. The engine is declared after the registry and therefore destroyed before it, while the
// registry passed to Install still exists.
class AssetsTest : public ::testing::Test {
 protected:
  AssetsTest() { asset_test::RegisterTestComponents(registry); }

  ComponentRegistry registry;
  Engine engine;
};

TEST_F(AssetsTest, RecordsAreFoundByIdOrPositionAcrossFiles) {
  Assets& assets = Assets::Install(engine, "", registry);
  // Positions count from 1. The first record has no "$id" and answers to "1", while the others
  // answer to "boss" and "30". The plain "id" field is ordinary data and names nothing.
  assets.AddSource("design/levels.json", R"({"type": "Level", "records": [
    {"id": 1, "next": "asset:design/levels#boss"},
    {"$id": "boss", "id": 2, "mood": "Angry"},
    {"$id": 30, "id": 3, "next": "asset:design/levels#1"}
  ]})");
  assets.AddSource("design/guns.json", R"({"type": "Gun", "records": [
    {"label": "first", "levels": ["asset:design/levels#30", "asset:design/levels#2"]}, {"label": "second"}]})");

  // A record is found with or without the "asset:" prefix; the next call leaves it out.
  Level* first = assets.Record<Level>("asset:design/levels#1");
  Level* boss = assets.Record<Level>("design/levels#boss");
  Level* third = assets.Record<Level>("asset:design/levels#30");
  ASSERT_TRUE(first && boss && third);
  EXPECT_EQ(first->next, boss);  // a forward reference within the file
  EXPECT_EQ(third->next, first);
  EXPECT_EQ(boss->mood, Mood::Angry);
  // The position counts only for records without an "$id".
  EXPECT_EQ(assets.Record<Level>("asset:design/levels#2"), nullptr);
  // The third record carries "$id" 30, so neither its position nor its "id" field, both 3, finds
  // it.
  EXPECT_EQ(assets.Record<Level>("asset:design/levels#3"), nullptr);
  // The record exists but is a Level, so asking for it as a Gun gives null.
  EXPECT_EQ(assets.Record<Gun>("asset:design/levels#1"), nullptr);

  // The records come in file order, whatever their ids are.
  auto levels = assets.Records<Level>("design/levels");
  EXPECT_EQ(levels, (std::vector<Level*>{first, boss, third}));
  auto guns = assets.AllRecords<Gun>();
  ASSERT_EQ(guns.size(), 2u);
  // "#2" names no record. The unresolved reference leaves a null in its place, so the list keeps
  // its length and the later entries keep their positions.
  EXPECT_EQ(guns[0]->levels, (std::vector<const Level*>{third, nullptr}));
  EXPECT_EQ(guns[1]->label, "second");
  // The JSON gives no capacity, so this is the value a Gun has when the field is left out.
  EXPECT_EQ(guns[1]->capacity, 15);
}

TEST_F(AssetsTest, SpriteLibrariesAndDesignFilesAreNotKeptParsedOnceRead) {
  Assets& assets = Assets::Install(engine, "", registry);
  assets.AddSource("design/levels.json", R"({"type": "Level", "records": [{"id": 1}]})");
  assets.AddSource("sprites/ui.json", R"({"sprites": [{"name": "dot", "size": [1, 1],
    "shapes": [{"type": "ellipse", "size": [1, 1], "color": "#FFFFFF"}]}]})");
  assets.AddSource("data/settings.json", R"({"volume": 1})");
  // These two lookups make Assets read the design file and the sprite library, so the count of 0
  // below shows that both documents were dropped after use, not that they were never read.
  ASSERT_NE(assets.Record<Level>("asset:design/levels#1"), nullptr);
  ASSERT_NE(assets.FindSprite("dot"), nullptr);
  EXPECT_EQ(assets.cachedDocumentCount(), 0u);
  // Other documents stay cached until released, then are read afresh.
  ErrorSink sink(nullptr);
  auto first = assets.Load("data/settings.json", sink);
  ASSERT_NE(first, nullptr);
  // A second Load returns the same document object instead of parsing the text again.
  EXPECT_EQ(assets.Load("data/settings.json", sink), first);
  EXPECT_EQ(assets.cachedDocumentCount(), 1u);
  assets.ReleaseDocuments();
  EXPECT_EQ(assets.cachedDocumentCount(), 0u);
  auto again = assets.Load("data/settings.json", sink);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, first);
  EXPECT_EQ(assets.Record<Level>("asset:design/levels#1")->id, 1) << "the records outlive their document";
}

// Each case is one broken file with the complete list of errors it must give, in order. A message
// names the file, then the JSON path of the offending value, or "(root)" for the whole document,
// then what was expected and what was found.
TEST_F(AssetsTest, BrokenDesignFilesReportEveryProblem) {
  // The text is loaded as design/x.json, which is why every expected message starts with that path
  // and why the references inside the cases point to design/x.
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"unknown type",
       R"({"type": "Levl", "records": []})",
       {"design/x.json: /type: expected a design type (Level, Gun), found \"Levl\" (did you mean \"Level\"?)"}},
      {"no records",
       R"({"type": "Level"})",
       {"design/x.json: (root): expected a design file with a \"records\" array, found an object"}},
      {"unknown member",
       R"({"type": "Gun", "records": [], "record": 1})",
       {"design/x.json: /record: expected a member of a design file (type, records), found unknown member "
        "\"record\""}},
      {"duplicate ids",
       R"({"type": "Gun", "records": [{"$id": "a"}, {"$id": "a"}]})",
       {"design/x.json: /records/1/$id: expected a record id used once, found \"a\" again"}},
      {"bad id",
       R"({"type": "Gun", "records": [{"$id": 1.5}]})",
       {"design/x.json: /records/0/$id: expected a record id (a non-empty string or an integer), found 1.5"}},
      {"bad fields",
       R"({"type": "Level", "records": [{"speed": "fast"}, {"mood": "Sad", "nxt": 1}]})",
       {"design/x.json: /records/0/speed: expected a number, found \"fast\"",
        "design/x.json: /records/1/mood: expected one of Calm, Angry, Sleepy, found \"Sad\"",
        "design/x.json: /records/1/nxt: expected a field of Level (id, mood, speed, info, next, anchor), found "
        "unknown field \"nxt\""}},
      {"record that is not an object",
       R"({"type": "Gun", "records": [3]})",
       {"design/x.json: /records/0: expected an object with the fields of Gun, found 3"}},
      {"scene reference in a record",
       R"({"type": "Level", "records": [{"anchor": "@/Stage"}]})",
       {"design/x.json: /records/0/anchor: expected a value that names no scene object, found \"@/Stage\" (only "
        "scene objects and templates may refer to scene objects)"}},
      {"missing record",
       R"({"type": "Level", "records": [{"next": "asset:design/x#2"}]})",
       {"design/x.json: /records/0/next: expected the id of a record of design/x.json, found \"asset:design/x#2\" "
        "(no record has id \"2\")"}},
      {"no id for a file of many",
       R"({"type": "Level", "records": [{"next": "asset:design/x"}, {}]})",
       {"design/x.json: /records/0/next: expected \"asset:design/x#<id>\" (design/x.json holds 2 records), found "
        "\"asset:design/x\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case loads the same name, so each gets its own engine; otherwise records read for one
    // case could answer for the next.
    Engine local;
    Assets& assets = Assets::Install(local, "", registry);
    assets.AddSource("design/x.json", c.text);
    std::vector<AssetError> errors;
    ErrorSink sink(&errors);
    // The name goes in without ".json", though the source was added with it.
    assets.LoadDesignFile("design/x", sink);
    EXPECT_EQ(Text(errors), c.errors);
  }
}

// One bad entry must not cost the others. The seven entries of ui.json mix usable sprites with a
// polygon of two points, a repeated name, a missing image, an unknown field and a path outside the
// folder, and each problem gives one error.
TEST_F(AssetsTest, TheSpriteLibraryKeepsUsableSpritesAndReportsTheRest) {
  TempFolder dir;
  dir.Write("sprites/ui.json", R"({"sprites": [
    {"name": "img_hole", "size": [0.5, 0.5], "shapes": [{"type": "ellipse", "size": [0.5, 0.5], "color": "#000000"}]},
    {"name": "pic", "image": "art/pic.png", "pixelsPerUnit": 20},
    {"name": "flat", "shapes": [{"type": "polygon", "points": [[0, 0], [1, 1]]}]},
    {"name": "img_hole", "size": [1, 1]},
    {"name": "gone", "image": "art/missing.png"},
    {"name": "odd", "size": [1, 1], "colour": "#fff"},
    {"name": "outside", "image": "/dev/stdin"}
  ]})");
  dir.Write("sprites/more.json", R"({"sprites": [{"name": "img_bullet", "size": [0.1, 0.3],
    "shapes": [{"type": "rect", "size": [0.1, 0.3], "color": [1, 0, 0, 1]}]}], "extra": 1})");
  // The image is 40 x 20 pixels, so at 20 pixels per unit the sprite measures 2 x 1 units, as
  // checked further down.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  // Write has made sprites but not sprites/art, and saving the PNG does not create folders.
  fs::create_directories(dir.path() + "/sprites/art");
  ASSERT_EQ(IMG_SavePNG(surface, (dir.path() + "/sprites/art/pic.png").c_str()), 0);
  SDL_FreeSurface(surface);

  Assets& assets = Assets::Install(engine, dir.path(), registry);
  std::vector<AssetError> errors;
  ErrorSink sink(&errors);
  assets.LoadSprites(sink);
  const std::vector<std::string> text = Text(errors);
  // This is an assertion rather than an expectation because the lines below index up to text[5].
  // The errors follow file order, more.json before ui.json, and then entry order.
  ASSERT_EQ(text.size(), 6u);
  EXPECT_EQ(text[0],
            "sprites/more.json: /extra: expected a member of a sprite library (sprites), found unknown member "
            "\"extra\"");
  EXPECT_EQ(text[1],
            "sprites/ui.json: /sprites/2: expected a usable sprite, found \"flat\" with a problem: "
            "shapes[0]: a polygon needs at least 3 points");
  EXPECT_EQ(text[2],
            "sprites/ui.json: /sprites/3/name: expected a sprite name used once, found \"img_hole\" again "
            "(first at sprites/ui.json /sprites/0)");
  // A rfind from position 0 that returns 0 means "starts with". The message goes on after the path
  // with a reason that the test leaves open.
  EXPECT_EQ(text[3].rfind("sprites/ui.json: /sprites/4/image: expected a readable PNG, found \"gone\" (cannot read "
                          "image \"" +
                              dir.path() + "/sprites/art/missing.png\"",
                          0),
            0u)
      << text[3];
  EXPECT_EQ(text[4],
            "sprites/ui.json: /sprites/5/colour: expected a field of Sprite (name, size, pivot, "
            "pixelsPerUnit, shapes, image), found unknown field \"colour\"");
  EXPECT_EQ(text[5],
            "sprites/ui.json: /sprites/6/image: expected a PNG path inside the sprites folder, found "
            "\"/dev/stdin\"");

  // The names come sorted. "odd" stays in spite of its unknown field, while "flat", "gone" and
  // "outside" are left out because they have nothing usable to draw.
  EXPECT_EQ(assets.spriteNames(), (std::vector<std::string>{"img_bullet", "img_hole", "odd", "pic"}));
  auto pic = assets.FindSprite("pic");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->imageWidth, 40);
  EXPECT_EQ(pic->size, Vector2(2, 1));
  // The first "img_hole" wins: the repeated entry asked for 1 x 1 and changed nothing.
  EXPECT_EQ(assets.FindSprite("img_hole")->size, Vector2(0.5f, 0.5f));
  EXPECT_EQ(assets.FindSprite("img_bullet")->shapes.at(0).color, Color(1, 0, 0, 1));
  EXPECT_EQ(assets.FindSprite("flat"), nullptr);

  // A sprite made in code is served the same way.
  assets.AddSprite(MakeRectSprite("img_code", {1, 1}, Color::white()));
  // The scene uses one sprite made in code and one from the library, the second through a nested
  // field, so both sources and both depths are resolved.
  std::vector<std::string> sceneErrors;
  Scene* scene = LoadSceneFromString(engine, registry, R"({"objects": [{"name": "A", "components": [
      {"type": "Everything", "sprite": "sprite:img_code", "info": {"sprite": "sprite:pic"}}]}]})",
                                     "s.json", &sceneErrors);
  EXPECT_EQ(sceneErrors, std::vector<std::string>{});
  const auto* e = scene->FindPath("/A")->GetComponent<asset_test::Everything>();
  EXPECT_EQ(e->sprite->name, "img_code");
  // The component holds the very sprite that FindSprite returned, not an equal copy.
  EXPECT_EQ(e->info.sprite, pic);
}

// The game plays sounds/<name>.wav and nothing else, so only those files
// provide a name: another format or a sub-folder would play as silence.
// The game reads its sprite library as the validator does: a FIFO named as an
// image (which would block an open for reading) or a PNG too large to decode
// is refused at once, and the rest of the library loads.
TEST_F(AssetsTest, AFifoOrAHugeImageIsRefusedWithoutBlockingOrDecoding) {
  TempFolder dir;
  dir.Write("sprites/ui.json", R"({"sprites": [{"name": "pipe", "image": "pipe.png"},
    {"name": "huge", "image": "huge.png"},
    {"name": "img_hole", "size": [0.5, 0.5], "shapes": [{"type": "ellipse", "size": [0.5, 0.5], "color": "#000000"}]}]})");
  // Nothing ever writes to this FIFO, so a blocking open for reading would hang the test instead
  // of failing it. The folder must already exist, which the Write above has seen to.
  ASSERT_EQ(mkfifo((dir.path() + "/sprites/pipe.png").c_str(), 0644), 0);
  // The length is passed because the text contains zero bytes, which would otherwise end it early.
  // The 29 bytes are the 8-byte PNG signature and an IHDR chunk without its checksum, with width
  // and height 0x4e20, or 20000. No pixel data follows, so the size has to be judged from the
  // header alone.
  std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0", 29);
  dir.Write("sprites/huge.png", huge);
  Assets& assets = Assets::Install(engine, dir.path(), registry);
  std::vector<AssetError> errors;
  ErrorSink sink(&errors);
  assets.LoadSprites(sink);
  const std::vector<std::string> text = Text(errors);
  ASSERT_EQ(text.size(), 2u);
  EXPECT_NE(text[0].find("pipe.png\": not a regular file"), std::string::npos) << text[0];
  EXPECT_NE(text[1].find("20000 x 20000 pixels is more than the 4096 x 4096 an image may have"), std::string::npos)
      << text[1];
  // The sprite listed after the two refused ones is still loaded.
  EXPECT_EQ(assets.spriteNames(), std::vector<std::string>{"img_hole"});
}

TEST_F(AssetsTest, SoundNamesComeFromTheSoundsFolderAndFromCode) {
  TempFolder dir;
  // The files are empty because only their names matter here; nothing decodes them.
  dir.Write("sounds/reload.wav", "");
  dir.Write("sounds/click.wav", "");
  dir.Write("sounds/ui/tap.wav", "");
  dir.Write("sounds/shot.ogg", "");
  dir.Write("sounds/readme.txt", "");
  Assets& assets = Assets::Install(engine, dir.path(), registry);
  EXPECT_TRUE(assets.HasSound("reload"));
  EXPECT_TRUE(assets.HasSound("click"));
  EXPECT_FALSE(assets.HasSound("tap"));
  EXPECT_FALSE(assets.HasSound("shot"));
  EXPECT_FALSE(assets.HasSound("readme"));
  // A name added from code joins those found in the folder, and the list below is sorted whatever
  // the order of adding.
  assets.AddSoundName("synth");
  EXPECT_EQ(assets.soundNames(), (std::vector<std::string>{"click", "reload", "synth"}));

  std::vector<std::string> errors;
  // The misspelt clip gives an error with the nearest known name, and "synth" in the second
  // component gives none, so names from code count in scene checks too.
  LoadSceneFromString(engine, registry, R"({"objects": [{"name": "A", "components": [
      {"type": "Everything", "sound": "sound:relaod"}, {"type": "Everything", "sound": "sound:synth"}]}]})",
                      "s.json", &errors);
  EXPECT_EQ(errors, std::vector<std::string>{"s.json: /objects/0/components/0/sound: expected a sound clip, found "
                                             "\"sound:relaod\" (no such clip) (did you mean \"reload\"?)"});
}

// With no folder and no added name there is nothing to check against, so any name passes except
// the empty one. The list of names stays empty: accepting a name does not record it.
TEST_F(AssetsTest, WithoutAnyKnownClipEverySoundNameIsAccepted) {
  Assets& assets = Assets::Install(engine, "", registry);
  EXPECT_TRUE(assets.HasSound("anything"));
  EXPECT_FALSE(assets.HasSound(""));
  EXPECT_TRUE(assets.soundNames().empty());
}

// Describe ties each JSON key to a member, and its order is the order in which the unknown-field
// message lists the fields: "(languages, words)".
struct WordTable {
  std::vector<std::string> languages;
  std::map<std::string, std::vector<std::string>> words;
  static void Describe(Fields<WordTable>& f) { f("languages", &WordTable::languages)("words", &WordTable::words); }
};

TEST_F(AssetsTest, DataFilesReadIntoDescribedRecords) {
  Assets& assets = Assets::Install(engine, "", registry);
  assets.AddSource("lang/words.json",
                   R"({"languages": ["en", "ko"], "words": {"hello": ["Hello", "안녕"], "bye": ["Bye", 3]}, "x": 1})");
  WordTable table;
  std::vector<AssetError> errors;
  // The result is true although two errors are reported: the document was read, and a bad value or
  // unknown field spoils only itself.
  EXPECT_TRUE(assets.ReadData("lang/words.json", table, &errors));
  EXPECT_EQ(table.languages, (std::vector<std::string>{"en", "ko"}));
  EXPECT_EQ(table.words["hello"], (std::vector<std::string>{"Hello", "안녕"}));
  // The 3 is not a string, so its slot becomes an empty string and the list still has one entry
  // per language.
  EXPECT_EQ(table.words["bye"], (std::vector<std::string>{"Bye", ""}));
  EXPECT_EQ(Text(errors), (std::vector<std::string>{
                              "lang/words.json: /words/bye/1: expected a string, found 3",
                              "lang/words.json: /x: expected a field of WordTable (languages, words), found unknown "
                              "field \"x\""}));
  // Cleared so that the comparison below sees only the errors of the second read.
  errors.clear();
  // False means there was no document to read at all.
  EXPECT_FALSE(assets.ReadData("lang/none.json", table, &errors));
  EXPECT_EQ(Text(errors), std::vector<std::string>{"lang/none.json: (root): expected a JSON document, found no such "
                                                   "file"});
}

TEST_F(AssetsTest, DocumentsAreListedFromFilesAndSources) {
  TempFolder dir;
  dir.Write("templates/stages/a.json", "{}");
  dir.Write("templates/b.json", "{}");
  dir.Write("templates/notes.txt", "");
  Assets& assets = Assets::Install(engine, dir.path(), registry);
  assets.AddSource("templates/c.json", "{}");
  assets.AddSource("design/d.json", "{}");
  // Files and in-memory sources are merged and sorted by full path, sub-folders included, so
  // "templates/stages/a.json" comes last. The text file is left out.
  EXPECT_EQ(assets.ListDocuments("templates"),
            (std::vector<std::string>{"templates/b.json", "templates/c.json", "templates/stages/a.json"}));
  // Without a folder name everything is listed: the three templates and design/d.json.
  EXPECT_EQ(assets.ListDocuments().size(), 4u);
  EXPECT_TRUE(assets.Exists("templates/b.json"));
  EXPECT_TRUE(assets.Exists("design/d.json"));
  EXPECT_FALSE(assets.Exists("design/e.json"));
}

TEST(AssetNamesTest, OnlyRelativeNamesInsideTheFolderAreSafe) {
  // A dot is allowed within a segment, as in "a.b"; only a segment that is nothing but dots is
  // refused below.
  for (const char* good : {"a", "stages/thief1", "a.b/c-d_e"}) EXPECT_TRUE(Assets::IsSafeName(good)) << good;
  // These cover an empty name, an absolute path, "." and ".." segments, empty segments from a
  // doubled or trailing slash, and a backslash.
  for (const char* bad : {"", "/etc/passwd", "../x", "a/../../x", "a//b", "a/", "./a", "a\\b"})
    EXPECT_FALSE(Assets::IsSafeName(bad)) << bad;
}

}  // namespace
}  // namespace engine
