// Cross promotion through the real loop: the full-screen promotion, the
// "More games" button with its weighted list, the badge and its swing.
#include "publisher/promotion/cross_promotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/services/register.h"
#include "engine/services/scripted_ad_network.h"
#include "engine/services/sdk_services.h"
#include "engine/services/url_opener.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/register.h"
#include "publisher/core/register.h"
#include "publisher/core/sdk_test_world.h"
#include "publisher/promotion/badge.h"

namespace Pellam {
namespace {

// Three sprites that stand for video clips. Their names matter most: the tests read the name of
// the displayed sprite to tell which clip is playing.
constexpr const char* kClips = R"({"sprites": [
  {"name": "clip_a", "size": [1, 1], "shapes": [{"type": "rect", "size": [1, 1], "color": "#ff0000"}]},
  {"name": "clip_b", "size": [1, 1], "shapes": [{"type": "rect", "size": [1, 1], "color": "#00ff00"}]},
  {"name": "clip_c", "size": [1, 1], "shapes": [{"type": "rect", "size": [1, 1], "color": "#0000ff"}]}
]})";

// One game world with scripted services, a known package id and the clip art. Each test, and each
// case of the table tests, builds a new one, so shows, picks and opened links start from nothing.
struct Rig {
  Rig() : world(Options()) {
    engine::SdkServices::InstallScripted(world.engine(), std::make_shared<engine::ScriptedAdNetwork>());
    // Entries whose link carries this id count as advertising the running app, which is how the
    // "Own" entries below come to be dropped.
    engine::SdkServices::Of(world.engine()).appInfo.packageId = "com.orvo.quorl";
    engine::Assets::Of(world.engine(), registry).AddSource("sprites/clips.json", kClips);
    // The SDK logger writes its warnings at this level.
    engine::Assets::Of(world.engine(), registry).AddSource("design/HalcyxSettings.json", testing::SettingsJson());
    // Comes last, so that a later search of the log finds only lines written after the set-up.
    engine::Log::ClearLines();
  }
  // Called from the constructor's initialiser list, before its body: the component types have to
  // be in the registry when the world is built on it.
  engine::testing::WorldOptions Options() {
    engine::RegisterUIComponents(registry);
    engine::RegisterServiceComponents(registry);
    RegisterPellamTypes(registry);
    engine::testing::WorldOptions o;
    o.registry = &registry;
    return o;
  }
  const std::vector<std::string>& opened() { return engine::UrlOpener::Of(world.engine()).opened(); }
  // Must stay declared before `world`: members are built in this order, and Options() fills the
  // registry while the world is being built. It also makes the registry outlive the world, which
  // was given a pointer to it.
  engine::ComponentRegistry registry;
  engine::testing::World world;
};

// ---- CrossPromotion ----

std::string PromotionScene(const std::string& entries) {
  // Player starts inactive and holds the video, the white cover and the close control, so showing
  // or hiding that one object switches them all. That is why the tests look for its children with
  // FindIncludingInactive() before the first show.
  return R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "CrossPromotion", "components": [{"type": "RectTransform"}, {"type": "CrossPromotion",
       "_cpList": [)" +
         entries + R"(],
       "_videoPlayer": "@/Canvas/CrossPromotion/Player#VideoPlayer",
       "_playerRect": "@/Canvas/CrossPromotion/Player#RectTransform",
       "_screen": "@/Canvas/CrossPromotion/Player/Screen#Image",
       "_closeButton": "@/Canvas/CrossPromotion/Player/Close#Button",
       "_clickArea": "@/Canvas/CrossPromotion/Player/Video#Button"}], "children": [
      {"name": "Player", "active": false, "components": [{"type": "RectTransform"}, {"type": "VideoPlayer",
         "targetImage": "@/Canvas/CrossPromotion/Player/Video#Image"}], "children": [
        {"name": "Video", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
        {"name": "Screen", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]}]}]})";
}

// The second entry has no link and must be dropped, which leaves the clips a, b and c in that
// order. It shares its clip with the entry after it, so the link tells those two apart.
constexpr const char* kThreeGames = R"(
  {"clip": "sprite:clip_a", "aos_downloadURL": "https://play.example/store?id=com.maker.one"},
  {"clip": "sprite:clip_b", "aos_downloadURL": ""},
  {"clip": "sprite:clip_b", "aos_downloadURL": "https://play.example/store?id=com.maker.two"},
  {"clip": "sprite:clip_c", "aos_downloadURL": "https://play.example/store?id=com.maker.three"})";

TEST(CrossPromotionTest, StageEndsShowTheEntriesInTurnAndRoundAgain) {
  Rig r;
  ASSERT_NE(r.world.LoadScene(PromotionScene(kThreeGames)), nullptr);
  // The 1 is the position in the authored list, counted from 0.
  EXPECT_TRUE(engine::Log::Contains("[HALCYX][WARN] Removing CP entry 1 because it does not contain store url"));
  auto* cp = engine::Scene::Find("CrossPromotion")->GetComponent<CrossPromotion>();
  auto* player = engine::Scene::FindIncludingInactive("Player")->GetComponent<engine::VideoPlayer>();
  auto* video = engine::Scene::FindIncludingInactive("Video")->GetComponent<engine::Image>();
  std::vector<std::string> shown;
  // Five shows of three usable entries go once through the list and two steps into the next round.
  for (int stageEnd = 0; stageEnd < 5; ++stageEnd) {
    cp->ShowCP();
    // The picture is read after a full frame, once the player has had its turn to put the clip's
    // sprite on the target image.
    r.world.Step(1);
    shown.push_back(video->sprite()->name);
    EXPECT_TRUE(cp->IsShowing());
    EXPECT_TRUE(player->IsAudioTrackMuted(0));
    engine::Scene::Find("Close")->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(cp->IsShowing());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"clip_a", "clip_b", "clip_c", "clip_a", "clip_b"}));
  EXPECT_TRUE(player->isPlaying()) << "closing hides the surface, the player runs on";
}

TEST(CrossPromotionTest, TheVideoComesOutOfAWhiteFlashAndATapOpensItsStorePage) {
  Rig r;
  ASSERT_NE(r.world.LoadScene(PromotionScene(kThreeGames)), nullptr);
  auto* cp = engine::Scene::Find("CrossPromotion")->GetComponent<CrossPromotion>();
  // A tap before any show finds an empty current entry and must open nothing.
  cp->OnClickCP();
  EXPECT_TRUE(r.opened().empty()) << "nothing shown yet";
  cp->ShowCP();
  auto* screen = engine::Scene::Find("Screen")->GetComponent<engine::Image>();
  EXPECT_FLOAT_EQ(screen->color().a, 1);
  // Half of the 0.3 s fade. The wide bounds only ask that the cover is partly clear, whatever
  // curve the tween follows.
  r.world.StepSeconds(0.15f);
  EXPECT_GT(screen->color().a, 0.05f);
  EXPECT_LT(screen->color().a, 0.95f);
  // Now 0.35 s in all, past the end of the fade.
  r.world.StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(screen->color().a, 0);
  // The tap area was inactive when onCreate() wired it, so this also shows that the listener works
  // once the player is active.
  engine::Scene::Find("Video")->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(r.opened(), std::vector<std::string>{"https://play.example/store?id=com.maker.one"});
}

TEST(CrossPromotionTest, HidingThenShowingMovesOnToTheNextEntry) {
  Rig r;
  ASSERT_NE(r.world.LoadScene(PromotionScene(kThreeGames)), nullptr);
  auto* cp = engine::Scene::Find("CrossPromotion")->GetComponent<CrossPromotion>();
  cp->ShowCP();
  cp->HideCP();
  cp->ShowCP();
  // Each show moves the counter, and hiding does not move it back. The second show gives "two",
  // because the entry without a link no longer takes a turn.
  EXPECT_EQ(cp->currentCP().aos_downloadURL, "https://play.example/store?id=com.maker.two");
}

TEST(CrossPromotionTest, AnEmptyListShowsNothing) {
  Rig r;
  ASSERT_NE(r.world.LoadScene(PromotionScene("")), nullptr);
  auto* cp = engine::Scene::Find("CrossPromotion")->GetComponent<CrossPromotion>();
  // ShowCP() returns before it touches the player object, which therefore stays inactive.
  cp->ShowCP();
  EXPECT_FALSE(cp->IsShowing());
}

// ---- CPButton ----

struct Entry {
  std::string name;
  std::string clip = "sprite:clip_a";
  // Held as text because it is pasted into the JSON without quotes, so "-2" and "0.5" arrive there
  // as numbers.
  std::string weight = "1";
  std::string url;
};

// Writes the entries as a design record. An empty clip leaves the "videoClip" key out altogether,
// while an empty link is written as an empty string.
std::string VideoList(const std::vector<Entry>& entries) {
  std::string list;
  for (const Entry& e : entries) {
    if (!list.empty()) list += ",";
    list += R"({"name": ")" + e.name + R"(", "weight": )" + e.weight + R"(, "androidUrl": ")" + e.url + "\"" +
            (e.clip.empty() ? "" : R"(, "videoClip": ")" + e.clip + "\"") + "}";
  }
  return R"({"type": "CPVideoList", "records": [{"list": [)" + list + "]}]}";
}

// The scene names neither a player nor a list for the button, so onCreate() has to find the
// VideoPlayer on the same object and the list in the design record. The Button sits on the child
// "Go".
constexpr const char* kButtonScene = R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"},
  {"type": "Canvas"}], "children": [
  {"name": "MoreGames", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "VideoPlayer"},
     {"type": "CPButton"}], "children": [
    {"name": "Go", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]}]})";

std::string Url(const std::string& id) { return "https://play.example/store?id=" + id; }

TEST(CPButtonTest, UnusableEntriesAreDroppedAndTheRestSortedHeaviestFirst) {
  // Each case gives the authored list, the names left in their final order, and the warnings
  // expected. In the weights case 3 leads, the two entries of weight 1 keep their authored order,
  // 0.5 follows, and -2 counts as 0 and comes last.
  const struct {
    const char* name;
    std::vector<Entry> entries;
    std::vector<std::string> kept;
    std::vector<std::string> lines;
  } cases[] = {
      {"own package",
       {{"Own", "sprite:clip_a", "5", Url("com.orvo.quorl")}, {"Other", "sprite:clip_b", "1", Url("com.maker.x")}},
       {"Other"},
       {"[HALCYX][WARN] Removing Own because it is targeting this game"}},
      {"no clip or link",
       {{"NoClip", "", "1", Url("com.maker.a")},
        {"NoLink", "sprite:clip_a", "1", ""},
        {"Fine", "sprite:clip_a", "1", Url("com.maker.b")}},
       {"Fine"},
       {"[HALCYX][WARN] Removing NoClip because it does not contain store url or video",
        "[HALCYX][WARN] Removing NoLink because it does not contain store url or video"}},
      {"weights",
       {{"Light", "sprite:clip_a", "0.5", Url("a")},
        {"TieFirst", "sprite:clip_a", "1", Url("b")},
        {"Heavy", "sprite:clip_a", "3", Url("c")},
        {"TieSecond", "sprite:clip_a", "1", Url("d")},
        {"Negative", "sprite:clip_a", "-2", Url("e")}},
       {"Heavy", "TieFirst", "TieSecond", "Light", "Negative"},
       {"[HALCYX][WARN] The weight -2 of Negative is counted as 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    // The list has to be there before the scene loads, because the button reads it in onCreate().
    engine::Assets::Of(r.world.engine(), r.registry).AddSource("design/VideoList.json", VideoList(c.entries));
    ASSERT_NE(r.world.LoadScene(kButtonScene), nullptr);
    auto* button = engine::Scene::Find("MoreGames")->GetComponent<CPButton>();
    std::vector<std::string> kept;
    for (const VideoAndUrl& e : button->entries()) kept.push_back(e.name);
    EXPECT_EQ(kept, c.kept);
    for (const std::string& line : c.lines) EXPECT_TRUE(engine::Log::Contains(line)) << line;
  }
}

TEST(CPButtonTest, ANonFiniteWeightCountsAsZero) {
  Rig r;
  auto& assets = engine::Assets::Of(r.world.engine(), r.registry);
  assets.AddSource("design/VideoList.json", VideoList({{"NaN", "sprite:clip_a", "1", Url("a")},
                                                       {"Inf", "sprite:clip_a", "1", Url("b")},
                                                       {"One", "sprite:clip_b", "1", Url("c")}}));
  // JSON has no NaN: the record is bent after it is read. The button works
  // on its own copy, so the record keeps what it holds.
  auto* record = assets.Record<CPVideoList>(CPButton::VIDEO_LIST_RECORD);
  ASSERT_NE(record, nullptr);
  // Changes the loaded record in memory; the button reads the same record when the scene comes up.
  record->list[0].weight = std::numeric_limits<float>::quiet_NaN();
  record->list[1].weight = std::numeric_limits<float>::infinity();
  ASSERT_NE(r.world.LoadScene(kButtonScene), nullptr);
  auto* button = engine::Scene::Find("MoreGames")->GetComponent<CPButton>();
  ASSERT_EQ(button->entries().size(), 3u);
  // The two bent weights become 0, so the entry authored last moves to the front with its weight
  // of 1.
  EXPECT_EQ(button->entries()[0].name, "One");
  EXPECT_TRUE(engine::Log::Contains("The weight nan of NaN is counted as 0"));
  EXPECT_TRUE(engine::Log::Contains("The weight inf of Inf is counted as 0"));
  // The correction to 0 was made in the button's copy and must not show in the record.
  EXPECT_TRUE(std::isnan(record->list[0].weight));
  engine::SceneObject* object = button->sceneObject();
  // Each switch off and on makes the button draw again. The weights add up to 1 + 0 + 0, so every
  // draw belongs to index 0.
  for (int i = 0; i < 50; ++i) {
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(button->mediaIndex(), 0) << "only the weighted entry is ever drawn";
  }
}

// Three ways to end with an empty list: no resource, one entry that is dropped, and a record of
// another type. Each logs its own cause first and then the common error.
TEST(CPButtonTest, WithNothingLeftItLogsAndRemovesItself) {
  const struct {
    const char* name;
    const char* list;  // null: no "VideoList" resource
    const char* line;
  } cases[] = {
      {"no resource", nullptr, "[HALCYX][ERROR] No \"VideoList\" resource"},
      {"only this app", "own", "[HALCYX][WARN] Removing Own because it is targeting this game"},
      {"not a list", "wrong", "[HALCYX][ERROR] The \"VideoList\" resource is no CPVideoList"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    auto& assets = engine::Assets::Of(r.world.engine(), r.registry);
    // The pointer is tested first because a std::string must not be built from null. The words
    // "own" and "wrong" only choose which source is added.
    if (c.list && std::string(c.list) == "own")
      assets.AddSource("design/VideoList.json", VideoList({{"Own", "sprite:clip_a", "1", Url("com.orvo.quorl")}}));
    if (c.list && std::string(c.list) == "wrong")
      assets.AddSource("design/VideoList.json", R"({"type": "HalcyxSettings", "records": [{}]})");
    ASSERT_NE(r.world.LoadScene(kButtonScene), nullptr);
    // A frame is run so that the removal asked for in onCreate() is done before the object is
    // looked up.
    r.world.Step(1);
    EXPECT_TRUE(engine::Log::Contains(c.line));
    EXPECT_TRUE(engine::Log::Contains("[HALCYX][ERROR] No CP video and url found!"));
    EXPECT_EQ(engine::Scene::FindIncludingInactive("MoreGames"), nullptr);
  }
}

// The object has no VideoPlayer either, so this also covers a pick without a player. It has a
// usable entry, and for that reason it stays in the scene.
TEST(CPButtonTest, WithoutAButtonItLogsAndWiresNothing) {
  Rig r;
  engine::Assets::Of(r.world.engine(), r.registry)
      .AddSource("design/VideoList.json", VideoList({{"One", "sprite:clip_a", "1", Url("a")}}));
  ASSERT_NE(r.world.LoadScene(R"({"objects": [{"name": "Lonely", "components": [{"type": "CPButton"}]}]})"), nullptr);
  EXPECT_TRUE(engine::Log::Contains("[HALCYX][ERROR] CPButton Lonely has no Button among its children; no store link"));
  EXPECT_NE(engine::Scene::Find("Lonely"), nullptr);
}

TEST(CPButtonTest, WeightsThreeAndOnePickTheFirstAboutThreeTimesInFour) {
  Rig r;
  engine::Assets::Of(r.world.engine(), r.registry)
      .AddSource("design/VideoList.json", VideoList({{"Three", "sprite:clip_a", "3", Url("com.maker.three")},
                                                     {"One", "sprite:clip_b", "1", Url("com.maker.one")}}));
  ASSERT_NE(r.world.LoadScene(kButtonScene), nullptr);
  auto* object = engine::Scene::Find("MoreGames");
  auto* button = object->GetComponent<CPButton>();
  int first = 0;
  // About 3000 of the 4000 draws should pick the first entry. The standard deviation is near 27
  // draws, or 0.007 as a share, so the tolerance of 0.03 leaves more than four of them on each
  // side.
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) {
    object->SetActive(false);
    object->SetActive(true);
    // The comparison adds 1 when the heavier entry was drawn and 0 otherwise.
    first += button->mediaIndex() == 0;
  }
  EXPECT_NEAR(static_cast<double>(first) / kDraws, 0.75, 0.03);
  engine::Scene::Find("Go")->GetComponent<engine::Button>()->Click();
  // The last draw is random, so the expected link is taken from the current index instead of being
  // fixed.
  EXPECT_EQ(r.opened().back(), button->entries()[static_cast<size_t>(button->mediaIndex())].androidUrl);
}

TEST(CPButtonTest, LosingFocusStopsAndRegainingItPicksAgain) {
  Rig r;
  engine::Assets::Of(r.world.engine(), r.registry)
      .AddSource("design/VideoList.json",
                 VideoList({{"A", "sprite:clip_a", "1", Url("a")}, {"B", "sprite:clip_b", "1", Url("b")}}));
  ASSERT_NE(r.world.LoadScene(kButtonScene), nullptr);
  auto* player = engine::Scene::Find("MoreGames")->GetComponent<engine::VideoPlayer>();
  EXPECT_TRUE(player->isPlaying()) << "enabled: picked and playing";
  // The last field is the focus state: false for lost here, true for regained below. The event
  // takes effect in the Step() after it.
  r.world.engine().PushEvent({engine::PlatformEvent::Kind::AppFocus, {}, 0, false});
  r.world.Step(1);
  EXPECT_FALSE(player->isPlaying());
  const size_t callsBefore = player->calls().size();
  r.world.engine().PushEvent({engine::PlatformEvent::Kind::AppFocus, {}, 0, true});
  r.world.Step(1);
  EXPECT_TRUE(player->isPlaying());
  // Regaining focus makes exactly two calls on the player, one to set the clip and one to play it.
  ASSERT_EQ(player->calls().size(), callsBefore + 2);
  // Asks whether the call starts with this text. The rest of the name is left open, since either
  // clip may be drawn.
  EXPECT_EQ(player->calls()[callsBefore].rfind("clip clip_", 0), 0u);
  EXPECT_EQ(player->calls().back(), "play");
}

// ---- Badge and Rotate ----

TEST(BadgeTest, TwoIconsAlternateOnEveryRefreshAndATapOpensTheShownGame) {
  Rig r;
  ASSERT_NE(r.world.LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"},
    {"type": "Canvas"}], "children": [{"name": "Badge", "components": [{"type": "RectTransform"}, {"type": "Image"},
    {"type": "Button"}, {"type": "Badge", "iconImage": "@/Canvas/Badge#Image", "contents": [
      {"sprite": "sprite:clip_a", "androidUrl": "https://play.example/store?id=com.maker.a"},
      {"sprite": "sprite:clip_b", "androidUrl": "https://play.example/store?id=com.maker.b"}]}]}]}]})"),
            nullptr);
  auto* badge = engine::Scene::Find("Badge")->GetComponent<Promotion::Badge>();
  auto* icon = engine::Scene::Find("Badge")->GetComponent<engine::Image>();
  // The badge was refreshed when the scene enabled it, so the icon already has a sprite to compare
  // with.
  std::string last = icon->sprite()->name;
  for (int i = 0; i < 6; ++i) {
    badge->Refresh();
    // With two entries, a draw that must differ from the current one can only give the other.
    EXPECT_NE(icon->sprite()->name, last);
    last = icon->sprite()->name;
  }
  // Read before the click, because the click refreshes the badge and moves the cursor to the other
  // entry.
  const std::string shownUrl = badge->contents[static_cast<size_t>(badge->cursor())].androidUrl;
  engine::Scene::Find("Badge")->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(r.opened(), std::vector<std::string>{shownUrl});
  EXPECT_NE(icon->sprite()->name, last) << "refreshed after the click";
}

TEST(BadgeTest, AnEmptyBadgeLogsAndDoesNothing) {
  Rig r;
  ASSERT_NE(r.world.LoadScene(R"({"objects": [{"name": "Badge", "components": [{"type": "Button"},
    {"type": "Badge"}]}]})"),
            nullptr);
  EXPECT_TRUE(engine::Log::Contains("[ Pellam ] Badge's marketing content is not set."));
  auto* badge = engine::Scene::Find("Badge")->GetComponent<Promotion::Badge>();
  // Both methods are called directly, since an empty badge leaves its Button unwired and a click
  // would not reach them.
  badge->Refresh();
  badge->OnClick();
  EXPECT_EQ(badge->cursor(), 0);
  EXPECT_TRUE(r.opened().empty());
}

TEST(RotateTest, SwingsAboutTheVerticalAxisWithSixtyDegreesOfSine) {
  Rig r;
  ASSERT_NE(r.world.LoadScene(R"({"objects": [{"name": "Art", "components": [{"type": "Rotate"}]}]})"), nullptr);
  auto& t = engine::Scene::Find("Art")->transform();
  // The checks fall near 0.5, 1.5 and 2.5 s, where the angle is about 29, 60 and 36 degrees: on
  // the way out, close to the peak, and on the way back.
  for (float seconds : {0.5f, 1.0f, 1.0f}) {
    r.world.StepSeconds(seconds);
    // Taken from the engine's clock, because stepping in whole frames need not land exactly on the
    // seconds asked for.
    const float now = static_cast<float>(r.world.engine().timeState().time);
    SCOPED_TRACE(now);
    // Compares where the x axis ends up rather than the angles, so two different ways of writing
    // the same rotation still agree.
    const engine::Vector3 expected = engine::Quaternion::Euler({0, 60 * std::sin(now), 0}) * engine::Vector3{1, 0, 0};
    const engine::Vector3 actual = t.rotation() * engine::Vector3{1, 0, 0};
    EXPECT_NEAR(actual.x, expected.x, 0.02f);
    EXPECT_NEAR(actual.z, expected.z, 0.02f);
  }
}

}  // namespace
}  // namespace Pellam
