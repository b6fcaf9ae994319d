// Input through the real engine loop, fed by scripted platform events.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

constexpr float kDt = 0.1f;

struct Seen {
  int64_t frame;
  Vector2 position;
  bool overUI;
  bool operator==(const Seen&) const = default;
};
// GoogleTest finds this overload by argument-dependent lookup and uses it to print readable values
// when a comparison fails.
void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{frame " << s.frame << " at " << s.position.x << "," << s.position.y << (s.overUI ? " over UI" : "") << "}";
}

// Listens to the global tap stream while enabled, as game components do.
class TapLog final : public Component {
 public:
  // Subscribes anew on each enable and disposes on disable, so taps dispatched while the component
  // is disabled are missed rather than delivered later.
  void onEnable() override {
    sub = Input::OnFingerTap().Subscribe([this](const Finger& f) {
      taps.push_back({Time::frameCount(), f.screenPosition(), f.IsOverUI()});
    });
  }
  void onDisable() override { sub.Dispose(); }
  void onFrame() override {
    // Polls the flag from onFrame instead of subscribing, which also checks that the back event is
    // handled before components run in that frame.
    if (Input::GetBackKeyDown()) backFrames.push_back(Time::frameCount());
  }
  void onAppPause(bool paused) override { pauses.push_back({Time::frameCount(), paused}); }

  std::vector<Seen> taps;
  std::vector<int64_t> backFrames;
  std::vector<std::pair<int64_t, bool>> pauses;
  Subscription sub;
};

// Members are initialised in declaration order, so engine has to stay first: the input system, the
// script player and the scene are all created from it.
class InputTest : public ::testing::Test {
 protected:
  TapLog* Listener() { return scene->CreateObject("Listener")->AddComponent<TapLog>(); }
  // With steps of 0.1 s, frame N ends at N * 0.1 s, which is the arithmetic behind the expected
  // frames of timed script lines below.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kDt);
  }

  Engine engine;
  Input& input = InstallInput(engine);
  ScriptedInput& script = InstallScriptedInput(engine);
  Scene* scene = engine.CreateScene("t");
};

// ---- scripted taps ------------------------------------------------------------------

struct ScriptCase {
  // Serves as the test name suffix, so it must be unique and made of characters GoogleTest accepts
  // in names, and also as the source name in the log.
  std::string name;
  std::string script;
  std::vector<Seen> taps;  // at 0.1 s per frame
  // Number of lines the parser must reject; blank lines and comments do not count.
  int errors = 0;
};
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ScriptedTapTest : public InputTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptedTapTest, ArriveOnceEachInOrderWithTheirPositions) {
  const ScriptCase& c = GetParam();
  TapLog* log = Listener();
  // Parsed separately because Load returns the number of accepted events, not the number of
  // errors.
  EXPECT_EQ(ParseInputScript(c.script).errors, c.errors);
  script.Load(c.script, c.name);
  // Fifteen frames go past the latest scripted event, the up at frame 10, so both finished() and
  // the finger count can be checked at rest.
  Frames(15);
  EXPECT_EQ(log->taps, c.taps);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(input.fingerCount(), 0u);
}

// A timed tap comes in the frame after the one whose end reaches its time: 0.25 is reached when
// frame 3 ends at 0.3, so it arrives in frame 4, and 0.31 has to wait for the end of frame 4 and
// arrives in frame 5. The long press lasts 8 frames, 0.8 s against a limit of 0.5 s, and the drag
// covers 100 pixels against 50. In the last case 2.5e-1 is a valid time, while a leading plus,
// hex, infinities, an overflowing 1e400 and trailing letters are refused.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptedTapTest,
    ::testing::Values(ScriptCase{"ByFrame",
                                 "tap @3 10 20\ntap @3 30 40\ntap @5 50 60\n",
                                 {{3, {10, 20}, false}, {3, {30, 40}, false}, {5, {50, 60}, false}}},
                      ScriptCase{"ByTimeInTheFirstFrameThatBeginsAfterIt",
                                 "tap 0.25 1 2\ntap 0 3 4\ntap 0.3 5 6",
                                 {{1, {3, 4}, false}, {4, {1, 2}, false}, {4, {5, 6}, false}}},
                      ScriptCase{"FramesAndTimesKeepScriptOrderWithinAFrame",
                                 "tap 0.3 1 1\ntap @4 2 2\ntap @4 3 3\ntap 0.31 4 4",
                                 {{4, {1, 1}, false}, {4, {2, 2}, false}, {4, {3, 3}, false}, {5, {4, 4}, false}}},
                      ScriptCase{"DownThenUpIsATapWhereItCameUp", "down @2 5 5\nup @4 9 12", {{4, {9, 12}, false}}},
                      ScriptCase{"TwoFingersAtOnce",
                                 "down @2 1 1 0\ndown @2 100 100 1\nup @3 100 100 1\nup @4 1 1 0",
                                 {{3, {100, 100}, false}, {4, {1, 1}, false}}},
                      ScriptCase{"LongPressIsNoTap", "down @2 5 5\nup @10 5 5", {}},
                      ScriptCase{"DragIsNoTap", "down @2 0 0\nup @3 100 0", {}},
                      ScriptCase{"UpWithoutDownIsNoTap", "up @3 5 5", {}},
                      ScriptCase{"FramesInThePastComeNext", "tap @0 7 7", {{1, {7, 7}, false}}},
                      ScriptCase{
                          "BadLinesAreSkipped",
                          "# a comment\n\n   \njump @1 1 1\ntap @x 1 1\ntap @2 7 8   # trailing comment\ntap @3 9\r\n"
                          "tap -1 1 1\ntap @4 1 nan\ntap\t@5\t11\t12\r\n",
                          {{2, {7, 8}, false}, {5, {11, 12}, false}},
                          5},
                      ScriptCase{"NumbersArePlainDecimalsOnly",
                                 "tap 2.5e-1 1.5e1 -2\ntap +0.3 1 1\ntap 0x1p-2 1 1\ntap inf 1 1\n"
                                 "tap 1e400 1 1\ntap @6 1 infinity\ntap 0.3 1e-1x 1",
                                 {{4, {15, -2}, false}},
                                 6}),
    [](const auto& info) { return info.param.name; });

TEST_F(InputTest, TapsAddedByCodeArriveAtTheirFrameAndTime) {
  TapLog* log = Listener();
  Frames(2);
  // Two frames have run, so the next is 3. The taps for frames 3 and 2 are both due at once and
  // keep the order of these calls, while 0.45 s is first reached at the end of frame 5 and so
  // arrives in frame 6.
  script.TapAtFrame(3, {1, 1});    // the very next frame
  script.TapAtTime(0.45, {2, 2});  // frame 5 ends at 0.5
  script.TapAtFrame(2, {3, 3});    // already past: as soon as possible
  Frames(6);
  EXPECT_EQ(log->taps, (std::vector<Seen>{{3, {1, 1}, false}, {3, {3, 3}, false}, {6, {2, 2}, false}}));
}

TEST_F(InputTest, SubscriberAddedDuringATapDoesNotGetThatTap) {
  std::vector<std::string> calls;
  Subscription late;
  // Declared ahead of first so that its lambda can capture it, but subscribed after it, so first
  // is called earlier in the dispatch and can dispose it in time.
  Subscription second;
  Subscription first = Input::OnFingerTap().Subscribe([&](const Finger& f) {
    calls.push_back(fmt::format("first {}", f.screenPosition().x));
    if (!late.active()) {
      late = Input::OnFingerTap().Subscribe(
          [&](const Finger& g) { calls.push_back(fmt::format("late {}", g.screenPosition().x)); });
    }
    second.Dispose();  // disposed during the dispatch: not called for this tap
  });
  second = Input::OnFingerTap().Subscribe(
      [&](const Finger& f) { calls.push_back(fmt::format("second {}", f.screenPosition().x)); });
  // Two taps in frame 2 show that the snapshot is taken per tap, not per frame: late misses the
  // first tap, during which it was added, but gets the second one in the same frame.
  script.Load("tap @2 1 0\ntap @2 2 0\ntap @3 3 0");
  Frames(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "late 2", "first 3", "late 3"}));
}

TEST_F(InputTest, DisabledListenerHearsNothing) {
  TapLog* log = Listener();
  script.Load("tap @2 1 1\ntap @4 2 2\ntap @6 3 3");
  // Frames 1 to 3 run enabled, 4 and 5 disabled, 6 and 7 enabled again, so the tap at frame 4 is
  // lost and does not turn up after re-enabling.
  Frames(3);
  log->SetEnabled(false);
  Frames(2);
  log->SetEnabled(true);
  Frames(2);
  EXPECT_EQ(log->taps, (std::vector<Seen>{{2, {1, 1}, false}, {6, {3, 3}, false}}));
}

// ---- over the UI ---------------------------------------------------------------------

// A button in the lower left corner of the screen.
class RectRaycaster final : public UIRaycaster {
 public:
  explicit RectRaycaster(Rect r) : rect(r) {}
  bool IsPointerOverUI(Vector2 p) const override { return rect.Contains(p); }
  Rect rect;
};

TEST_F(InputTest, FingerKnowsWhetherItIsOverTheUI) {
  TapLog* log = Listener();
  RectRaycaster button({0, 0, 200, 100});
  // The button is in place for frames 3 to 5. The tap at frame 3 misses it, the one at frame 4
  // hits its far corner exactly and counts as inside, and the tap at frame 6 repeats the first
  // point after the raycaster is gone.
  script.Load("tap @2 50 50\ntap @3 500 500\ntap @4 200 100\ntap @6 50 50");
  Frames(2);
  input.SetUIRaycaster(&button);
  Frames(3);
  input.SetUIRaycaster(nullptr);  // the UI went away
  Frames(2);
  EXPECT_EQ(log->taps, (std::vector<Seen>{{2, {50, 50}, false},  // no UI yet: nothing is over it
                                          {3, {500, 500}, false},
                                          {4, {200, 100}, true},
                                          {6, {50, 50}, false}}));
  // The button is 100 pixels high, so y = 10 lies on it and y = 110 above it; the static query
  // asks the raycaster directly, without any event.
  input.SetUIRaycaster(&button);
  EXPECT_TRUE(Input::IsPointerOverUI({10, 10}));
  EXPECT_FALSE(Input::IsPointerOverUI({10, 110}));
}

// The opener enlarges the dialog while the first tap is still being dispatched. The second
// subscriber must still see false for that tap, because the answer was stored in the Finger
// beforehand; the next tap then reads true for both.
TEST_F(InputTest, OverUIIsDecidedBeforeAnySubscriberRuns) {
  RectRaycaster dialog({0, 0, 0, 0});  // closed
  input.SetUIRaycaster(&dialog);
  std::vector<bool> seen;
  Subscription opener = Input::OnFingerTap().Subscribe([&](const Finger& f) {
    seen.push_back(f.IsOverUI());
    dialog.rect = {0, 0, 1000, 1000};  // the tap opens a full-screen dialog
  });
  Subscription other = Input::OnFingerTap().Subscribe([&](const Finger& f) { seen.push_back(f.IsOverUI()); });
  script.Load("tap @2 10 10\ntap @3 10 10");
  Frames(3);
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true}));
}

TEST_F(InputTest, FingerCarriesWhereItStartedAndHowLongItWasDown) {
  std::vector<Finger> ups;
  Subscription s = Input::OnFingerUp().Subscribe([&](const Finger& f) { ups.push_back(f); });
  // Two frames of 0.1 s give an age of 0.2 s, and the move by (4, 3) is 5 pixels, so this is a
  // tap. Finger 3 shows that the index from the script is carried through.
  script.Load("down @2 10 20 3\nup @4 14 23 3");
  Frames(5);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].index(), 3);
  EXPECT_EQ(ups[0].startScreenPosition(), Vector2(10, 20));
  EXPECT_EQ(ups[0].screenPosition(), Vector2(14, 23));
  EXPECT_NEAR(ups[0].age(), 0.2f, 1e-5f);
  EXPECT_TRUE(ups[0].isTap());
  EXPECT_EQ(ups[0].frame(), 4);
  EXPECT_EQ(ups[0].startFrame(), 2);
  EXPECT_EQ(ups[0].shownFrame(), 1) << "the picture on screen while frame 2 was being made";
}

// ---- back key, app pause, quit -----------------------------------------------------------

TEST_F(InputTest, BackKeyIsDownForTheOneFrameItArrives) {
  TapLog* log = Listener();
  int backs = 0;
  Subscription s = Input::OnBackKey().Subscribe([&] { ++backs; });
  // Time 0.65 is passed when frame 7 ends at 0.7, so the second press arrives in frame 8. The
  // ninth frame then lets the last check see the flag drop again.
  script.Load("back @3\nback 0.65");
  Frames(9);
  EXPECT_EQ(log->backFrames, (std::vector<int64_t>{3, 8}));
  EXPECT_EQ(backs, 2);
  EXPECT_FALSE(Input::GetBackKeyDown());
}

TEST_F(InputTest, ScriptPausesResumesAndQuitsTheApp) {
  TapLog* log = Listener();
  script.Load("pause @2\nresume @3\nquit @5");
  Frames(4);
  // The quit event is already queued when frame 4 ends, but it takes effect only when frame 5
  // handles it.
  EXPECT_FALSE(engine.quitRequested());
  Frames(1);
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(log->pauses, (std::vector<std::pair<int64_t, bool>>{{2, true}, {3, false}}));
}

TEST_F(InputTest, TouchCutByAnAppPauseIsNoTap) {
  TapLog* log = Listener();
  // Without the pause, the up at frame 4 would be a tap, 0.2 s after its down and at the same
  // point. The tap at frame 5 shows that input works normally after resuming.
  script.Load("down @2 5 5\npause @3\nresume @3\nup @4 5 5\ntap @5 6 6");
  Frames(6);
  EXPECT_EQ(log->taps, (std::vector<Seen>{{5, {6, 6}, false}}));
}

// ---- recording and replay ----------------------------------------------------------------

TEST_F(InputTest, RecordedRunReplaysFrameForFrame) {
  // The first line is given in seconds on purpose: 0.15 is reached at the end of frame 2, so the
  // recorder must write it as @3, the frame in which it was handled.
  const std::string played = "tap 0.15 10.5 20.25\ndown @4 1 2 1\nup @5 1.5 2 1\nback @6\npause @7\nresume @8\n";
  InputRecorder& recorder = InstallInputRecorder(engine);
  TapLog* log = Listener();
  script.Load(played);
  Frames(10);
  EXPECT_EQ(recorder.text(), "tap @3 10.5 20.25\ndown @4 1 2 1\nup @5 1.5 2 1\nback @6\npause @7\nresume @8\n");

  Engine replay;
  InstallInput(replay);
  InstallScriptedInput(replay).Load(recorder.text(), "record");
  TapLog* again = replay.CreateScene("t")->CreateObject("Listener")->AddComponent<TapLog>();
  // At 30 frames per second a tap timed at 0.15 s would arrive in frame 6 instead of 3; the
  // recorded frame numbers keep both runs identical.
  for (int i = 0; i < 10; ++i) replay.Tick(1 / 30.f);  // another frame rate: frames decide
  EXPECT_EQ(again->taps, log->taps);
  EXPECT_EQ(again->pauses, log->pauses);
}

TEST_F(InputTest, UnreadableScriptIsLoggedAndTheRunGoesOn) {
  Log::ClearLines();
  EXPECT_FALSE(script.LoadFile("/nonexistent/taps.txt"));
  EXPECT_TRUE(Log::Contains("/nonexistent/taps.txt"));
  Log::ClearLines();
  script.Load("tap @2 1 1\nwiggle @3\n", "stage1.txt");
  EXPECT_TRUE(Log::Contains("stage1.txt:2"));
  Frames(3);
  EXPECT_TRUE(script.finished());
}

// A plain TEST, because the fixture would install the input system. The static functions then hand
// out an empty stream whose subscription is inactive, and a pushed tap reaches no subscriber.
TEST(InputWithoutSystemTest, FacadesAreQuietWithoutAnInputSystem) {
  Engine engine;
  int calls = 0;
  Subscription s = Input::OnFingerTap().Subscribe([&](const Finger&) { ++calls; });
  EXPECT_FALSE(s.active());
  EXPECT_FALSE(Input::GetBackKeyDown());
  EXPECT_FALSE(Input::IsPointerOverUI({0, 0}));
  engine.PushEvent({PlatformEvent::Kind::Tap, {1, 1}});
  engine.Tick(kDt);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace engine
