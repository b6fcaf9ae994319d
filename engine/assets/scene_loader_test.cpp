/*
 * Feeds small JSON scenes and templates to the loader and compares both the error texts and the
 * built object tree with fixed expectations. The fixture registers the test component types,
 * installs the assets and adds the sprite and design sources as text; a test then adds what
 * templates it needs before it loads a scene that names them. Errors are collected in a list that
 * the loader appends to, so a test that loads twice into one list sees both results together. The
 * broken documents come first as tables of input and expected messages, followed by value reading,
 * references, templates and loading by file path.
 */
#include "engine/assets/scene_loader.h"

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/assets/test_components.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

using asset_test::Bouncer;
using asset_test::Everything;
using asset_test::Level;
using asset_test::Marker;
using asset_test::Mood;
using asset_test::Mover;
using asset_test::Probe;

// The names matter to the tests: "img_hole" is the near match offered for the misspelt "img_hoel",
// and both sprites are looked up again by name in the round trip. Renaming one changes expected
// messages.
constexpr const char* kSprites = R"({"sprites": [
  {"name": "img_hole", "size": [0.2, 0.2], "shapes": [{"type": "ellipse", "size": [0.2, 0.2], "color": "#000000"}]},
  {"name": "img_target", "size": [2, 2], "shapes": [{"type": "rect", "size": [2, 2]}]}
]})";

// The first record has no "$id" and is reached as "#1"; the second is reached as "#boss" through
// its "$id". Its "next" points back into the same file, so reading "boss" also tests a design
// record that refers to another: the round trip follows it to the speed 2.5.
constexpr const char* kLevels = R"({"type": "Level", "records": [
  {"id": 1, "mood": "Angry", "speed": 2.5},
  {"$id": "boss", "id": 2, "mood": "Sleepy", "next": "asset:design/levels#1"}
]})";

// The round trip refers to this file as "asset:design/guns", with no "#id", and expects this
// record. Its "levels" entry names the same record as the scene's own "level" field, which lets
// the test check that both lead to one object.
constexpr const char* kGuns =
    R"({"type": "Gun", "records": [{"label": "rayGun", "levels": ["asset:design/levels#boss"]}]})";

// GoogleTest builds a new fixture object for each TEST_F, so sources, component types and sound
// names added inside one test do not reach the fixture of the next.
class SceneLoaderTest : public ::testing::Test {
 protected:
  // The component types are registered before Assets::Install receives the registry, and the
  // sources are added before a test can load a scene. Templates are left to the tests that use
  // them.
  SceneLoaderTest() {
    asset_test::RegisterTestComponents(registry);
    assets = &Assets::Install(engine, "", registry);
    assets->AddSource("sprites/test.json", kSprites);
    assets->AddSource("design/levels.json", kLevels);
    assets->AddSource("design/guns.json", kGuns);
  }

  // The fixed file name is part of the expected messages: "scenes/test.scene.json" opens those
  // that concern the scene's own text, while faults inside a template or design file carry that
  // file's name. Changing it here means changing kAt and the messages written out in full.
  Scene* Load(std::string_view json, std::vector<std::string>& errors) {
    return LoadSceneFromString(engine, registry, json, "scenes/test.scene.json", &errors);
  }
  // Declared before the engine so that it is destroyed after it: members are torn down in reverse
  // order, and the assets installed on the engine were given this registry.
  ComponentRegistry registry;
  Engine engine;
  // Points at the object that Assets::Install returned a reference to; the fixture does not delete
  // it.
  Assets* assets = nullptr;
};

// ---- broken documents: each yields exactly these errors ----

struct BrokenCase {
  // Shown through SCOPED_TRACE when an expectation fails, since the cases of a table share the
  // same lines of test code.
  const char* name;
  std::string scene;
  // The complete list in the order of reporting. An additional message, a missing one or a
  // different order fails the case.
  std::vector<std::string> errors;
};

// Wraps a components array, brackets included, in a scene with one root named "A". For example
// "[]" becomes {"objects": [{"name": "A", "components": []}]}. The fixed name lets a component
// refer to its own object as "@/A", which the reference cases rely on.
std::string Obj(std::string_view components) {
  return std::string(R"({"objects": [{"name": "A", "components": )") + std::string(components) + "}]}";
}

// File name and JSON pointer of the first component of an Obj scene. It ends in a slash so that a
// field name can follow directly: kAt + "count: ..." gives "/objects/0/components/0/count: ...".
// An error about the component itself has no such slash and is written out in full.
const std::string kAt = "scenes/test.scene.json: /objects/0/components/0/";

// One fault gives one message, with two exceptions. {"x": 1, "w": 2} for a 2D vector reports the
// unknown "w" at v2/w and then the missing "y" at v2. A design file that does not exist is
// reported once under its own name and once at the field that asked for it. Spelling suggestions
// are part of the text, so a new component type, sprite or member with a closer name can change
// them: "Prob" must still lead to "Probe". Field and enum lists follow the test components, as in
// "Probe (value, other, peer)".
std::vector<BrokenCase> BrokenCases() {
  return {
      {"unknown component type",
       Obj(R"([{"type": "Everythin"}])"),
       {kAt + "type: expected a registered component type, found \"Everythin\" (did you mean \"Everything\"?)"}},
      {"component without type",
       Obj(R"([{"value": 1}])"),
       {"scenes/test.scene.json: /objects/0/components/0: expected a component with a \"type\" string, found an "
        "object"}},
      {"unknown field",
       Obj(R"([{"type": "Probe", "valeu": 1}])"),
       {kAt + "valeu: expected a field of Probe (value, other, peer), found unknown field \"valeu\""}},
      {"unknown field of a type with none",
       Obj(R"([{"type": "Marker", "x": 1}])"),
       {kAt + "x: expected no fields (Marker has none), found unknown field \"x\""}},
      {"string for int",
       Obj(R"([{"type": "Everything", "count": "3"}])"),
       {kAt + "count: expected a 32-bit integer, found \"3\""}},
      {"fraction for int",
       Obj(R"([{"type": "Everything", "count": 2.5}])"),
       {kAt + "count: expected a 32-bit integer, found 2.5"}},
      {"int out of range",
       Obj(R"([{"type": "Everything", "count": 3000000000}])"),
       {kAt + "count: expected a 32-bit integer, found 3000000000"}},
      {"bool as number",
       Obj(R"([{"type": "Everything", "flag": 1}])"),
       {kAt + "flag: expected true or false, found 1"}},
      {"number as string", Obj(R"([{"type": "Everything", "label": 7}])"), {kAt + "label: expected a string, found 7"}},
      {"float overflow",
       Obj(R"([{"type": "Everything", "ratio": 1e39}])"),
       {kAt + "ratio: expected a number within the range of a float, found 1e+39"}},
      {"unknown enum name",
       Obj(R"([{"type": "Everything", "mood": "Happy"}])"),
       {kAt + "mood: expected one of Calm, Angry, Sleepy, found \"Happy\""}},
      {"unknown enum number",
       Obj(R"([{"type": "Everything", "mood": 3}])"),
       {kAt + "mood: expected one of Calm = 0, Angry = 1, Sleepy = 5, found 3"}},
      {"enum as object",
       Obj(R"([{"type": "Everything", "mood": {}}])"),
       {kAt + "mood: expected a name (Calm, Angry, Sleepy) or its number, found an object"}},
      {"short vector",
       Obj(R"([{"type": "Everything", "v2": [1]}])"),
       {kAt + "v2: expected a 2D vector [x, y] or {\"x\": x, \"y\": y}, found an array of 1 element"}},
      {"vector element",
       Obj(R"([{"type": "Everything", "v3": [1, "2", 3]}])"),
       {kAt + "v3/1: expected a number, found \"2\""}},
      {"vector object member",
       Obj(R"([{"type": "Everything", "v2": {"x": 1, "w": 2}}])"),
       {kAt + "v2/w: expected a member of a 2D vector [x, y] or {\"x\": x, \"y\": y}, found unknown member \"w\"",
        kAt + "v2: expected a 2D vector [x, y] or {\"x\": x, \"y\": y} with member \"y\", found an object"}},
      {"bad colour",
       Obj(R"([{"type": "Everything", "color": "#12345"}])"),
       {kAt + "color: expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1, found \"#12345\""}},
      {"colour channel",
       Obj(R"([{"type": "Everything", "color": [1, 0, 255]}])"),
       {kAt + "color/2: expected a colour channel from 0 to 1, found 255"}},
      {"unknown curve preset",
       Obj(R"([{"type": "Everything", "curve": "bouncy"}])"),
       {kAt + "curve: expected a curve: a preset (linear, easeInOut, constant, zero, one) or keys [[time, value, "
              "inTangent, outTangent], ...], found \"bouncy\""}},
      {"curve key",
       Obj(R"([{"type": "Everything", "curve": [[0, 0], [1, 1, 0]]}])"),
       {kAt + "curve/1: expected a key [time, value] or [time, value, inTangent, outTangent], found an array of 3 "
              "elements"}},
      {"gradient stop time",
       Obj(R"([{"type": "Everything", "gradient": [[0, "#ffffff"], [2, "#000000"]]}])"),
       {kAt + "gradient/1/0: expected a stop time from 0 to 1, found 2"}},
      {"array expected",
       Obj(R"([{"type": "Everything", "numbers": 3}])"),
       {kAt + "numbers: expected an array, found 3"}},
      {"array element",
       Obj(R"([{"type": "Everything", "numbers": [1, true]}])"),
       {kAt + "numbers/1: expected a 32-bit integer, found true"}},
      {"nested record field",
       Obj(R"([{"type": "Everything", "infos": [{"name": 3}]}])"),
       {kAt + "infos/0/name: expected a string, found 3"}},
      {"nested record unknown member",
       Obj(R"([{"type": "Everything", "info": {"nmae": "x"}}])"),
       {kAt + "info/nmae: expected a field of Info (name, distance, position, sprite), found unknown field \"nmae\""}},
      {"map value",
       Obj(R"([{"type": "Everything", "weights": {"a": 1, "b": "x"}}])"),
       {kAt + "weights/b: expected a number, found \"x\""}},
      {"missing sprite",
       Obj(R"([{"type": "Everything", "sprite": "sprite:img_hoel"}])"),
       {kAt + "sprite: expected a sprite of the library, found \"sprite:img_hoel\" (no such sprite) (did you mean "
              "\"img_hole\"?)"}},
      {"sprite without prefix",
       Obj(R"([{"type": "Everything", "sprite": "img_hole"}])"),
       {kAt + "sprite: expected a sprite reference \"sprite:<name>\", found \"img_hole\""}},
      {"sound without prefix",
       Obj(R"([{"type": "Everything", "sound": "reload"}])"),
       {kAt + "sound: expected a sound \"sound:<name>\", found \"reload\""}},
      {"design record id",
       Obj(R"([{"type": "Everything", "level": "asset:design/levels#9"}])"),
       {kAt + "level: expected the id of a record of design/levels.json, found \"asset:design/levels#9\" (no record "
              "has id \"9\")"}},
      {"design record type",
       Obj(R"([{"type": "Everything", "level": "asset:design/guns#1"}])"),
       {kAt + "level: expected a Level record, found \"asset:design/guns#1\" (a Gun)"}},
      {"design file",
       Obj(R"([{"type": "Everything", "level": "asset:design/lvls#1"}])"),
       {"design/lvls.json: (root): expected a JSON document, found no such file",
        kAt + "level: expected a design file that loads, found \"asset:design/lvls#1\" (design/lvls.json is missing "
              "or unreadable)"}},
      {"design reference syntax",
       Obj(R"([{"type": "Everything", "level": "design/levels#1"}])"),
       {kAt + "level: expected a design reference \"asset:design/<file>#<id>\", found \"design/levels#1\""}},
      {"reference to nothing",
       Obj(R"([{"type": "Everything", "target": "@/Nope"}])"),
       {kAt + "target: expected an object at \"@/Nope\", found none: the scene has no root \"Nope\""}},
      {"reference to a missing child",
       Obj(R"([{"type": "Everything", "target": "@/A/B"}])"),
       {kAt + "target: expected an object at \"@/A/B\", found none: \"/A\" has no child \"B\""}},
      {"reference syntax",
       Obj(R"([{"type": "Everything", "target": "A/B"}])"),
       {kAt + "target: expected an object reference \"@/path\", found \"A/B\""}},
      {"reference without a slash",
       Obj(R"([{"type": "Everything", "target": "@A"}])"),
       {kAt + "target: expected a reference \"@/path\", \"@./path\" or \"@/path#Type\", found \"@A\""}},
      {"component reference for an object",
       Obj(R"([{"type": "Everything", "target": "@/A#Everything"}])"),
       {kAt + "target: expected an object reference \"@/path\", found \"@/A#Everything\" (a component reference)"}},
      {"no component of the field's type",
       Obj(R"([{"type": "Everything", "probe": "@/A"}])"),
       {kAt + "probe: expected an object with a component of the field's type, found \"@/A\" (its components: "
              "Everything)"}},
      {"component of another type",
       Obj(R"([{"type": "Everything", "probe": "@/A#Everything"}])"),
       {kAt + "probe: expected a component of the field's type, found \"@/A#Everything\" (a Everything is not one)"}},
      {"component missing on the object",
       Obj(R"([{"type": "Everything", "probe": "@/A#Probe"}])"),
       {kAt + "probe: expected a Probe on \"/A\", found \"@/A#Probe\" (its components: Everything)"}},
      {"unknown component type in a reference",
       Obj(R"([{"type": "Everything", "probe": "@/A#Prob"}])"),
       {kAt + "probe: expected a registered component type after '#', found \"@/A#Prob\" (did you mean \"Probe\"?)"}},
      {"ambiguous path",
       R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "B"}],
           "components": [{"type": "Everything", "target": "@/A/B"}]}]})",
       {kAt + "target: expected a unique path \"@/A/B\", found 2 objects named \"B\" under \"/A\""}},
      {"unknown object member",
       R"({"objects": [{"name": "A", "chidren": []}]})",
       {"scenes/test.scene.json: /objects/0/chidren: expected a member of a scene object (name, active, layer, "
        "transform, components, children), found unknown member \"chidren\" (did you mean \"children\"?)"}},
      {"layer out of range",
       R"({"objects": [{"name": "A", "layer": 40}]})",
       {"scenes/test.scene.json: /objects/0/layer: expected a layer from 0 to 31, found 40"}},
      {"transform member",
       R"({"objects": [{"name": "A", "transform": {"pos": [1, 2]}}]})",
       {"scenes/test.scene.json: /objects/0/transform/pos: expected a member of a transform (position, rotation, "
        "scale), found unknown member \"pos\""}},
      {"object that is not an object",
       R"({"objects": [3]})",
       {"scenes/test.scene.json: /objects/0: expected a scene object {\"name\": ..., \"components\": [...], ...} or "
        "a template instance, found 3"}},
      {"scene without objects",
       R"({"name": "x"})",
       {"scenes/test.scene.json: (root): expected a scene with an \"objects\" array, found an object"}},
      {"unknown scene member",
       R"({"objects": [], "camera": 1})",
       {"scenes/test.scene.json: /camera: expected a member of a scene (name, objects), found unknown member "
        "\"camera\""}},
      {"duplicate member",
       R"({"objects": [], "objects": []})",
       {"scenes/test.scene.json: /objects: expected each member once, found a second \"objects\""}},
      {"missing template",
       R"({"objects": [{"template": "stages/nope"}]})",
       {"scenes/test.scene.json: /objects/0/template: expected a template of templates/, found \"stages/nope\" "
        "(there is no templates/stages/nope.json)"}},
      {"template name leaving the folder",
       R"({"objects": [{"template": "../secret"}]})",
       {"scenes/test.scene.json: /objects/0/template: expected a template name below templates/ "
        "(\"stages/thief1\"), found \"../secret\""}},
  };
}

// The cases run one after another against the same engine and assets, so a case must not depend on
// being the first to load something.
TEST_F(SceneLoaderTest, BrokenDocumentsReportEachErrorWithFileAndPointer) {
  for (const BrokenCase& c : BrokenCases()) {
    SCOPED_TRACE(c.name);
    // A new list for each case, because the loader appends to the one it is given.
    std::vector<std::string> errors;
    Scene* scene = Load(c.scene, errors);
    // A faulty document still yields a scene, even {"name": "x"} with no objects array or an
    // object list holding just the number 3. Null is kept for text that cannot be parsed, which
    // has its own test below.
    EXPECT_NE(scene, nullptr);
    // Compares whole messages, so a change to the wording in the loader has to be made here as
    // well.
    EXPECT_EQ(errors, c.errors);
  }
}

// Checks which file an error is pinned on: a fault written in a template names the template, while
// a fault in an instance's overrides names the scene that holds them.
TEST_F(SceneLoaderTest, TemplateErrorsNameTheTemplateFile) {
  // "a" holds an instance of "b", and "b" one of "a". Starting from "a", the loop closes at the
  // reference inside b.json, so the error is placed there and its text spells the chain "a -> b ->
  // a".
  assets->AddSource("templates/a.json", R"({"name": "A", "children": [{"template": "b"}]})");
  assets->AddSource("templates/b.json", R"({"name": "B", "children": [{"template": "a"}]})");
  // Two children share the name "T", so the override path "T" matches both and must be refused
  // instead of picking the first.
  assets->AddSource("templates/two.json", R"({"name": "Two", "children": [{"name": "T"}, {"name": "T"}]})");
  // The value is wrong for an integer field. Used twice in one scene it is reported once, since
  // the fault lies in the template's text and not in the instances.
  assets->AddSource("templates/bad.json", R"({"name": "Bad", "components": [{"type": "Probe", "value": "x"}]})");
  // The "#Probe" and "#Prob" cases differ in what fails: the first type is registered but absent
  // from the template's root, the second is not registered at all and so gets a spelling
  // suggestion.
  const std::vector<BrokenCase> cases = {
      {"cycle",
       R"({"objects": [{"template": "a"}]})",
       {"templates/b.json: /children/0/template: expected a template that does not contain itself, found \"a\" (a -> "
        "b -> a)"}},
      {"override of nothing",
       R"({"objects": [{"template": "two", "overrides": {"U": {"active": false}}}]})",
       {"scenes/test.scene.json: /objects/0/overrides/U: expected \"U\" to name an object of template \"two\", found "
        "none"}},
      {"ambiguous override",
       R"({"objects": [{"template": "two", "overrides": {"T": {"active": false}}}]})",
       {"scenes/test.scene.json: /objects/0/overrides/T: expected \"T\" to name one object of template \"two\", "
        "found 2 (it must be unique)"}},
      {"override of a missing component",
       R"({"objects": [{"template": "two", "overrides": {"#Probe": {}}}]})",
       {"scenes/test.scene.json: /objects/0/overrides/#Probe: expected \"#Probe\" to name a Probe of template "
        "\"two\", found none"}},
      {"override of an unknown type",
       R"({"objects": [{"template": "two", "overrides": {"#Prob": {}}}]})",
       {"scenes/test.scene.json: /objects/0/overrides/#Prob: expected a registered component type in \"#Prob\", "
        "found \"Prob\" (did you mean \"Probe\"?)"}},
      {"unknown override member",
       R"({"objects": [{"template": "two", "overrides": {"": {"activ": false}}}]})",
       {"scenes/test.scene.json: /objects/0/overrides//activ: expected a member of an object override (name, "
        "active, layer, transform), found unknown member \"activ\" (did you mean \"active\"?)"}},
      {"error inside a template used twice",
       R"({"objects": [{"template": "bad"}, {"template": "bad"}]})",
       {"templates/bad.json: /components/0/value: expected a 32-bit integer, found \"x\""}},
      {"bad override value",
       R"({"objects": [{"template": "bad", "overrides": {"#Probe": {"value": 4, "peer": 1}}}]})",
       // The override replaces the broken value, so only its own error remains.
       {"scenes/test.scene.json: /objects/0/overrides/#Probe/peer: expected a component reference \"@/path#Type\", "
        "found 1"}},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> errors;
    // The returned scene is ignored, as this table is about the messages alone.
    Load(c.scene, errors);
    EXPECT_EQ(errors, c.errors);
  }
}

// A component whose described field "type" collides with the member that selects the component
// type in a scene file. A value written there could not be told apart from the type name.
class Typed : public Component {
 public:
  int type = 0;
  // The field name given here is what the loader compares with its reserved members, not the name
  // of the C++ variable.
  static void Describe(Fields<Typed>& f) { f("type", &Typed::type); }
};

// Typed is registered in this test and not in the fixture, so it stays out of the other tests. The
// scene text itself is well formed; the error arises from the fields that the class describes.
TEST_F(SceneLoaderTest, AFieldNamedLikeAReservedMemberIsReported) {
  registry.Register<Typed>("Typed");
  std::vector<std::string> errors;
  Load(Obj(R"([{"type": "Typed"}])"), errors);
  EXPECT_EQ(errors, std::vector<std::string>{kAt + "type: expected a component type without a field named \"type\", "
                                                   "found Typed (scene files use \"type\" for every component)"});
}

// Places four faults across two objects to show that none of them stops the load. The expected
// order is that of the objects and their components, with B's layer reported ahead of its
// component.
TEST_F(SceneLoaderTest, EveryErrorOfADocumentIsReportedAndTheRestStillLoads) {
  std::vector<std::string> errors;
  Scene* scene = Load(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "value": "one"}, {"type": "Nope"}, {"type": "Probe", "value": 7}]},
    {"name": "B", "layer": -1, "components": [{"type": "Everything", "count": 1.5, "label": "kept"}]}
  ]})",
                      errors);
  ASSERT_NE(scene, nullptr);
  // An ASSERT, because the next lines index into the list.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[0].find("/objects/0/components/0/value"), std::string::npos);
  EXPECT_NE(errors[1].find("/objects/0/components/1/type"), std::string::npos);
  EXPECT_NE(errors[2].find("/objects/1/layer"), std::string::npos);
  EXPECT_NE(errors[3].find("/objects/1/components/0/count"), std::string::npos);
  // Broken values keep their defaults; good ones are read; bad components are left out.
  auto probes = scene->FindPath("/A")->GetComponents<Probe>();
  // Object A lists three components, but the one of type "Nope" is left out. The two probes are
  // therefore the first and third entries of the file, and probes[1] is the one with the value 7.
  ASSERT_EQ(probes.size(), 2u);
  // "one" is not an integer, so the field stays at 0 while the component itself is kept.
  EXPECT_EQ(probes[0]->value, 0);
  EXPECT_EQ(probes[1]->value, 7);
  auto* e = scene->FindPath("/B")->GetComponent<Everything>();
  EXPECT_EQ(e->count, 0);
  // The field after the broken "count" is still read, so one bad value does not end the reading of
  // its component.
  EXPECT_EQ(e->label, "kept");
}

TEST_F(SceneLoaderTest, TextThatIsNotJsonGivesNoSceneAndAPositionedError) {
  std::vector<std::string> errors;
  EXPECT_EQ(Load("{\"objects\": [1,\n  ]}", errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  // rfind with start position 0 can match only at the beginning, so this is a prefix test. The
  // rest of the message is left open, and the full text is printed on failure.
  EXPECT_EQ(errors[0].rfind("scenes/test.scene.json: /objects: line 2, column 3: expected JSON, syntax error", 0), 0u)
      << errors[0];
  // A refused text must not leave an empty scene behind in the engine.
  EXPECT_EQ(engine.sceneCount(), 0u);
}

TEST_F(SceneLoaderTest, ErrorsAreLoggedWhenNoListIsGiven) {
  // Drops lines logged earlier in the process, so that the check below can be met only by this
  // load.
  Log::ClearLines();
  // Leaves out the error list, whose default of null sends the messages to the log.
  LoadSceneFromString(engine, registry, Obj(R"([{"type": "Probe", "value": true}])"), "scenes/x.scene.json");
  EXPECT_TRUE(Log::Contains(
      "[ Assets ] scenes/x.scene.json: /objects/0/components/0/value: expected a 32-bit integer, found true"));
}

// ---- every field type, read back ----

TEST_F(SceneLoaderTest, EveryFieldTypeRoundTrips) {
  // Makes "reload" a known sound before the scene refers to it. The fixture supplies sprites and
  // design records but no sounds.
  assets->AddSoundName("reload");
  std::vector<std::string> errors;
  // Sets many kinds of field in one component, with references that look both forward ("@/Other")
  // and back to the holder itself. Apart from the position with its three numbers, several vectors
  // leave out z to show the default used in each place.
  Scene* scene = Load(R"({"name": "RoundTrip", "objects": [
    {"name": "Holder", "layer": 3, "transform": {"position": [1, 2, 3], "rotation": 90, "scale": [2, 3]},
     "components": [{
      "type": "Everything",
      "flag": true, "count": -12, "big": 9007199254740993, "ratio": 0.25, "precise": 0.1,
      "label": "héllo \"q\"",
      "v2": {"x": 1.5, "y": -2}, "v3": [4, 5],
      "color": "#FF800040",
      "curve": [[0, 0, 0, 2], [1, 1, 2, 0]],
      "gradient": {"colors": [[0, "#FF0000"], [1, [0, 0, 1]]], "alphas": [[0, 1], [1, 0.5]]},
      "mood": "Sleepy",
      "sprite": "sprite:img_target",
      "sound": "sound:reload",
      "target": "@/Other/Leaf",
      "probe": "@/Other#Probe",
      "level": "asset:design/levels#boss",
      "gun": "asset:design/guns",
      "numbers": [3, 1, 2],
      "targets": ["@/Other", "@/Holder", null],
      "info": {"name": "thief", "distance": 80, "position": [0, 1, 0], "sprite": "sprite:img_hole"},
      "infos": [{"name": "a"}, {"distance": 5}],
      "weights": {"b": 2, "a": 0.5}
     }, {"type": "Bouncer", "speed": 3, "bounces": 2, "enabled": false}]},
    {"name": "Other", "components": [{"type": "Probe", "value": 9}], "children": [{"name": "Leaf", "active": false}]}
  ]})",
                      errors);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(errors, std::vector<std::string>{});
  EXPECT_EQ(scene->name(), "RoundTrip");

  SceneObject* holder = scene->FindPath("/Holder");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->layer(), 3);
  EXPECT_EQ(holder->transform().localPosition(), Vector3(1, 2, 3));
  // A single number for "rotation" is the angle about z, in degrees.
  EXPECT_NEAR(holder->transform().localEulerAngles().z, 90, 1e-3);
  // The missing z of a scale becomes 1, not 0 as for the vector field "v3" below; a 0 would
  // flatten the object.
  EXPECT_EQ(holder->transform().localScale(), Vector3(2, 3, 1));

  const auto* e = holder->GetComponent<Everything>();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->flag);
  EXPECT_EQ(e->count, -12);
  // This is 2^53 + 1, which a double cannot hold. Were the number read through a double, it would
  // come back as 9007199254740992.
  EXPECT_EQ(e->big, 9007199254740993);
  EXPECT_FLOAT_EQ(e->ratio, 0.25f);
  EXPECT_DOUBLE_EQ(e->precise, 0.1);
  EXPECT_EQ(e->label, "héllo \"q\"");
  EXPECT_EQ(e->v2, Vector2(1.5f, -2));
  EXPECT_EQ(e->v3, Vector3(4, 5, 0));
  // "#FF800040" splits into FF, 80, 00 and 40, which are 255, 128, 0 and 64. Divided by 255 they
  // give 1, about 0.502, 0 and about 0.251, the last being alpha.
  EXPECT_EQ(e->color, Color(1, 128 / 255.0f, 0, 64 / 255.0f));
  ASSERT_EQ(e->curve.length(), 2u);
  // The four numbers of a key are time, value, incoming and outgoing tangent. The extra
  // parentheses keep the commas of the braces from splitting the macro's arguments.
  EXPECT_EQ(e->curve.keys()[0], (Keyframe{0, 0, 0, 2}));
  EXPECT_EQ(e->curve.keys()[1], (Keyframe{1, 1, 2, 0}));
  ASSERT_EQ(e->gradient.colorKeys().size(), 2u);
  EXPECT_EQ(e->gradient.colorKeys()[1].color, Color(0, 0, 1, 1));
  // In the form with separate "colors" and "alphas", the alpha comes from its own keys: the blue
  // stop at time 1 has alpha 1, yet the result there is 0.5.
  EXPECT_FLOAT_EQ(e->gradient.Evaluate(1).a, 0.5f);
  EXPECT_EQ(e->mood, Mood::Sleepy);
  ASSERT_NE(e->sprite, nullptr);
  EXPECT_EQ(e->sprite->name, "img_target");
  EXPECT_EQ(e->sound.name, "reload");
  SceneObject* other = scene->FindPath("/Other");
  EXPECT_EQ(e->target.get(), other->FindPath("Leaf"));
  EXPECT_EQ(e->probe.get(), other->GetComponent<Probe>());
  ASSERT_NE(e->level, nullptr);
  EXPECT_EQ(e->level->id, 2);
  EXPECT_EQ(e->level->mood, Mood::Sleepy);
  // Follows the record's own reference "asset:design/levels#1" to the first record, whose speed is
  // 2.5.
  ASSERT_NE(e->level->next, nullptr);
  EXPECT_FLOAT_EQ(e->level->next->speed, 2.5f);
  ASSERT_NE(e->gun, nullptr);
  EXPECT_EQ(e->gun->label, "rayGun");
  ASSERT_EQ(e->gun->levels.size(), 1u);
  // The gun's list and the component's field name the same record and must yield the same one, not
  // two separate readings of it.
  EXPECT_EQ(e->gun->levels[0], e->level);
  EXPECT_EQ(e->numbers, (std::vector<int>{3, 1, 2}));
  ASSERT_EQ(e->targets.size(), 3u);
  EXPECT_EQ(e->targets[0].get(), other);
  EXPECT_EQ(e->targets[1].get(), holder);
  // A null in the list keeps its place as an empty reference, so the array still has three
  // entries.
  EXPECT_FALSE(e->targets[2]);
  EXPECT_EQ(e->info.name, "thief");
  EXPECT_EQ(e->info.distance, 80);
  EXPECT_EQ(e->info.position, Vector3(0, 1, 0));
  ASSERT_NE(e->info.sprite, nullptr);
  EXPECT_EQ(e->info.sprite->name, "img_hole");
  ASSERT_EQ(e->infos.size(), 2u);
  EXPECT_EQ(e->infos[0].name, "a");
  EXPECT_EQ(e->infos[1].distance, 5);
  EXPECT_EQ(e->weights, (std::map<std::string, float>{{"a", 0.5f}, {"b", 2}}));

  const auto* b = holder->GetComponent<Bouncer>();
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(b->speed, 3);
  // The scene does not mention "direction", so this is the default of the component.
  EXPECT_EQ(b->direction, Vector2(1, 0));
  EXPECT_EQ(b->bounces, 2);
  // "enabled" stands beside the fields in the JSON but sets the state of the component itself.
  EXPECT_FALSE(b->enabled());
  EXPECT_FALSE(other->FindPath("Leaf")->activeSelf());
}

// Covers the second way to write a value: a vector as an object, a colour as three channels, a
// curve by preset name, a gradient as one colour or as plain stops, and an enum by number.
TEST_F(SceneLoaderTest, AlternativeValueFormsReadTheSame) {
  std::vector<std::string> errors;
  Scene* scene = Load(R"({"objects": [
    {"name": "A", "components": [{"type": "Everything", "v3": {"x": 1, "y": 2, "z": 3}, "color": [0.5, 0.5, 0.5],
                                  "curve": "linear", "gradient": "#00FF00", "mood": 1, "count": 4.0}]},
    {"name": "B", "components": [{"type": "Everything", "gradient": [[0, "#FF000000"], [1, "#FF0000FF"]]}]}
  ]})",
                      errors);
  EXPECT_EQ(errors, std::vector<std::string>{});
  const auto* a = scene->FindPath("/A")->GetComponent<Everything>();
  EXPECT_EQ(a->v3, Vector3(1, 2, 3));
  EXPECT_EQ(a->color, Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_FLOAT_EQ(a->curve.Evaluate(0.5f), AnimationCurve::Linear().Evaluate(0.5f));
  // A gradient given as one colour is the same at any time, so 0.3 is an arbitrary point to
  // sample.
  EXPECT_EQ(a->gradient.Evaluate(0.3f), Color(0, 1, 0, 1));
  EXPECT_EQ(a->mood, Mood::Angry);
  // 4.0 has no fractional part and is accepted for an integer field, whereas 2.5 is refused in the
  // table of broken documents.
  EXPECT_EQ(a->count, 4);
  const auto* b = scene->FindPath("/B")->GetComponent<Everything>();
  // With plain stops the alpha is taken from the colours: 00 at time 0 and FF at time 1, so
  // halfway it is 0.5.
  EXPECT_FLOAT_EQ(b->gradient.Evaluate(0.5f).a, 0.5f);
}

// ---- references and the lifecycle ----

TEST_F(SceneLoaderTest, ReferencesResolveForwardAndBeforeOnCreate) {
  std::vector<std::string> errors;
  // First and Later refer to each other, so neither order of building could satisfy both if
  // references were set as each object is built. "@/First" without a type picks the first
  // component that fits the field, here a Probe.
  Scene* scene = Load(R"({"objects": [
    {"name": "First", "components": [{"type": "Probe", "value": 1, "peer": "@/Later#Probe", "other": "@/Later/Deep"}]},
    {"name": "Later", "components": [{"type": "Probe", "value": 2, "peer": "@/First"}],
     "children": [{"name": "Deep"}]},
    {"name": "Sleeping", "active": false, "components": [{"type": "Probe", "peer": "@/First#Probe"}]}
  ]})",
                      errors);
  ASSERT_EQ(errors, std::vector<std::string>{});
  auto* first = scene->FindPath("/First")->GetComponent<Probe>();
  auto* later = scene->FindPath("/Later")->GetComponent<Probe>();
  auto* sleeping = scene->FindPath("/Sleeping")->GetComponent<Probe>();
  EXPECT_TRUE(first->created);
  // Recorded while onCreate ran. It shows that the peer was linked and its value 2 read by then,
  // although Later stands after First in the file.
  EXPECT_EQ(first->peerValueAtCreate, 2);
  EXPECT_EQ(first->otherAtCreate, "/Later/Deep");
  EXPECT_EQ(later->peerValueAtCreate, 1);
  // Inactive at load: not created, but its references are already set.
  EXPECT_FALSE(sleeping->created);
  EXPECT_EQ(sleeping->peer.get(), first);
  // Activating the object runs the onCreate that was held back at load, and the peer's value 1 is
  // then seen through the reference set earlier.
  scene->FindPath("/Sleeping")->SetActive(true);
  EXPECT_TRUE(sleeping->created);
  EXPECT_EQ(sleeping->peerValueAtCreate, 1);
}

TEST_F(SceneLoaderTest, RelativeReferencesStartAtTheTemplateRoot) {
  // "@." is the template's root itself. "@./Left/../Right" goes down to Left, up to the root again
  // and down to Right, so it ends at the same object as "@./Right".
  assets->AddSource("templates/pair.json", R"({"name": "Pair",
    "components": [{"type": "Probe", "other": "@./Left", "peer": "@./Right#Probe"}],
    "children": [{"name": "Left", "components": [{"type": "Probe", "other": "@.", "peer": "@./Left/../Right"}]},
                 {"name": "Right", "components": [{"type": "Probe", "other": "@.", "value": 5}]}]})");
  std::vector<std::string> errors;
  Scene* scene = Load(R"({"objects": [{"template": "pair", "name": "P1"}, {"template": "pair", "name": "P2"},
                                      {"name": "Top", "components": [{"type": "Probe", "other": "@./P2/Left"}]}]})",
                      errors);
  ASSERT_EQ(errors, std::vector<std::string>{});
  // The same checks run on both instances. If the references were tied to the first instance or to
  // the template, the second pass would fail.
  for (const char* root : {"/P1", "/P2"}) {
    SCOPED_TRACE(root);
    SceneObject* r = scene->FindPath(root);
    auto* p = r->GetComponent<Probe>();
    EXPECT_EQ(p->other.get(), r->FindPath("Left"));
    EXPECT_EQ(p->peer.get(), r->FindPath("Right")->GetComponent<Probe>());
    auto* left = r->FindPath("Left")->GetComponent<Probe>();
    EXPECT_EQ(left->other.get(), r);
    EXPECT_EQ(left->peer.get(), r->FindPath("Right")->GetComponent<Probe>());
    EXPECT_EQ(r->FindPath("Right")->GetComponent<Probe>()->other.get(), r);
  }
  // At scene level "@./" is "@/".
  EXPECT_EQ(scene->FindPath("/Top")->GetComponent<Probe>()->other.get(), scene->FindPath("/P2/Left"));
}

// ---- templates ----

TEST_F(SceneLoaderTest, ATemplateUsedThreeTimesGivesThreeIndependentSubtrees) {
  // The root's "target" is written as "@./Target", so it has to lead to a different object in each
  // of the three instances checked below.
  assets->AddSource("templates/stages/thief.json", R"({
    "name": "Thief", "transform": {"position": [0, 5]},
    "components": [{"type": "Everything", "count": 1, "label": "thief", "info": {"name": "THIEF", "distance": 50},
                    "numbers": [1, 2], "target": "@./Target"}],
    "children": [
      {"name": "Target", "components": [{"type": "Mover", "speed": 1}, {"type": "Probe", "value": 10}]},
      {"name": "Decor", "active": true}
    ]})");
  std::vector<std::string> errors;
  Scene* scene = Load(R"({"objects": [{"name": "Stages", "children": [
    {"template": "stages/thief", "name": "Stage1"},
    {"template": "stages/thief", "name": "Stage2", "active": false, "transform": {"position": [3, 4, 1]},
     "overrides": {
       "#Everything": {"count": 2, "info": {"distance": 70}},
       "Target#Mover": {"speed": 4, "enabled": false},
       "Decor": {"active": false, "name": "Scenery"}
     }},
    {"template": "stages/thief", "name": "Stage3", "layer": 7,
     "overrides": {"#Everything": {"numbers": [9], "label": "third"}, "Target": {"transform": {"scale": 2}}},
     "components": [{"type": "Marker"}], "children": [{"name": "Extra"}]}
  ]}]})",
                      errors);
  ASSERT_EQ(errors, std::vector<std::string>{});

  SceneObject* s1 = scene->FindPath("/Stages/Stage1");
  SceneObject* s2 = scene->FindPath("/Stages/Stage2");
  SceneObject* s3 = scene->FindPath("/Stages/Stage3");
  // Stops here on a missing object, since the lines below use these pointers without further
  // checks.
  ASSERT_TRUE(s1 && s2 && s3);
  auto* e1 = s1->GetComponent<Everything>();
  auto* e2 = s2->GetComponent<Everything>();
  auto* e3 = s3->GetComponent<Everything>();
  ASSERT_TRUE(e1 && e2 && e3);
  EXPECT_NE(e1, e2);
  EXPECT_NE(e2, e3);

  // Stage1: the template as authored.
  EXPECT_EQ(e1->count, 1);
  EXPECT_EQ(e1->info.name, "THIEF");
  EXPECT_EQ(e1->info.distance, 50);
  EXPECT_EQ(s1->transform().localPosition(), Vector3(0, 5, 0));
  EXPECT_EQ(e1->target.get(), s1->FindPath("Target"));
  EXPECT_TRUE(s1->FindPath("Target")->GetComponent<Mover>()->enabled());

  // Stage2: root members, a merged nested record, a component and an object override.
  EXPECT_FALSE(s2->activeSelf());
  EXPECT_EQ(s2->transform().localPosition(), Vector3(3, 4, 1));
  EXPECT_EQ(e2->count, 2);
  // The override gives just {"distance": 70}. Merged into {"name": "THIEF", "distance": 50} it
  // yields THIEF and 70, so the name survives.
  EXPECT_EQ(e2->info.name, "THIEF");
  EXPECT_EQ(e2->info.distance, 70);
  EXPECT_EQ(e2->label, "thief");
  EXPECT_EQ(e2->target.get(), s2->FindPath("Target"));
  auto* m2 = s2->FindPath("Target")->GetComponent<Mover>();
  EXPECT_FLOAT_EQ(m2->speed, 4);
  EXPECT_FALSE(m2->enabled());
  // The override finds the object by the template's name "Decor" and then renames it, so
  // afterwards it can be reached only as "Scenery".
  EXPECT_EQ(s2->FindPath("Decor"), nullptr);
  ASSERT_NE(s2->FindPath("Scenery"), nullptr);
  EXPECT_FALSE(s2->FindPath("Scenery")->activeSelf());

  // Stage3: arrays are replaced, extra components and children are added.
  EXPECT_EQ(s3->layer(), 7);
  // [9] takes the place of [1, 2]; merging by position would have left [9, 2].
  EXPECT_EQ(e3->numbers, std::vector<int>{9});
  EXPECT_EQ(e3->label, "third");
  // A single number scales the three axes alike, unlike [2, 3], which leaves z at 1.
  EXPECT_EQ(s3->FindPath("Target")->transform().localScale(), Vector3(2, 2, 2));
  EXPECT_NE(s3->GetComponent<Marker>(), nullptr);
  EXPECT_NE(s3->FindPath("Extra"), nullptr);
  EXPECT_EQ(e3->target.get(), s3->FindPath("Target"));

  // Their state is their own.
  e1->numbers.push_back(42);
  s1->FindPath("Target")->GetComponent<Probe>()->value = 99;
  EXPECT_EQ(e2->numbers, (std::vector<int>{1, 2}));
  EXPECT_EQ(s2->FindPath("Target")->GetComponent<Probe>()->value, 10);
  EXPECT_EQ(s3->FindPath("Target")->GetComponent<Probe>()->value, 10);
  EXPECT_TRUE(s1->FindPath("Target")->GetComponent<Probe>()->created);
  // Stage2 is inactive, so the components below it have their values but have not been through
  // onCreate.
  EXPECT_FALSE(s2->FindPath("Target")->GetComponent<Probe>()->created);
}

TEST_F(SceneLoaderTest, OuterOverridesWinOverInnerOnes) {
  // The value starts as 1 here, becomes 2 in the variant and 3 in the instance "Mine", so the
  // number read back tells which layer won.
  assets->AddSource("templates/base.json", R"({"name": "Base",
    "children": [{"name": "Target", "components": [{"type": "Probe", "value": 1}]}]})");
  // A variant: a template whose root is an instance of another.
  assets->AddSource("templates/variant.json", R"({"template": "base", "name": "Variant",
    "overrides": {"Target#Probe": {"value": 2}, "Target": {"layer": 4}}})");
  std::vector<std::string> errors;
  // Uses the variant as a plain root, as a root with its own override and as a child of an
  // ordinary object.
  Scene* scene = Load(R"({"objects": [
    {"template": "variant"},
    {"template": "variant", "name": "Mine", "overrides": {"Target#Probe": {"value": 3}}},
    {"name": "Group", "children": [{"template": "variant", "name": "Inner"}]}
  ]})",
                      errors);
  ASSERT_EQ(errors, std::vector<std::string>{});
  EXPECT_EQ(scene->FindPath("/Variant/Target")->GetComponent<Probe>()->value, 2);
  EXPECT_EQ(scene->FindPath("/Variant/Target")->layer(), 4);
  EXPECT_EQ(scene->FindPath("/Mine/Target")->GetComponent<Probe>()->value, 3);
  // "Mine" overrides just the value, so the layer 4 set by the variant must come through from the
  // level beneath.
  EXPECT_EQ(scene->FindPath("/Mine/Target")->layer(), 4);
  EXPECT_EQ(scene->FindPath("/Group/Inner/Target")->GetComponent<Probe>()->value, 2);
}

TEST_F(SceneLoaderTest, TemplatesInstanceAtRunTimeWithTheirLifecycle) {
  // Mixes both kinds of reference: "@./Glow" stays within the instance, while "@/Manager#Probe"
  // reaches an object that already lives in the scene.
  assets->AddSource("templates/pickup.json", R"({"name": "Pickup",
    "components": [{"type": "Probe", "value": 3, "other": "@./Glow", "peer": "@/Manager#Probe"}],
    "children": [{"name": "Glow"}]})");
  std::vector<std::string> errors;
  Scene* scene = Load(R"({"objects": [{"name": "Manager", "components": [{"type": "Probe", "value": 8}]}]})", errors);
  ASSERT_EQ(errors, std::vector<std::string>{});
  // Runs a frame first, so the instances below are added to a scene that is already running and
  // not to one still being built.
  engine.Tick(0.02f);

  SceneObject* parent = scene->FindPath("/Manager");
  // Built below Manager, which gives it the path "/Manager/Pickup"; the second instance passes
  // null as parent and becomes the root "/Big".
  SceneObject* a = InstantiateTemplate(*scene, registry, "pickup", parent, &errors);
  SceneObject* b = InstantiateFromString(*scene, registry, R"({"template": "pickup", "name": "Big",
      "overrides": {"#Probe": {"value": 30}}})",
                                         nullptr, &errors);
  ASSERT_EQ(errors, std::vector<std::string>{});
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->path(), "/Manager/Pickup");
  EXPECT_EQ(b->path(), "/Big");
  auto* pa = a->GetComponent<Probe>();
  auto* pb = b->GetComponent<Probe>();
  EXPECT_TRUE(pa->created);
  // The manager's value, read during onCreate. References of a template built at run time are
  // therefore resolved before its lifecycle starts, as in a scene load.
  EXPECT_EQ(pa->peerValueAtCreate, 8);
  EXPECT_EQ(pa->otherAtCreate, "/Manager/Pickup/Glow");
  EXPECT_EQ(pb->value, 30);
  EXPECT_EQ(pb->otherAtCreate, "/Big/Glow");

  // An unknown template gives null and adds one message to the list, which the check above found
  // empty.
  EXPECT_EQ(InstantiateTemplate(*scene, registry, "nothing", nullptr, &errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("there is no templates/nothing.json"), std::string::npos);
}

TEST_F(SceneLoaderTest, SceneFilesLoadFromTheAssetsFolder) {
  // Adds the scene text under the same relative path that LoadSceneFile is given below.
  assets->AddSource("scenes/menu.scene.json", R"({"objects": [{"name": "Menu"}]})");
  std::vector<std::string> errors;
  Scene* scene = LoadSceneFile(engine, registry, "scenes/menu.scene.json", &errors);
  ASSERT_NE(scene, nullptr);
  // The document has no "name", so the file name supplies it, and ".scene.json" is dropped as a
  // whole: "menu.scene.json" becomes "menu".
  EXPECT_EQ(scene->name(), "menu");
  EXPECT_NE(scene->FindPath("/Menu"), nullptr);
  // A file that does not exist gives null. The list is the one from the first load, so finding a
  // single message in it also shows that the first load reported nothing.
  EXPECT_EQ(LoadSceneFile(engine, registry, "scenes/none.scene.json", &errors), nullptr);
  EXPECT_EQ(errors, std::vector<std::string>{"scenes/none.scene.json: (root): expected a JSON document, found no such "
                                             "file"});
}

}  // namespace
}  // namespace engine
