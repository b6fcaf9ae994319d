// The word table and the localizers, loaded from scene files into a headless
// world: the language choice, lookups with their log lines, each localizer
// kind, and the tables that are missing, broken or created on demand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/log/log.h"
#include "engine/render/register.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/services/scripted_ad_network.h"
#include "engine/services/sdk_services.h"
#include "engine/testing/expect_scene.h"
#include "engine/testing/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"
#include "engine/ui/text.h"
#include "lib/localize/language.h"
#include "lib/localize/localize_register.h"
#include "lib/localize/localizers.h"

namespace Orvo::Localize {
namespace {

// Word 0 makes English and Korean the supported languages. Word 1 lists Korean twice, to show
// which entry wins, and word 2 has no Korean, to reach the missing translation. Several tests rely
// on there being exactly three words, so that index 2 is the last valid one.
constexpr const char* kWords = R"({"words": [
  {"str": [{"lang": "English", "str": "Sound"}, {"lang": "Korean", "str": "사운드"}]},
  {"str": [{"lang": "English", "str": "Retry"}, {"lang": "Korean", "str": "다시 하기"},
           {"lang": "Korean", "str": "재시도"}]},
  {"str": [{"lang": "English", "str": "English only"}]}]})";

// A world whose app info reports `system`, with the words file `words`
// (null: no file at all).
struct LocalizeWorld {
  // `options.registry` points at this object's own member, so a LocalizeWorld has to stay where it
  // was built.
  explicit LocalizeWorld(LanguageId system, const char* words = kWords) {
    // The log outlives a single world, so it is emptied here to keep lines from an earlier case
    // out of this one's checks.
    engine::Log::ClearLines();
    engine::RegisterRenderComponents(registry);
    engine::RegisterUIComponents(registry);
    RegisterLocalizeComponents(registry);
    options.registry = &registry;
    world = std::make_unique<engine::testing::World>(options);
    // The system language has to be in place before Load, because the table makes its choice while
    // the scene is being created and does not choose again.
    engine::SdkServices::InstallScripted(world->engine(), std::make_shared<engine::ScriptedAdNetwork>())
        .appInfo.systemLanguage = system;
    engine::Assets& assets = engine::Assets::Of(world->engine(), registry);
    // Skipping the source is what produces the "no such file" case. The table then finds nothing
    // under its default path.
    if (words) assets.AddSource(Language::kWordsFile, words);
    // The two pictures differ in name and width, so a test can tell which one a localizer put in
    // place.
    assets.AddSource("sprites/test.json", R"({"sprites": [
        {"name": "en_pic", "size": [1, 1], "shapes": [{"type": "rect", "size": [1, 1], "color": "#FFFFFF"}]},
        {"name": "ko_pic", "size": [2, 1], "shapes": [{"type": "rect", "size": [2, 1], "color": "#FFFFFF"}]}]})");
  }

  // Takes scene objects as JSON text joined by commas, without the enclosing brackets. It also
  // stores the scene that Find, Get and Table search, so call it before any of them.
  engine::Scene* Load(const std::string& objects) {
    scene = engine::testing::LoadSceneExpectingNoErrors(*world, R"({"objects": [)" + objects + "]}");
    return scene;
  }
  // Inactive objects are included because the activator test looks up targets that are switched
  // off.
  engine::SceneObject* Find(std::string_view name) const { return scene->FindObjectIncludingInactive(name); }
  // Gives null both when the object is absent and when it lacks the component, so a null result
  // alone does not show that the object survived. Tests that care check Find as well.
  template <class T>
  T* Get(std::string_view name) const {
    engine::SceneObject* o = Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // Finds only a table authored through TableObject. One created on demand has a different object
  // name and is reached through Language::Instance().
  Language* Table() const { return Get<Language>("Language"); }

  // Members are destroyed in reverse order, so the world goes before the options and the registry
  // it was built with.
  engine::ComponentRegistry registry;
  engine::testing::WorldOptions options;
  std::unique_ptr<engine::testing::World> world;
  engine::Scene* scene = nullptr;
};

// `fields` is pasted right after the type, so a non-empty value must begin with a comma, as in `,
// "mode": "MANUAL"`. Left empty, the table has no authored words, runs in AUTO and reads the words
// file.
std::string TableObject(const std::string& fields = "") {
  return R"({"name": "Language", "components": [{"type": "Language")" + fields + "}]}";
}

// Builds a UI text object with the given localizers after its Text. The default "AUTHORED" is a
// marker: finding it later means that no translation was written.
std::string Label(const std::string& name, const std::string& localizers, const std::string& text = "AUTHORED") {
  return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Text", "text": ")" + text +
         R"("}, )" + localizers + "]}";
}

// ---- the choice ----

TEST(LanguageTest, TheTableChoosesTheSystemLanguageWhenWordZeroHasItElseTheDefault) {
  struct Case {
    const char* what;
    LanguageId system;
    std::string fields;
    LanguageId expected;
    const char* line = nullptr;  // null: none
  };
  // French is missing from word 0, so the choice falls to `defaultLanguage` and the line names
  // both. The MANUAL rows return before the support check, which is why Japanese survives although
  // no word has it, and why neither row expects a line.
  const std::vector<Case> cases = {
      {"Korean system, AUTO", LanguageId::Korean, "", LanguageId::Korean},
      {"French system: the default", LanguageId::French, "", LanguageId::English,
       "[ ORVO I ][ Language ] : system language French is not in the word table: English"},
      {"unknown system: the default", LanguageId::Unknown, "", LanguageId::English,
       "[ ORVO I ][ Language ] : system language Unknown is not in the word table: English"},
      {"MANUAL keeps the authored language", LanguageId::Korean, R"(, "mode": "MANUAL", "selectedLanguage": "English")",
       LanguageId::English},
      {"MANUAL keeps it even when unsupported", LanguageId::English,
       R"(, "mode": "MANUAL", "selectedLanguage": "Japanese")", LanguageId::Japanese},
      {"an authored default", LanguageId::French, R"(, "defaultLanguage": "Korean")", LanguageId::Korean,
       "[ ORVO I ][ Language ] : system language French is not in the word table: Korean"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LocalizeWorld w(c.system);
    w.Load(TableObject(c.fields));
    w.world->Step();
    EXPECT_EQ(w.Table()->selectedLanguage, c.expected);
    // Holds for the MANUAL rows too: the mode affects the language, not whether the words are
    // loaded.
    EXPECT_EQ(w.Table()->WordCount(), 3u);
    // Compared with whether a line is expected, so rows without one also prove that nothing was
    // logged about the choice.
    EXPECT_EQ(engine::Log::Contains("is not in the word table"), c.line != nullptr);
    EXPECT_TRUE(!c.line || engine::Log::Contains(c.line));
  }
}

TEST(LanguageTest, LocalizersCreatedBeforeTheTableStillSeeTheChosenLanguage) {
  LocalizeWorld w(LanguageId::Korean);
  // The label stands before the table in the object list, so its localizer asks first. Korean text
  // appears only if that request makes the choice, without waiting for the table's onCreate.
  w.Load(Label("Early", R"({"type": "TextLocalizer", "wordIndex": 1})") + "," + TableObject());
  w.world->Step();
  EXPECT_EQ(w.Get<engine::Text>("Early")->text(), "다시 하기");
  EXPECT_EQ(w.Get<TextLocalizer>("Early"), nullptr);  // gone after its first frame
}

TEST(LanguageTest, ATableCreatedOnDemandReadsTheWordsFileAndDefaultsToEnglish) {
  // The scene has no table, so the localizer's request creates one. French is not in word 0, which
  // leads to English and the text "Retry".
  LocalizeWorld french(LanguageId::French);
  french.Load(Label("Retry", R"({"type": "TextLocalizer", "wordIndex": 1})"));
  french.world->Step();
  EXPECT_EQ(french.Get<engine::Text>("Retry")->text(), "Retry");
  // Must be asked before the second world is built, while the French world is the one in use.
  Language* made = Language::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->sceneObject()->name(), "Orvo.Localize.Language");
  EXPECT_EQ(made->selectedLanguage, LanguageId::English);

  // The first world is still alive here, so Korean text shows that the second world made its own
  // table and its own choice.
  LocalizeWorld korean(LanguageId::Korean);
  korean.Load(Label("Retry", R"({"type": "TextLocalizer", "wordIndex": 1})"));
  korean.world->Step();
  EXPECT_EQ(korean.Get<engine::Text>("Retry")->text(), "다시 하기");
}

TEST(LanguageTest, AMissingOrMalformedWordsFileGivesOneLineTheDefaultAndTheAuthoredTexts) {
  struct Case {
    const char* what;
    const char* words;
    const char* line;
  };
  // Each line is matched as a substring. The "not JSON" and "unknown language" rows stop at the
  // file or the field path, which leaves the parser's own wording free to change.
  const std::vector<Case> cases = {
      {"missing", nullptr,
       "[ ORVO E ][ Language ] : words file lang/words.json not used: lang/words.json: (root): expected a JSON "
       "document, found no such file"},
      {"not JSON", "{\"words\": [", "[ ORVO E ][ Language ] : words file lang/words.json not used: lang/words.json"},
      {"a wrong field", R"({"words": [{"str": [{"lang": "English", "str": 3}]}]})",
       "[ ORVO E ][ Language ] : words file lang/words.json not used: lang/words.json: /words/0/str/0/str: expected "
       "a string, found 3"},
      {"an unknown language", R"({"words": [{"str": [{"lang": "Klingon", "str": "x"}]}]})",
       "[ ORVO E ][ Language ] : words file lang/words.json not used: lang/words.json: /words/0/str/0/lang"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The system is Korean on purpose: ending up with English can then only come from the empty
    // table, which supports no language.
    LocalizeWorld w(LanguageId::Korean, c.words);
    w.Load(TableObject() + "," + Label("Retry", R"({"type": "TextLocalizer", "wordIndex": 1})"));
    // More than one frame, so an error repeated on a later frame would show up in the count below.
    w.world->Step(2);
    EXPECT_EQ(w.Table()->selectedLanguage, LanguageId::English);
    EXPECT_EQ(w.Table()->WordCount(), 0u);
    EXPECT_EQ(w.Get<engine::Text>("Retry")->text(), "AUTHORED");
    // Adds 1 for each line with either tag. Counting the localizer's tag too means the label must
    // stay silent about its index when the table is empty, since the file's problem is already
    // reported.
    int lines = 0;
    for (const std::string& line : engine::Log::Lines())
      lines += line.find("[ Language ]") != std::string::npos || line.find("[ Localizer ]") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(engine::Log::Contains(c.line));
  }
}

// ---- lookups ----

TEST(LanguageTest, GetTranslatedGivesTheFirstMatchOrEmptyWithTheDocumentedLine) {
  struct Case {
    const char* what;
    LanguageId system;
    int index;
    std::string expected;
    const char* line;  // "" = none
  };
  // Index 3 is one past the last of the three words and gives the error. Index 2 is valid but has
  // English only, so a Korean lookup gives the warning instead. Both return an empty string, so
  // only the log tells them apart.
  const std::vector<Case> cases = {
      {"the first of a duplicated language", LanguageId::Korean, 1, "다시 하기", ""},
      {"English", LanguageId::English, 0, "Sound", ""},
      {"an index past the end", LanguageId::Korean, 3, "", "[ ORVO E ][ Language ] : Invalid word Index"},
      {"a negative index", LanguageId::Korean, -1, "", "[ ORVO E ][ Language ] : Invalid word Index"},
      {"a missing translation", LanguageId::Korean, 2, "", "[ ORVO W ][ Language ] : There is no translated words"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LocalizeWorld w(c.system);
    w.Load(TableObject());
    w.world->Step();
    // Drops what loading logged, so the checks below see the lookup's lines alone.
    engine::Log::ClearLines();
    EXPECT_EQ(w.Table()->GetTranslated(c.index), c.expected);
    // An empty `line` demands a completely empty log, not just the absence of a Language line.
    if (*c.line)
      EXPECT_TRUE(engine::Log::Contains(c.line));
    else
      EXPECT_TRUE(engine::Log::Lines().empty());
  }
}

TEST(LanguageTest, IsValidIndexCoversExactlyTheWords) {
  LocalizeWorld w(LanguageId::English);
  w.Load(TableObject());
  // No frame has to run first, because IsValidIndex fills the table itself when that has not
  // happened yet.
  Language* table = w.Table();
  EXPECT_FALSE(table->IsValidIndex(-1));
  EXPECT_TRUE(table->IsValidIndex(0));
  EXPECT_TRUE(table->IsValidIndex(2));
  EXPECT_FALSE(table->IsValidIndex(3));
}

// ---- localizers ----

TEST(LocalizerTest, TextLocalizersShowTheWordOrKeepTheAuthoredTextForAnInvalidIndex) {
  LocalizeWorld w(LanguageId::Korean);
  // Index 7 is past the three words, so "Bad" takes the invalid path and its text must stay as
  // authored.
  w.Load(TableObject() + "," + Label("Ui", R"({"type": "TextLocalizer", "wordIndex": 0})") + "," +
         Label("Bad", R"({"type": "TextLocalizer", "wordIndex": 7})") + "," +
         R"({"name": "Mesh", "components": [{"type": "TextMesh", "text": "AUTHORED"},
              {"type": "TextMeshLocalizer", "wordIndex": 1}]})");
  // Checked before any Step: the texts are set during loading, and the localizers still exist
  // then, so their `translation` and `language` can be read.
  EXPECT_EQ(w.Get<engine::Text>("Ui")->text(), "사운드");
  EXPECT_EQ(w.Get<TextLocalizer>("Ui")->translation, "사운드");
  EXPECT_EQ(w.Get<TextLocalizer>("Ui")->language, LanguageId::Korean);
  EXPECT_EQ(w.Get<engine::TextMesh>("Mesh")->text(), "다시 하기");
  EXPECT_EQ(w.Get<engine::Text>("Bad")->text(), "AUTHORED");
  EXPECT_TRUE(engine::Log::Contains("[ ORVO E ][ Localizer ] : Not valid index"));
  w.world->Step(2);
  for (const char* name : {"Ui", "Bad", "Mesh"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(w.Find(name), nullptr);  // the object stays
    // Asking for the base type covers both the Text and the TextMesh localizer. "Bad" must lose
    // its localizer as well, although it never applied a word.
    EXPECT_EQ(w.Find(name)->GetComponent<Localizer>(), nullptr);
  }
}

// A comma-joined list without outer brackets, so it can serve as root objects or as children.
// "Font" has its English entry first and Korean twice: the match goes by language, not position,
// and the first Korean entry (size 52, not 1) wins. "Untouched" lists only Japanese, so neither
// test language may move it.
constexpr const char* kEveryKind = R"(
  {"name": "Font", "components": [{"type": "RectTransform"}, {"type": "Text", "fontSize": 60},
    {"type": "FontLocalizer", "spec": [{"lang": "English", "font": "font:DejaVuSans", "fontSize": 10},
                                       {"lang": "Korean", "font": "font:WenQuanYiMicroHei", "fontSize": 52},
                                       {"lang": "Korean", "font": "font:DejaVuSans", "fontSize": 1}]}]},
  {"name": "MeshFont", "components": [{"type": "TextMesh", "fontSize": 60},
    {"type": "FontLocalizer", "spec": [{"lang": "Korean", "font": "font:WenQuanYiMicroHei", "fontSize": 40}]}]},
  {"name": "Pic", "components": [{"type": "RectTransform", "sizeDelta": [5, 5]}, {"type": "Image", "sprite": "sprite:en_pic"},
    {"type": "ImageLocalizer", "spec": [{"lang": "Korean", "sprite": "sprite:ko_pic"}]}]},
  {"name": "Sprite", "components": [{"type": "SpriteRenderer", "sprite": "sprite:en_pic"},
    {"type": "SpriteLocalizer", "spec": [{"lang": "Korean", "sprite": "sprite:ko_pic"}]}]},
  {"name": "Moved", "transform": {"position": [1, 2, 3]}, "components": [
    {"type": "SceneObjectLocalizer", "spec": [{"lang": "Korean", "deltaLocalPos": [10, -5]}]}]},
  {"name": "MovedUI", "components": [{"type": "RectTransform", "anchoredPosition": [100, 50]},
    {"type": "UILocalizer", "spec": [{"lang": "Korean", "deltaPos": [-20, 30]}]}]},
  {"name": "Untouched", "transform": {"position": [1, 2, 3]}, "components": [
    {"type": "SceneObjectLocalizer", "spec": [{"lang": "Japanese", "deltaLocalPos": [10, -5]}]}]})";

// Expects the Korean results. The search starts at `root` rather than the scene, so copies with
// the same object names are checked separately. `root` must hold all the objects of kEveryKind,
// because the lookups are used directly.
void ExpectEveryKindApplied(const LocalizeWorld& w, engine::SceneObject* root) {
  auto get = [root](const char* name) { return root ? root->FindDeep(name) : nullptr; };
  EXPECT_EQ(get("Font")->GetComponent<engine::Text>()->font()->name, "WenQuanYiMicroHei");
  EXPECT_EQ(get("Font")->GetComponent<engine::Text>()->fontSize(), 52);
  EXPECT_EQ(get("MeshFont")->GetComponent<engine::TextMesh>()->font()->name, "WenQuanYiMicroHei");
  EXPECT_EQ(get("MeshFont")->GetComponent<engine::TextMesh>()->fontSize(), 40);
  EXPECT_EQ(get("Pic")->GetComponent<engine::Image>()->sprite()->name, "ko_pic");
  // The authored width is 5, so any other value shows that the image was resized along with the
  // sprite change.
  EXPECT_NE(get("Pic")->GetComponent<engine::RectTransform>()->sizeDelta().x, 5.0f);  // native size
  EXPECT_EQ(get("Sprite")->GetComponent<engine::SpriteRenderer>()->sprite()->name, "ko_pic");
  // From (1, 2, 3) with a shift of (10, -5): x is 1 + 10 = 11, y is 2 - 5 = -3, and z keeps 3
  // because the shift has no third part.
  const engine::Vector3 moved = get("Moved")->transform().localPosition();
  EXPECT_FLOAT_EQ(moved.x, 11);
  EXPECT_FLOAT_EQ(moved.y, -3);
  EXPECT_FLOAT_EQ(moved.z, 3);
  // From (100, 50) with a shift of (-20, 30): 100 - 20 = 80 and 50 + 30 = 80.
  const engine::Vector2 ui = get("MovedUI")->GetComponent<engine::RectTransform>()->anchoredPosition();
  EXPECT_FLOAT_EQ(ui.x, 80);
  EXPECT_FLOAT_EQ(ui.y, 80);
  EXPECT_FLOAT_EQ(get("Untouched")->transform().localPosition().x, 1);
  (void)w;
}

TEST(LocalizerTest, EachKindAppliesOnceAtCreationAndShiftsDoNotAccumulate) {
  LocalizeWorld w(LanguageId::Korean);
  w.Load(TableObject() + R"(, {"name": "Root", "components": [{"type": "RectTransform"}], "children": [)" + kEveryKind +
         "]}");
  engine::SceneObject* root = w.Find("Root");
  // Runs before any frame, so everything must already be applied when loading returns.
  ExpectEveryKindApplied(w, root);
  // Frames, and a deactivation and reactivation, apply nothing again: the
  // localizers removed themselves.
  w.world->Step(3);
  root->SetActive(false);
  root->SetActive(true);
  w.world->Step(2);
  // The shifts are what would expose a second pass: "Moved" would go from 11 to 21 and "MovedUI"
  // from 80 to 60.
  ExpectEveryKindApplied(w, root);
  EXPECT_TRUE(root->GetComponentsInChildren<Localizer>(true).empty());
}

TEST(LocalizerTest, AnInstantiatedTemplateAppliesWhenItIsCreated) {
  LocalizeWorld w(LanguageId::Korean);
  // The file name without its folder and extension is the name given to InstantiateTemplate below,
  // so the two must change together.
  engine::Assets::Of(w.world->engine(), w.registry)
      .AddSource("templates/every.json",
                 std::string(R"({"name": "Root", "components": [{"type": "RectTransform"}], "children": [)") +
                     kEveryKind + "]}");
  // The scene starts with the table alone and runs two frames, so the language is settled before a
  // copy exists.
  w.Load(TableObject());
  w.world->Step(2);
  // The second copy guards the template itself. If the first had written its shift back, "Moved"
  // would start at 11 and end at 21.
  for (int copy = 0; copy < 2; ++copy) {
    SCOPED_TRACE(copy);
    std::vector<std::string> errors;
    engine::SceneObject* root = engine::InstantiateTemplate(*w.scene, w.registry, "every", nullptr, &errors);
    // The message is evaluated only when the check fails, which is when `errors` has a first
    // element to print.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_NE(root, nullptr);
    w.world->Step(2);
    ExpectEveryKindApplied(w, root);
  }
}

TEST(LocalizerTest, EnglishLeavesObjectsWithoutAnEnglishEntryAsAuthored) {
  LocalizeWorld w(LanguageId::English);
  w.Load(TableObject() + "," + kEveryKind);
  // "Font" is the one object here with an English entry, so its size drops from 60 to 10. The
  // others list only Korean or Japanese and keep their authored values.
  EXPECT_EQ(w.Get<engine::Text>("Font")->font()->name, "DejaVuSans");
  EXPECT_EQ(w.Get<engine::Text>("Font")->fontSize(), 10);
  EXPECT_EQ(w.Get<engine::Image>("Pic")->sprite()->name, "en_pic");
  EXPECT_FLOAT_EQ(w.Find("Moved")->transform().localPosition().x, 1);
  EXPECT_FLOAT_EQ(w.Get<engine::RectTransform>("MovedUI")->anchoredPosition().x, 100);
}

TEST(LocalizationActivatorTest, TargetsFollowTheLanguageAndTheLastEntryWins) {
  LocalizeWorld w(LanguageId::Korean);
  // Entries are applied in order, each setting its target active exactly when its language is the
  // chosen one. With Korean, "KoOnly" turns on and "EnOnly" off. "Twice" is turned on by its
  // Korean entry and then off by its English one, so it ends inactive.
  w.Load(TableObject() + R"(,
    {"name": "KoOnly", "active": false}, {"name": "EnOnly"}, {"name": "Twice"},
    {"name": "Switch", "components": [{"type": "LocalizationActivator", "activeTarget": [
      {"lang": "Korean", "target": "@/KoOnly"}, {"lang": "English", "target": "@/EnOnly"},
      {"lang": "Korean", "target": "@/Twice"}, {"lang": "English", "target": "@/Twice"}]}]})");
  w.world->Step(2);
  EXPECT_TRUE(w.Find("KoOnly")->activeSelf());
  EXPECT_FALSE(w.Find("EnOnly")->activeSelf());
  EXPECT_FALSE(w.Find("Twice")->activeSelf());
  EXPECT_NE(w.Get<LocalizationActivator>("Switch"), nullptr);  // it stays
}

// ---- the system language ----

TEST(SystemLanguageTest, LocalesAndCodesMapToTheLanguageList) {
  struct Case {
    const char* locale;
    LanguageId expected;
  };
  // The rows cover what the mapping must ignore or fold: encoding and modifier suffixes, "-" as
  // well as "_", and letter case ("EN-gb"). Chinese depends on region or script: CN, SG and Hans
  // give Simplified, TW and HK give Traditional, and a bare "zh" stays plain Chinese. "iw" and
  // "in" are the older codes for Hebrew and Indonesian.
  const std::vector<Case> cases = {
      {"ko_KR.UTF-8", LanguageId::Korean},
      {"ko", LanguageId::Korean},
      {"en_US.UTF-8", LanguageId::English},
      {"fr_FR@euro", LanguageId::French},
      {"C", LanguageId::Unknown},
      {"C.UTF-8", LanguageId::Unknown},
      {"POSIX", LanguageId::Unknown},
      {"", LanguageId::Unknown},
      {"xx_YY", LanguageId::Unknown},
      {"zh_CN.UTF-8", LanguageId::ChineseSimplified},
      {"zh_SG", LanguageId::ChineseSimplified},
      {"zh-Hans", LanguageId::ChineseSimplified},
      {"zh_TW", LanguageId::ChineseTraditional},
      {"zh_HK.Big5", LanguageId::ChineseTraditional},
      {"zh", LanguageId::Chinese},
      {"nb_NO", LanguageId::Norwegian},
      {"nn", LanguageId::Norwegian},
      {"no", LanguageId::Norwegian},
      {"sr_RS", LanguageId::SerboCroatian},
      {"hr", LanguageId::SerboCroatian},
      {"bs", LanguageId::SerboCroatian},
      {"he_IL", LanguageId::Hebrew},
      {"iw", LanguageId::Hebrew},
      {"id_ID", LanguageId::Indonesian},
      {"in", LanguageId::Indonesian},
      {"pt_BR", LanguageId::Portuguese},
      {"EN-gb", LanguageId::English},
      {"af", LanguageId::Afrikaans},
      {"vi_VN", LanguageId::Vietnamese},
      {"eu_ES", LanguageId::Basque},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(engine::LanguageFromLocale(c.locale), c.expected);
  }
}

TEST(SystemLanguageTest, TheLangFlagWinsOverTheLocaleUnlessItIsUnknown) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* flag;
    LanguageId expected;
    bool logged;
  };
  // The first non-empty variable decides, in the order LC_ALL, LC_MESSAGES, LANG. In the third row
  // LC_ALL is "C", which gives Unknown without falling through to the French value behind it. An
  // empty flag counts as none given, and the unknown "qq" hands the choice back to the locale.
  const std::vector<Case> cases = {
      {"", "", "ko_KR.UTF-8", "", LanguageId::Korean, false},
      {"", "fr_FR", "ko_KR.UTF-8", "", LanguageId::French, false},
      {"C", "fr_FR", "ko_KR.UTF-8", "", LanguageId::Unknown, false},
      {"", "", "", "", LanguageId::Unknown, false},
      {"", "", "fr_FR.UTF-8", "ko", LanguageId::Korean, false},
      {"", "", "ko_KR.UTF-8", "en", LanguageId::English, false},
      {"", "", "ko_KR.UTF-8", "qq", LanguageId::Korean, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " / " + c.flag);
    ::setenv("LC_ALL", c.lcAll, 1);
    ::setenv("LC_MESSAGES", c.lcMessages, 1);
    ::setenv("LANG", c.lang, 1);
    // Emptied for each row, so a logged complaint counts only for the row that caused it.
    engine::Log::ClearLines();
    EXPECT_EQ(engine::AppInfo::Local(c.flag).systemLanguage, c.expected);
    // Compared with `logged` in both directions: a known flag or an empty one must not produce the
    // line.
    EXPECT_EQ(engine::Log::Contains("[ Language ] unknown --lang code \"qq\": the system locale decides"), c.logged);
  }
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  ::unsetenv("LANG");
}

}  // namespace
}  // namespace Orvo::Localize
