// The UI widgets, loaded from scene files into a headless world and driven
// through its loop: pointer presses, real and game time, prefs, pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/register.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/services/scripted_ad_network.h"
#include "engine/services/sdk_services.h"
#include "engine/services/url_opener.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"
#include "engine/ui/text.h"
#include "lib/pool/pool_register.h"
#include "lib/ui/buttons.h"
#include "lib/ui/loading.h"
#include "lib/ui/notification.h"
#include "lib/ui/positive_int_text_aggregator.h"
#include "lib/ui/stretchers.h"
#include "lib/ui/texts.h"
#include "lib/ui/toast.h"
#include "lib/ui/ui_register.h"

namespace Orvo::UI {
namespace {

// A world with the UI, render and pool types, a canvas of `canvasMatch`
// (1080 x 1920 reference) on a screen of width x height, and the objects
// given inside it.
struct UIWorld {
  // The log is cleared first so that a test's log checks see only lines written since its newest
  // world was made. The component types are registered before the world is built from the options.
  explicit UIWorld(int width = 1080, int height = 1920, engine::RenderBackend render = engine::RenderBackend::None) {
    engine::Log::ClearLines();
    engine::RegisterRenderComponents(registry);
    engine::RegisterUIComponents(registry);
    Orvo::Pool::RegisterPoolComponents(registry);
    Orvo::UI::RegisterUIComponents(registry);
    options.registry = &registry;
    options.render = render;
    options.width = width;
    options.height = height;
    world = std::make_unique<engine::testing::World>(options);
    if (engine::Renderer* r = world->engine().Get<engine::Renderer>()) r->SetScreenSize(width, height);
  }

  // `canvasChildren` is pasted between the brackets of a JSON array, so it may be one object,
  // several separated by commas, or nothing for a bare canvas. `canvasMatch` becomes
  // matchWidthOrHeight: 1 follows the screen height, 0 the width.
  engine::Scene* Load(const std::string& canvasChildren, float canvasMatch = 1) {
    std::vector<std::string> errors;
    scene = world->LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
         "matchWidthOrHeight": )" +
                                 std::to_string(canvasMatch) + R"(}, {"type": "Canvas"}], "children": [)" +
                                 canvasChildren + "]}]}",
                             &errors);
    // ADD_FAILURE marks the test as failed but lets it go on, so all load errors are reported and
    // not just the first.
    for (const auto& e : errors) ADD_FAILURE() << e;
    return scene;
  }
  template <class T>
  T* Get(std::string_view name) const {
    // Inactive objects are searched too, since several tests look at icons or content that are
    // hidden. A missing object or component gives null. Load must have run before, as `scene` is
    // null until then.
    engine::SceneObject* o = scene->FindObjectIncludingInactive(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  void Step(int frames = 1) { world->Step(frames); }
  // Queues a pointer event at a position in screen pixels; the tests step the world afterwards so
  // that it takes effect. On the default screen {540, 960} is the centre.
  void PushPointer(engine::PlatformEvent::Kind kind, engine::Vector2 at) {
    engine::PlatformEvent e;
    e.kind = kind;
    e.position = at;
    world->engine().PushEvent(e);
  }

  // Declared before `world` so that it outlives it: members are destroyed in reverse order, and
  // the options given to the world point at this registry.
  engine::ComponentRegistry registry;
  engine::testing::WorldOptions options;
  std::unique_ptr<engine::testing::World> world;
  engine::Scene* scene = nullptr;
};

// ---- the digit display ----

TEST(PositiveIntTextAggregatorTest, ShowsEachDigitInItsTextAndHidesLeadingZeros) {
  UIWorld w;
  // The texts are wired by object path with the component after the #, most significant first, so
  // D0 holds the hundreds and D2 the ones.
  w.Load(R"({"name": "Digits", "components": [{"type": "RectTransform"},
      {"type": "PositiveIntTextAggregator", "aggregation": ["@/Canvas/Digits/D0#Text", "@/Canvas/Digits/D1#Text",
                                                           "@/Canvas/Digits/D2#Text"]}],
     "children": [{"name": "D0", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                  {"name": "D1", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                  {"name": "D2", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})");
  w.Step();
  auto* digits = w.Get<PositiveIntTextAggregator>("Digits");
  ASSERT_NE(digits, nullptr);
  struct Case {
    int value;
    bool showZero;
    const char* shown;  // the enabled texts' strings, "-" for a hidden one
    // What Text() must return, which is the value after clamping.
    int kept;
    bool logged;
  };
  // Three texts hold 0 to 999, so 1000 is shown as 999 and -5 as 0, both with a log line. The dash
  // is a hidden text and not a minus sign: 40 hides its hundreds but keeps its last zero.
  const Case cases[] = {
      {105, false, "105", 105, false}, {40, false, "-40", 40, false}, {7, false, "--7", 7, false},
      {0, false, "--0", 0, false},     {7, true, "007", 7, false},    {999, false, "999", 999, false},
      {1000, false, "999", 999, true}, {-5, false, "--0", 0, true},   {-5, true, "000", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Cleared for each case so that a warning from an earlier value cannot count for this one.
    engine::Log::ClearLines();
    // SetText reads showZero while it writes the digits, so the flag has to be set first.
    digits->showZero = c.showZero;
    digits->SetText(c.value);
    std::string shown;
    for (const auto& text : digits->aggregation) shown += text->enabled() ? text->text() : "-";
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(digits->Text(), c.kept);
    // Checked both ways: a value in range must not log this warning.
    EXPECT_EQ(engine::Log::Contains("cannot show " + std::to_string(c.value) + " with 3 digits"), c.logged);
  }
}

// ---- press and hold ----

constexpr const char* kPressingButton = R"({"name": "Hold", "components": [
    {"type": "RectTransform", "sizeDelta": [300, 300]}, {"type": "Image"}, {"type": "PressingButton"}]})";

// A hold of 0.2 s fires once, 0.4 s adds a second call near 0.37 s and 0.5 s a third near 0.44 s,
// so the repeats come about 0.07 s apart. Each hold runs with and without a pause in a fresh
// world, and the expected times are the same, which ties the repeat to real time.
TEST(PressingButtonTest, HoldingFiresAtOnceThenEveryIntervalAfterTheFirstWaitAlsoWhilePaused) {
  struct Case {
    float hold;
    std::vector<float> firedAt;
  };
  const Case cases[] = {{0.2f, {0}}, {0.4f, {0, 0.37f}}, {0.5f, {0, 0.37f, 0.44f}}};
  for (const bool paused : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "hold " << c.hold << (paused ? " paused" : ""));
      UIWorld w;
      w.Load(kPressingButton);
      w.Step();
      auto* button = w.Get<PressingButton>("Hold");
      std::vector<float> fired;
      float pressedAt = 0;
      auto sub = button->onPressingAsObservable().Subscribe(
          [&] { fired.push_back(engine::Time::unscaledTime() - pressedAt); });
      const int owner = 0;
      // The address of `owner` identifies this hold; the same address is passed to ReleasePause.
      if (paused) engine::Time::HoldPause(&owner);
      w.PushPointer(engine::PlatformEvent::Kind::PointerDown, {540, 960});
      // The queued press is handled in the next step, one dt from now, so that is the moment the
      // firing times are counted from.
      pressedAt = engine::Time::unscaledTime() + w.world->dt();
      w.Step();
      // The step above has already used one dt of the hold.
      w.world->StepSeconds(c.hold - w.world->dt());
      w.PushPointer(engine::PlatformEvent::Kind::PointerUp, {540, 960});
      w.Step();
      // After the 0.2 s hold this runs on to about 0.5 s, past the 0.37 s mark, so a repeat that
      // outlived the release would show up as an extra entry.
      w.world->StepSeconds(0.3f);
      // Released before the ASSERT below, which leaves the test on failure and would otherwise
      // keep the pause held.
      if (paused) engine::Time::ReleasePause(&owner);
      ASSERT_EQ(fired.size(), c.firedAt.size());
      // The tolerance is one and a half frames at 60 frames per second, since a call can only fall
      // on a frame. The count was asserted first so that the index stays inside both lists.
      for (size_t i = 0; i < fired.size(); ++i) EXPECT_NEAR(fired[i], c.firedAt[i], 1.5f / 60.0f) << i;
      EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.0f) << "scaled back on release";
    }
  }
}

TEST(PressingButtonTest, APressScalesTheTargetDownUntilTheRelease) {
  UIWorld w;
  w.Load(kPressingButton);
  w.Step();
  auto* button = w.Get<PressingButton>("Hold");
  w.PushPointer(engine::PlatformEvent::Kind::PointerDown, {540, 960});
  // The check below wants the exact final scale, so 0.1 s has to cover the whole shrink. The same
  // wait after the release has to cover the way back.
  w.world->StepSeconds(0.1f);
  EXPECT_FLOAT_EQ(button->transform().localScale().x, PressingButton::kPressedScale);
  w.PushPointer(engine::PlatformEvent::Kind::PointerUp, {540, 960});
  w.world->StepSeconds(0.1f);
  EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.0f);
}

// ---- buttons that report their object ----

TEST(GOButtonTest, AClickReportsTheObjectAndAToggleFlipsItsSprite) {
  UIWorld w;
  w.Load(R"({"name": "Plain", "components": [{"type": "RectTransform", "anchoredPosition": [-300, 0],
              "sizeDelta": [200, 200]}, {"type": "Image"}, {"type": "GOButton"}]},
            {"name": "Sound", "components": [{"type": "RectTransform", "anchoredPosition": [300, 0],
              "sizeDelta": [200, 200]}, {"type": "Image"},
              {"type": "ToggleGoButton", "toggleOnStart": true}]})");
  auto* plain = w.Get<GOButton>("Plain");
  auto* toggle = w.Get<ToggleGoButton>("Sound");
  // Both sprites are plain white; the test tells them apart by which one the image holds, not by
  // how they look.
  auto on = engine::MakeRectSprite("on", {1, 1}, engine::Color::white());
  auto off = engine::MakeRectSprite("off", {1, 1}, engine::Color::white());
  // Assigned before the first step, because the checks right after it expect the start state to
  // have put `on` into the image.
  toggle->toggleSprite = on;
  toggle->normalSprite = off;
  w.Step();
  EXPECT_TRUE(toggle->IsToggle()) << "toggleOnStart";
  EXPECT_EQ(w.Get<engine::Image>("Sound")->sprite(), on);
  std::vector<std::string> clicked;
  auto a = plain->onClickAsObservable().Subscribe([&](engine::SceneObject* o) { clicked.push_back(o->name()); });
  // IsToggle is read inside the callback, so the recorded word is the state at the moment of
  // firing. The button starts on, so the first tap must already report "off".
  auto b = toggle->onClickAsObservable().Subscribe(
      [&](engine::SceneObject* o) { clicked.push_back(o->name() + (toggle->IsToggle() ? " on" : " off")); });
  // The buttons are 300 to each side of the centre of a 1080 wide canvas, which puts their middles
  // at x = 540 - 300 = 240 and 540 + 300 = 840.
  w.world->Tap({240, 960});
  w.world->Tap({840, 960});
  w.Step();
  w.world->Tap({840, 960});
  w.Step();
  EXPECT_EQ(clicked, (std::vector<std::string>{"Plain", "Sound off", "Sound on"})) << "flipped before firing";
  EXPECT_EQ(w.Get<engine::Image>("Sound")->sprite(), on);
  // Set from code, the sprite has to change at once, with no step in between.
  toggle->SetToggle(false);
  EXPECT_EQ(w.Get<engine::Image>("Sound")->sprite(), off);
}

TEST(GoLinkTest, OpensOnlyWebLinksAndHandsThemToTheDesktopOnlyWhenAllowed) {
  UIWorld w;
  w.Load(R"({"name": "Link", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]}, {"type": "Image"},
              {"type": "GoLink", "link": "https://quorl.example/follow"}]})");
  w.Step();
  engine::UrlOpener& opener = engine::UrlOpener::Of(w.world->engine());
  std::vector<std::string> handed;
  // Takes the place of the real desktop: it only records the URL and reports success.
  opener.SetDesktopHandler([&](const std::string& url) {
    handed.push_back(url);
    return true;
  });
  w.world->Tap({540, 960});
  w.Step();
  // The opener lists the link as opened even while handing over to the desktop is off, so the two
  // lists are checked apart.
  EXPECT_EQ(opener.opened(), std::vector<std::string>{"https://quorl.example/follow"});
  EXPECT_TRUE(handed.empty()) << "not allowed: recorded only";
  opener.SetHandToDesktop(true);
  auto* link = w.Get<GoLink>("Link");
  link->OnClick();
  EXPECT_EQ(handed, std::vector<std::string>{"https://quorl.example/follow"});

  struct Case {
    const char* url;
    bool web;
  };
  const Case cases[] = {
      {"http://a.example", true},
      {"HTTPS://A.example/x?y#z", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"https:///path", false},
      {"https://a.example/ b", false},
      {"https://a.example\n", false},
      {"", false},
      {"ftp://a.example", false},
      {" https://a.example", false},
      {"intent://x#Intent;end", false},
      {"-https://a.example", false},
      {"httpss://a.example", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Handing over is still switched on from above, so one entry means the link was accepted and
    // none means it was refused.
    handed.clear();
    link->link = c.url;
    link->OnClick();
    EXPECT_EQ(handed.size(), c.web ? 1u : 0u);
  }
  // The log is not cleared inside the loop, so the line from that earlier case is still there.
  EXPECT_TRUE(engine::Log::Contains("[ UrlOpener ] refused \"javascript:alert(1)\": only http and https links"));
}

// ---- labels ----

TEST(LabelsTest, NumberViewWrapsTheNumberAndPlatformTextTakesTheAndroidTextOnDesktop) {
  UIWorld w;
  w.Load(R"({"name": "Count", "components": [{"type": "RectTransform"}, {"type": "Text"},
              {"type": "NumberView", "prefix": "x", "postfix": " left"}]},
            {"name": "Store", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "?"},
              {"type": "PlatformText", "android": "Google Play", "ios": "App Store"}]})");
  w.Step();
  // A negative number keeps its sign, which lands between the prefix and the digits.
  w.Get<NumberView>("Count")->UpdateView(-12);
  EXPECT_EQ(w.Get<engine::Text>("Count")->text(), "x-12 left");
  // The authored "?" is gone: PlatformText replaced it at creation.
  EXPECT_EQ(w.Get<engine::Text>("Store")->text(), "Google Play");

  UIWorld phone;
  // The platform has to be set before Load, because PlatformText reads it once, in onCreate, and
  // does not look again.
  engine::SdkServices::InstallScripted(phone.world->engine(), std::make_shared<engine::ScriptedAdNetwork>())
      .appInfo.platform = engine::RuntimePlatform::IPhone;
  phone.Load(R"({"name": "Store", "components": [{"type": "RectTransform"}, {"type": "Text"},
              {"type": "PlatformText", "android": "Google Play", "ios": "App Store"}]})");
  phone.Step();
  EXPECT_EQ(phone.Get<engine::Text>("Store")->text(), "App Store");
}

// ---- the badge ----

constexpr const char* kBadge = R"({"name": "Badge", "components": [
    {"type": "RectTransform", "anchoredPosition": [100, 200], "sizeDelta": [60, 60]},
    {"type": "Notification", "id": "rifle", "icon": "@/Canvas/Badge/Icon"}],
   "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})";

// Sets a type, unloads the scene, loads it afresh and checks the new badge. The type survives
// because it is stored in Prefs under "prefNotification" followed by the badge's id, here "rifle",
// and not in the scene. The order strong, weak, none also makes each case overwrite the value
// saved by the one before.
TEST(NotificationTest, TheBadgeTypeIsKeptAcrossAReloadAndAppliedAtStart) {
  UIWorld w;
  w.Load(kBadge);
  w.Step();
  auto* badge = w.Get<Notification>("Badge");
  EXPECT_FALSE(badge->IsNotifying());
  EXPECT_FALSE(w.scene->FindObjectIncludingInactive("Icon")->activeSelf());
  struct Case {
    Notification::NotificationType type;
    bool notifying;
    bool jumps;
  };
  const Case cases[] = {{Notification::NotificationType::strong, true, true},
                        {Notification::NotificationType::weak, true, false},
                        {Notification::NotificationType::none, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Looked up again in each pass, since the previous pass unloaded the scene that the old
    // pointer belonged to.
    badge = w.Get<Notification>("Badge");
    if (c.type == Notification::NotificationType::strong) badge->NotifyStrong();
    if (c.type == Notification::NotificationType::weak) badge->NotifyWeak();
    if (c.type == Notification::NotificationType::none) badge->NotifyNone();
    EXPECT_EQ(engine::Prefs::GetInt("prefNotificationrifle"), static_cast<int>(c.type));
    w.world->engine().UnloadScene(w.scene);
    w.Step();
    w.Load(kBadge);
    w.Step();
    badge = w.Get<Notification>("Badge");
    EXPECT_EQ(badge->IsNotifying(), c.notifying);
    EXPECT_EQ(w.scene->FindObjectIncludingInactive("Icon")->activeSelf(), c.notifying);
    // After 0.25 s a strong badge is in the air while a weak one is still at its authored y of
    // 200. The half unit in the check below keeps rounding from passing as a jump.
    w.world->StepSeconds(0.25f);
    const float y = w.Get<engine::RectTransform>("Badge")->anchoredPosition().y;
    EXPECT_EQ(y > 200.5f, c.jumps) << y;
  }
}

TEST(NotificationTest, StrongTwiceNeverStacksOrDriftsAndWeakStopsWhereTheJumpWas) {
  UIWorld w;
  w.Load(kBadge);
  w.Step();
  auto* badge = w.Get<Notification>("Badge");
  auto* rect = w.Get<engine::RectTransform>("Badge");
  const int owner = 0;
  engine::Time::HoldPause(&owner);  // real time: paused or not
  badge->NotifyStrong();
  w.world->StepSeconds(0.2f);
  // Makes sure the second NotifyStrong really comes in mid-air; at rest it could not show a drift.
  ASSERT_GT(rect->anchoredPosition().y, 201.0f);
  badge->NotifyStrong();  // mid-air
  float highest = 0;
  // At 60 frames per second this is 10 s, so one loop lasts 5 s. Had the second call stacked a
  // jump on the first, or taken its mid-air height as home, the highest y would pass 200 +
  // kJumpPower.
  for (int i = 0; i < 60 * 10; ++i) {  // two whole loops
    w.Step();
    highest = std::max(highest, rect->anchoredPosition().y);
  }
  EXPECT_LE(highest, 200.0f + Notification::kJumpPower + 0.5f) << "one jump, from home";
  w.world->StepSeconds(2.5f);  // 12.5 s: the third loop's rest
  EXPECT_NEAR(rect->anchoredPosition().y, 200.0f, 0.01f) << "back home between jumps";
  w.world->StepSeconds(2.75f);  // 15.25 s: the top of the fourth loop's first hop
  const float midAir = rect->anchoredPosition().y;
  ASSERT_GT(midAir, 201.0f);
  badge->NotifyWeak();
  w.world->StepSeconds(3.0f);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, midAir) << "weak stops the jump where it is";
  // Unlike weak, none puts the badge back at its home height, and does so at once, without a step.
  badge->NotifyNone();
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 200.0f);
  engine::Time::ReleasePause(&owner);
}

TEST(NotificationTest, LagerThatClearsTheBadgeAndFiresItsListenersOnce) {
  UIWorld w;
  w.Load(kBadge);
  w.Step();
  auto* badge = w.Get<Notification>("Badge");
  badge->NotifyWeak();
  int fired = 0;
  badge->AddLagerThatListener([&] { ++fired; });
  // Called twice on purpose: the listener may fire for the first call only.
  badge->LagerThat();
  badge->LagerThat();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(badge->IsNotifying());
  // The default of -1 tells a stored 0 from a key that was not written.
  EXPECT_EQ(engine::Prefs::GetInt("prefNotificationrifle", -1), 0);
}

// ---- the stretchers ----

std::string Stretchers(const char* imageMatch, bool pixelPerfect) {
  // The authored numbers give ratios that are easy to follow: Banner has x 100 at width 400, so
  // 0.25, and Bar has x -50 at width 500, so -0.1. `imageMatch` is pasted in as JSON and must be
  // the text of an array, such as [0.5, 0.25].
  return std::string(R"({"name": "Banner", "components": [
      {"type": "RectTransform", "anchoredPosition": [100, 0], "sizeDelta": [400, 100]}, {"type": "Image"},
      {"type": "ImageStretcher", "scaler": "@/Canvas#CanvasScaler", "match": )") +
         imageMatch + R"(, "isPixelPerfect": )" + (pixelPerfect ? "true" : "false") + R"(}]},
    {"name": "Bar", "components": [
      {"type": "RectTransform", "anchoredPosition": [-50, 0], "sizeDelta": [500, 80]}, {"type": "Image"},
      {"type": "WidthStretcher", "scaler": "@/Canvas#CanvasScaler", "matchWidth": 0.25}]})";
}

TEST(StretcherTest, BothStretchToTheScreenWidthAndKeepTheirPlaceOnTwoScreens) {
  struct Case {
    int width, height;
    float canvasWidth;  // W / scale
  };
  // A wider phone (the canvas keeps its height and grows in width) and a
  // taller one at a larger scale.
  for (const Case c : {Case{1200, 1920, 1200}, Case{900, 2400, 720}}) {
    SCOPED_TRACE(c.width);
    // The scale is the screen height over 1920. For 1200 x 1920 it is 1, so the canvas is 1200
    // wide; for 900 x 2400 it is 1.25, and 900 / 1.25 = 720.
    UIWorld w(c.width, c.height);
    w.Load(Stretchers("[0.5, 0.25]", false));
    // Long enough for the 0.01 s wait in ImageStretcher's routine; Bar has its size from onStart
    // already.
    w.world->StepSeconds(0.05f);
    auto* banner = w.Get<engine::RectTransform>("Banner");
    auto* bar = w.Get<engine::RectTransform>("Bar");
    EXPECT_NEAR(banner->size().x, c.canvasWidth * 0.5f, 0.01f);
    EXPECT_NEAR(banner->size().y, c.canvasWidth * 0.25f, 0.01f);
    // On the first screen Banner becomes 1200 x 0.5 = 600 wide, so its x moves from 100 to 0.25 x
    // 600 = 150.
    EXPECT_NEAR(banner->transform().localPosition().x, 0.25f * c.canvasWidth * 0.5f, 0.01f) << "100 of 400";
    EXPECT_NEAR(bar->size().x, c.canvasWidth * 0.25f, 0.01f);
    EXPECT_NEAR(bar->size().y, 80, 0.01f) << "height kept";
    // On the first screen Bar becomes 300 wide and its x goes from -50 to -0.1 x 300 = -30.
    EXPECT_NEAR(bar->transform().localPosition().x, -0.1f * c.canvasWidth * 0.25f, 0.01f) << "-50 of 500";
  }
}

TEST(StretcherTest, APixelPerfectImageIsNotBlownUpPastTheReferenceWidth) {
  UIWorld w(1200, 1920);  // the reference 1080 at scale 1 does not cover 1200 pixels
  w.Load(Stretchers("[0.5, 0.25]", true));
  w.world->StepSeconds(0.05f);
  // Begin accepted this scaler; it is the pixel check after it in onCreate that turned valid off,
  // so no routine starts and the width stays at the authored 400.
  EXPECT_FALSE(w.Get<ImageStretcher>("Banner")->IsValid());
  EXPECT_NEAR(w.Get<engine::RectTransform>("Banner")->size().x, 400, 0.01f);
}

TEST(StretcherTest, AScalerMatchingTheWidthIsAnErrorAndTheSizesStay) {
  UIWorld w(1200, 1920);
  // The last argument is canvasMatch. With 0 the scaler follows the width, which Begin rejects for
  // both elements.
  w.Load(Stretchers("[0.5, 0.25]", false), 0);
  w.world->StepSeconds(0.05f);
  int lines = 0;
  // Whole lines are compared, with the logger's prefix, so a change to the log format fails this
  // test as well.
  for (const auto& l : engine::Log::Lines())
    lines += l == "[ ORVO E ] : Image Stretcher is only works for canvas scaler match height";
  EXPECT_EQ(lines, 2) << "one from each stretcher";
  EXPECT_NEAR(w.Get<engine::RectTransform>("Banner")->size().x, 400, 0.01f);
  EXPECT_NEAR(w.Get<engine::RectTransform>("Bar")->size().x, 500, 0.01f);
}

// ---- the inverted mask ----

TEST(InvertedMaskImageTest, DrawsOnlyOutsideTheMask) {
  // The screen is a tenth of the reference size, so the scale is 0.1 and the 1000 unit frame
  // covers 100 x 100 pixels. The software backend is chosen because the test reads pixels back.
  UIWorld w(108, 192, engine::RenderBackend::Software);
  w.Load(R"({"name": "Window", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image", "color": "#0000FFFF"}, {"type": "Mask"}],
     "children": [{"name": "Frame", "components": [
       {"type": "RectTransform", "sizeDelta": [1000, 1000]},
       {"type": "InvertedMaskImage", "color": "#FF0000FF"}]}]})");
  w.Step();
  auto red = [&](int x, int y) { return w.world->Pixel(x, y) == engine::Color(1, 0, 0, 1); };
  auto blue = [&](int x, int y) { return w.world->Pixel(x, y) == engine::Color(0, 0, 1, 1); };
  // The 40 x 40 pixel window sits at the middle of the 108 x 192 screen.
  EXPECT_TRUE(blue(54, 96)) << "inside the mask the frame does not draw";
  // The window runs from 34 to 74 in x and from 76 to 116 in y, so this point is two pixels inside
  // its corner.
  EXPECT_TRUE(blue(36, 78));
  // Four pixels beyond the window's edge at x = 34; the next point is four beyond the edge at y =
  // 116.
  EXPECT_TRUE(red(30, 96)) << "outside it, it does";
  EXPECT_TRUE(red(54, 120));
  // The frame spans 4 to 104 in x and 46 to 146 in y, so the screen corner lies outside it.
  EXPECT_FALSE(red(0, 0)) << "and only within its own rectangle";
}

// ---- the overlay and the toast ----

constexpr const char* kLoading = R"({"name": "Loading", "components": [{"type": "RectTransform"},
    {"type": "Loading", "content": "@/Canvas/Loading/Content"}],
   "children": [{"name": "Content", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})";

TEST(LoadingTest, ShowHidesAfterItsDurationOfRealTimeAndANewerShowReplacesThePendingHide) {
  struct Case {
    const char* what;
    std::vector<float> shows;  // in order, 0.2 s apart
    float shownUntil;          // seconds after the first show; < 0: stays
  };
  // shownUntil counts from the first call and a second call comes 0.2 s later. A second show of 2
  // s therefore ends at 2.2 s, and one of 0.5 s ends at 0.7 s, well before the 2 s of the call it
  // replaced.
  const Case cases[] = {
      {"one show", {1.0f}, 1.0f},
      {"a longer one replaces", {1.0f, 2.0f}, 2.2f},
      {"a shorter one replaces", {2.0f, 0.5f}, 0.7f},
      {"0 cancels the pending hide", {1.0f, 0.0f}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UIWorld w;
    w.Load(kLoading);
    w.Step();
    const int owner = 0;
    // The pause is held through the whole case, so a hide that ran on game time would miss its
    // moment.
    engine::Time::HoldPause(&owner);
    Loading* loading = Loading::Instance();
    // Instance() must be the authored overlay and not one made on demand, which would have no
    // content.
    ASSERT_EQ(loading, w.Get<Loading>("Loading"));
    const float start = engine::Time::unscaledTime();
    for (size_t i = 0; i < c.shows.size(); ++i) {
      if (i > 0) w.world->StepSeconds(0.2f);
      loading->Show(c.shows[i]);
    }
    // Steps the world until `t` seconds after the first show and then reads the state. Time only
    // runs forward, so calls have to come with rising `t`.
    auto shownAt = [&](float t) {
      w.world->StepUntil([&] { return engine::Time::unscaledTime() - start >= t; });
      return loading->IsShowing();
    };
    if (c.shownUntil < 0) {
      // The first call's hide was due at 1 s, so an overlay still up at 5 s shows that Show(0)
      // cancelled it.
      EXPECT_TRUE(shownAt(5.0f));
      loading->Hide();
      EXPECT_FALSE(loading->IsShowing());
    } else {
      // The two checks lie 0.05 s, three frames, on either side of the expected hide.
      EXPECT_TRUE(shownAt(c.shownUntil - 0.05f));
      EXPECT_FALSE(shownAt(c.shownUntil + 0.05f));
    }
    engine::Time::ReleasePause(&owner);
  }
}

TEST(LoadingTest, HideCancelsThePendingHideAndAnOnDemandOverlayDoesNothing) {
  UIWorld w;
  w.Load(kLoading);
  w.Step();
  Loading* loading = Loading::Instance();
  loading->Show(0.5f);
  // If Hide left the 0.5 s timer running, it would close the overlay opened on the next line
  // during the 1 s wait.
  loading->Hide();
  loading->Show(0);
  w.world->StepSeconds(1.0f);
  EXPECT_TRUE(loading->IsShowing()) << "the cancelled hide did not come back";

  // With an empty canvas Instance() has to make a Loading of its own, which has no content. Making
  // this world also cleared the log, so the count below covers only what follows.
  UIWorld bare;
  bare.Load("");
  bare.Step();
  Loading* made = Loading::Instance();
  ASSERT_NE(made, nullptr);
  made->Show(1);
  made->Show(1);
  made->Hide();
  EXPECT_FALSE(made->IsShowing());
  int lines = 0;
  for (const auto& l : engine::Log::Lines()) lines += l.find("has no content to show") != std::string::npos;
  // Show was called twice, yet the missing content may be reported only once.
  EXPECT_EQ(lines, 1);
}

TEST(ToastTest, ShowTakesAPooledCopyAtTheStartWithItsTextAndTheCopyFreesItself) {
  UIWorld w;
  // The template is added before the scene that names it. The pool's "ui/toast" refers to the
  // source "templates/ui/toast.json".
  w.world->engine().Get<engine::Assets>()->AddSource("templates/ui/toast.json", R"({"name": "ToastCopy",
      "components": [{"type": "RectTransform", "sizeDelta": [600, 120]}, {"type": "Image"},
                     {"type": "ToastMessage", "stay": 1.0}],
      "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "..."}]}]})");
  w.Load(R"({"name": "Toast", "components": [{"type": "RectTransform"},
      {"type": "ObjectPool", "objectTemplate": "ui/toast", "count": 2}, {"type": "Toast"}]})");
  w.Step();
  ::Toast* toast = ::Toast::Instance();
  // Confirms that the singleton is the authored object with the pool on it.
  ASSERT_EQ(toast, w.Get<::Toast>("Toast"));
  engine::SceneObject* first = toast->Show("Rifle unlocked");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(first->transform().localPosition(), (engine::Vector3{0, 439, 0}));
  EXPECT_EQ(first->FindDeep("Label")->GetComponent<engine::Text>()->text(), "Rifle unlocked");
  w.world->StepSeconds(0.3f);
  // The pool's count of 2 leaves a free copy while the first is on screen. Without a text argument
  // Show does not touch the label.
  engine::SceneObject* second = toast->Show();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first) << "the first is still showing";
  EXPECT_EQ(second->FindDeep("Label")->GetComponent<engine::Text>()->text(), "...") << "no text: as authored";
  EXPECT_EQ(second->transform().localPosition(), (engine::Vector3{0, 439, 0}));
  // This is 1.25 s after the first Show. Leaving began at 0.15 + 1.0 = 1.15 s, so the copy is 0.1
  // s into its rise; it goes off at 1.5 s, ahead of the check at 2.25 s.
  w.world->StepSeconds(0.95f);  // past its pop and its stay
  EXPECT_GT(first->transform().localPosition().y, 439.0f) << "it rises as it goes";
  w.world->StepSeconds(1.0f);
  EXPECT_FALSE(first->activeSelf()) << "it freed itself";
  // The second copy has ended by now too, at 0.3 + 1.5 = 1.8 s, so this also fixes which free copy
  // the pool gives out: the first one again.
  EXPECT_EQ(toast->Show("again"), first) << "and the pool hands it out again";
}

TEST(ToastTest, AnOnDemandToastWithoutAPoolLogsOnceAndShowsNothing) {
  UIWorld w;
  w.Load("");
  w.Step();
  ::Toast* toast = ::Toast::Instance();
  // The scene has no Toast, so Instance() makes one. Its object carries no ObjectPool, and both
  // calls to Show return null.
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->Show("one"), nullptr);
  EXPECT_EQ(toast->Show("two"), nullptr);
  int lines = 0;
  for (const auto& l : engine::Log::Lines()) lines += l.find("has no toast pool") != std::string::npos;
  // One line for two calls, as reportedNoPool stays set after the first.
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace Orvo::UI
