/*
 * Steps small scenes in exact frames of 1/16 s and compares positions, shown digits and callback
 * counts with values worked out by hand. A typical test builds a Rig, adds and configures its
 * components, calls Start to end the build, and only then plays and steps. Without a delay, Play
 * runs the first frame of a pass itself, so after Play and n steps the pass stands at frame n + 1,
 * which explains many of the step counts. Later tests cover the digit display, the authored tween
 * resetter and loading from scene text.
 */
#include "lib/tween/tweener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "engine/tween/register.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"
#include "engine/ui/text.h"
#include "lib/tween/authored_tween_resetter.h"
#include "lib/tween/tween_register.h"
#include "lib/tween/tweeners.h"
#include "lib/ui/positive_int_text_aggregator.h"
#include "lib/ui/ui_register.h"

namespace Orvo::Tween {
namespace {

// 1/16 s: exact in binary, so frame counts and positions compare exactly.
constexpr float kDt = 0.0625f;

engine::testing::WorldOptions Options() {
  engine::testing::WorldOptions o;
  o.dt = kDt;
  return o;
}

// A world whose scene is built first (so authored fields are set before
// onCreate) and then runs in frames of kDt.
struct Rig {
  // Declared first because members are initialised in this order and scene is taken from world.
  engine::testing::World world{Options()};
  engine::Scene* scene = world.scene();
  engine::SceneObject* object = nullptr;
  int starts = 0;
  int steps = 0;
  int ends = 0;

  Rig() {
    engine::Log::ClearLines();
    scene->BeginBuild();
    object = scene->CreateObject("Mover");
  }
  // The counters belong to the Rig, so several tweeners added this way count together. The lambdas
  // hold the Rig's address, so a Rig must stay where it was made.
  template <class T>
  T* Add() {
    T* t = object->AddComponent<T>();
    t->onStart = [this] { ++starts; };
    t->onStepComplete = [this] { ++steps; };
    t->onEnd = [this] { ++ends; };
    return t;
  }
  // Ends the build and runs one frame, so every later Play sees a frame time.
  void Start() {
    scene->EndBuild();
    world.Step();
  }
  void Step(int frames = 1) { world.Step(frames); }
  float X() const { return object->transform().localPosition().x; }
};

// A 1 s pass from x 0 to x 16: one unit per frame.
PositionTween* AddMover(Rig& r) {
  auto* t = r.Add<PositionTween>();
  t->fromLocalPos = {0, 0, 0};
  t->toLocalPos = {16, 0, 0};
  t->duration = 1;
  return t;
}

TEST(TweenerTest, TheFirstValueIsAdvancedByItsFrameAndCompletionIsSeenAFrameAfterTheEndValue) {
  Rig r;
  auto* t = AddMover(r);
  r.Start();
  t->Play();
  EXPECT_TRUE(t->IsPlaying());
  EXPECT_EQ(r.starts, 1);
  EXPECT_FLOAT_EQ(r.X(), 1);
  // Play already applied frame 1, so 15 more reach progress 1; the loop in Tween notices that only
  // when it resumes in the following frame.
  r.Step(15);
  EXPECT_FLOAT_EQ(r.X(), 16);
  EXPECT_TRUE(t->IsPlaying());
  EXPECT_EQ(r.ends, 0);
  r.Step();
  EXPECT_FALSE(t->IsPlaying());
  EXPECT_EQ(r.steps, 1);
  EXPECT_EQ(r.ends, 1);
  EXPECT_EQ(r.starts, 1);
}

TEST(TweenerTest, ADelayOfZeroOrLessStartsAtOnceAndAPositiveOneWaits) {
  struct Case {
    float delay;
    int framesBeforeStart;
  };
  // 0.5 s is 8 frames of 1/16 s; a negative delay waits as little as zero does.
  for (const Case c : {Case{0, 0}, Case{-1, 0}, Case{0.5f, 8}}) {
    SCOPED_TRACE(c.delay);
    Rig r;
    auto* t = AddMover(r);
    t->startDelay = c.delay;
    r.Start();
    t->Play();
    for (int i = 0; i < c.framesBeforeStart; ++i) {
      EXPECT_FALSE(t->IsPlaying());
      EXPECT_FLOAT_EQ(r.X(), 0);
      r.Step();
    }
    EXPECT_TRUE(t->IsPlaying());
    EXPECT_EQ(r.starts, 1);
  }
}

TEST(TweenerTest, RealTimeRunsWhileTheGameIsPausedAndGameTimeStands) {
  struct Case {
    bool ignoreTimeScale;
    bool delayed;
    bool moves;
  };
  for (const Case c :
       {Case{true, false, true}, Case{false, false, false}, Case{true, true, true}, Case{false, true, false}}) {
    SCOPED_TRACE(testing::Message() << "ignoreTimeScale " << c.ignoreTimeScale << " delayed " << c.delayed);
    Rig r;
    auto* t = AddMover(r);
    t->ignoreTimeScale = c.ignoreTimeScale;
    t->startDelay = c.delayed ? 0.25f : 0;
    r.Start();
    // Its address serves as the token under which the pause is held and released.
    const int owner = 0;
    engine::Time::HoldPause(&owner);
    r.Step();  // the paused frame time is in force from here
    t->Play();
    // Ten frames outlast the 0.25 s delay, which takes 4, so a real-time tween is moving by then
    // with or without it.
    r.Step(10);
    EXPECT_EQ(r.X() > 0, c.moves);
    engine::Time::ReleasePause(&owner);
    // After the pause, 40 frames are more than the 4 of the delay and the 17 of a pass, so all
    // cases arrive.
    r.Step(40);
    EXPECT_FLOAT_EQ(r.X(), 16);
  }
}

TEST(TweenerTest, PlayAgainRestartsFromTheStartValueWithoutRereadingTheProperty) {
  Rig r;
  auto* t = AddMover(r);
  r.Start();
  t->Play();
  r.Step(7);
  EXPECT_FLOAT_EQ(r.X(), 8);
  t->Play();
  EXPECT_FLOAT_EQ(r.X(), 1);
  EXPECT_EQ(r.starts, 2);
  // 15 frames to the end value and one to complete. The single end belongs to the second run, as
  // the first was cut off by Play, which fires no onEnd.
  r.Step(16);
  EXPECT_FLOAT_EQ(r.X(), 16);
  EXPECT_EQ(r.ends, 1);
}

TEST(TweenerTest, PlayOnAnInactiveObjectStartsNothing) {
  Rig r;
  auto* t = AddMover(r);
  r.Start();
  r.object->SetActive(false);
  t->Play();
  EXPECT_FALSE(t->IsPlaying());
  // The earlier request is not remembered, and playOnEnable is off, so activating the object
  // starts nothing either.
  r.object->SetActive(true);
  r.Step(20);
  EXPECT_FLOAT_EQ(r.X(), 0);
  EXPECT_EQ(r.starts, 0);
  EXPECT_EQ(r.ends, 0);
}

TEST(TweenerTest, StopKeepsTheValueAndFiresOnEndOnlyForALoopingTweenerEvenInItsDelay) {
  struct Case {
    bool loop;
    float delay;
    int ends;
  };
  // A delay of 1 s lasts 16 frames, so the stop after 3 finds those tweeners still waiting, with
  // the value untouched.
  for (const Case c : {Case{false, 0, 0}, Case{true, 0, 1}, Case{true, 1, 1}, Case{false, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << "loop " << c.loop << " delay " << c.delay);
    Rig r;
    auto* t = AddMover(r);
    t->isLoop = c.loop;
    t->startDelay = c.delay;
    r.Start();
    t->Play();
    r.Step(3);
    const float held = r.X();
    t->Stop();
    EXPECT_FALSE(t->IsPlaying());
    EXPECT_EQ(r.ends, c.ends);
    r.Step(40);
    EXPECT_FLOAT_EQ(r.X(), held);
    EXPECT_EQ(r.ends, c.ends);
    t->Stop();  // nothing runs any more: no second onEnd
    EXPECT_EQ(r.ends, c.ends);
  }
}

TEST(TweenerTest, ALoopRestartsEachPassFromTheStartInTheFrameItCompletes) {
  Rig r;
  auto* t = AddMover(r);
  t->isLoop = true;
  r.Start();
  t->Play();
  r.Step(15);
  EXPECT_FLOAT_EQ(r.X(), 16);
  r.Step();
  EXPECT_EQ(r.steps, 1);
  EXPECT_FLOAT_EQ(r.X(), 1);
  EXPECT_TRUE(t->IsPlaying());
  // A pass takes 16 frames because its completion shares a frame with the first value of the next,
  // so 48 more frames complete three passes.
  r.Step(16 * 3);
  EXPECT_EQ(r.steps, 4);
  EXPECT_EQ(r.starts, 1);
  EXPECT_EQ(r.ends, 0);
}

TEST(TweenerTest, AnOvershootingCurvePassesTheEndAndTheEndSnapIsExact) {
  Rig r;
  auto* t = AddMover(r);
  // The middle key lifts the value to 1.5 x 16 = 24 and the last one leaves it at 16.0016.
  t->animCurve = engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1.0001f, 0, 0}});
  r.Start();
  t->Play();
  float peak = 0;
  while (t->IsPlaying()) {
    peak = std::fmax(peak, r.X());
    r.Step();
  }
  EXPECT_GT(peak, 20);
  // Compared exactly, since a value taken from the curve would be slightly above 16; the end comes
  // from toLocalPos.
  EXPECT_EQ(r.X(), 16);
}

TEST(TweenerTest, WithoutACurveTheValueIsLinear) {
  Rig r;
  auto* t = AddMover(r);
  r.Start();
  t->Play();
  for (int frame = 1; frame <= 16; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_FLOAT_EQ(r.X(), static_cast<float>(frame));
    r.Step();
  }
}

TEST(TweenerTest, ADurationOfZeroOrLessCompletesAtOnceAtTheEndAndNeverLoops) {
  struct Case {
    float duration;
    bool loop;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN is in the list because ordered comparisons with it are false: a test for duration <= 0
  // would let it through, while duration > 0 turns it away.
  for (const Case c : {Case{0, false}, Case{0, true}, Case{-1, false}, Case{-1, true}, Case{nan, true}}) {
    SCOPED_TRACE(testing::Message() << "duration " << c.duration << " loop " << c.loop);
    Rig r;
    auto* t = AddMover(r);
    t->duration = c.duration;
    t->isLoop = c.loop;
    r.Start();
    t->Play();
    // No step is needed: the progress is 1 from the start, so the whole run with its callbacks
    // finishes inside Play.
    EXPECT_EQ(r.X(), 16);
    EXPECT_FALSE(t->IsPlaying());
    EXPECT_EQ(r.steps, 1);
    EXPECT_EQ(r.ends, 1);
    EXPECT_EQ(t->GetProgress(), 1);
    r.Step(5);
    EXPECT_EQ(r.steps, 1);
    EXPECT_EQ(engine::Log::Contains("\"/Mover\" PositionTween loops with a duration of"), c.loop);
  }
}

TEST(TweenerTest, ACallbackThatRestartsTheTweenerStopsTheRoutineThatFiredIt) {
  Rig r;
  auto* t = AddMover(r);
  int restarts = 0;
  // Replaces the counting callback from Add. The post-increment restarts on the first completion
  // only, so the second pass can end.
  t->onStepComplete = [&] {
    if (restarts++ == 0) t->Play();
  };
  t->onEnd = [&] { ++r.ends; };
  r.Start();
  t->Play();
  // The sixteenth step completes the first pass, the callback plays again, and the old routine
  // leaves before it can write its end value or fire onEnd.
  r.Step(16);
  EXPECT_FLOAT_EQ(r.X(), 1);  // the new pass, not the old one's end
  EXPECT_EQ(r.ends, 0);
  r.Step(16);
  EXPECT_EQ(r.ends, 1);
  EXPECT_EQ(restarts, 2);
}

TEST(TweenerTest, PlayOnEnableReplaysFromTheStartOnEveryActivationAndSnapsBackWhenHidden) {
  Rig r;
  auto* t = AddMover(r);
  t->playOnEnable = true;
  // The build is ended without the frame that Start adds, so the tween begins inside EndBuild and
  // only a rough position is checked after the steps.
  r.scene->EndBuild();
  EXPECT_TRUE(t->IsPlaying());
  r.Step(8);
  EXPECT_GT(r.X(), 0);
  r.object->SetActive(false);
  EXPECT_FLOAT_EQ(r.X(), 0);
  EXPECT_FALSE(t->IsPlaying());
  r.Step(8);
  EXPECT_FLOAT_EQ(r.X(), 0);
  r.object->SetActive(true);
  EXPECT_EQ(r.starts, 2);
  EXPECT_FLOAT_EQ(r.X(), 1);
  r.Step(20);
  EXPECT_FLOAT_EQ(r.X(), 16);
}

TEST(TweenerTest, PlayReverseOfAPropertyTweenerSnapsToTheStartAndRestoresTheAuthoredDelay) {
  Rig r;
  auto* t = AddMover(r);
  t->startDelay = 0.25f;
  r.Start();
  // onCreate kept the 0.25 when the build ended, so this later value is not what PlayReverse
  // brings back.
  t->startDelay = 3;
  t->Play();
  r.Step(2);
  t->PlayReverse();
  EXPECT_FLOAT_EQ(r.X(), 0);
  EXPECT_FLOAT_EQ(t->startDelay, 0.25f);
}

TEST(TweenerTest, EachPropertyTweenerDrivesItsOwnPropertyAndKeepsTheRest) {
  Rig r;
  // y and z get values of their own, so that a write to more than x would show.
  r.object->transform().SetLocalPosition({0, 5, 7});
  auto* x = r.Add<XTweener>();
  x->fromLocalX = 2;
  x->toLocalX = 4;
  engine::SceneObject* spinner = r.scene->CreateObject("Spinner");
  auto* rot = spinner->AddComponent<RotationTweener>();
  rot->toLocalRotation = {0, 0, 270};
  engine::SceneObject* label = r.scene->CreateObject("Label");
  label->AddComponent<engine::RectTransform>();
  auto* text = label->AddComponent<engine::Text>();
  text->SetColor({0.2f, 0.4f, 0.6f, 1});
  auto* colour = label->AddComponent<TextColorTweener>();
  colour->from = {0, 0, 0, 1};
  colour->to = {1, 0.5f, 0, 0};
  r.Start();
  x->Play();
  rot->Play();
  colour->Play();
  r.Step(7);  // half way
  EXPECT_FLOAT_EQ(r.object->transform().localPosition().x, 3);
  EXPECT_FLOAT_EQ(r.object->transform().localPosition().y, 5);
  EXPECT_FLOAT_EQ(r.object->transform().localPosition().z, 7);
  // Per-axis Euler: half of 270 is 135, not the short way round (-45).
  EXPECT_NEAR(spinner->transform().localEulerAngles().z, 135, 1e-3);
  EXPECT_FLOAT_EQ(text->color().r, 0.5f);
  EXPECT_FLOAT_EQ(text->color().g, 0.25f);
  EXPECT_FLOAT_EQ(text->color().a, 0.5f);
  // Eight frames reach the end and one completes it; ten leave room.
  r.Step(10);
  EXPECT_FLOAT_EQ(r.object->transform().localPosition().x, 4);
  EXPECT_EQ(text->color(), (engine::Color{1, 0.5f, 0, 0}));
}

TEST(TweenerTest, AlphaTweenersKeepTheColourAndAMissingTargetIsLoggedAndIgnored) {
  Rig r;
  auto* sprite = r.object->AddComponent<engine::SpriteRenderer>();
  sprite->SetColor({0.1f, 0.2f, 0.3f, 1});
  auto* fade = r.Add<SpriteAlphaTweener>();
  fade->from = 1;
  fade->to = 0;
  // This object has no Image, so the tweener has nothing to write to; it must log that once
  // started and must not be playing after the 20 frames.
  auto* orphan = r.scene->CreateObject("Orphan")->AddComponent<ImageAlphaTweener>();
  r.Start();
  EXPECT_TRUE(engine::Log::Contains("\"/Orphan\" ImageAlphaTweener finds no Image to animate"));
  fade->Play();
  orphan->Play();
  r.Step(20);
  EXPECT_EQ(sprite->color(), (engine::Color{0.1f, 0.2f, 0.3f, 0}));
  EXPECT_FALSE(orphan->IsPlaying());
}

// ---- AnchoredXTweener ----

TEST(AnchoredXTweenerTest, PlayReverseReturnsFromWhereItIsAndTwiceKeepsTheReversedPairAsOrigin) {
  Rig r;
  auto* rect = r.object->AddComponent<engine::RectTransform>();
  rect->SetAnchoredPosition({0, 40});
  auto* t = r.Add<AnchoredXTweener>();
  t->fromLocalX = 0;
  t->toLocalX = 160;
  r.Start();
  t->Play();
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 0);  // the row is forced to y 0
  // Eight of 16 frames are then done: 160 x 8 / 16 = 80.
  r.Step(7);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 80);

  t->PlayReverse();  // from 80 back to 0
  EXPECT_FLOAT_EQ(t->fromLocalX, 80);
  EXPECT_FLOAT_EQ(t->toLocalX, 0);
  r.Step(20);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 0);

  t->PlayReverse();  // the reversed pair becomes the origin
  EXPECT_FLOAT_EQ(t->fromLocalX, 0);
  EXPECT_FLOAT_EQ(t->toLocalX, 80);
  // Yields 80 to 0, the pair made by the first reversal, and not the authored 0 to 160.
  t->ResetToOrigin();
  EXPECT_FLOAT_EQ(t->fromLocalX, 80);
  EXPECT_FLOAT_EQ(t->toLocalX, 0);
}

// ---- TextCounter ----

struct CounterRig : Rig {
  std::vector<engine::Text*> digits;
  UI::PositiveIntTextAggregator* display = nullptr;
  TextCounter* counter = nullptr;

  // The digit texts are listed from the most significant to the least, as Shown reads them.
  explicit CounterRig(int digitCount) {
    display = object->AddComponent<UI::PositiveIntTextAggregator>();
    for (int i = 0; i < digitCount; ++i) {
      engine::SceneObject* d = object->CreateChild("Digit" + std::to_string(i));
      d->AddComponent<engine::RectTransform>();
      digits.push_back(d->AddComponent<engine::Text>());
      display->aggregation.emplace_back(digits.back());
    }
    counter = Add<TextCounter>();
  }
  std::string Shown() const {
    std::string s;
    for (const auto* d : digits) s += d->enabled() ? d->text() : "_";
    return s;
  }
};

TEST(TextCounterTest, CountsZeroToSevenInOneSecondByTruncationAndEndsAtExactlySeven) {
  CounterRig r(1);
  r.Start();
  r.counter->Set(0);
  EXPECT_EQ(r.Shown(), "0");
  r.counter->Play(0, 7, 1);
  // Play has already shown frame 1, so entry k of the list belongs to frame k + 1: entry 2 is 7 x
  // 3 / 16, cut to 1.
  std::vector<std::string> seen{r.Shown()};
  while (r.counter->IsPlaying()) {
    r.Step();
    seen.push_back(r.Shown());
  }
  // Frame k of 16 shows truncate(7 k / 16).
  for (size_t k = 0; k + 1 < seen.size() && k < 16; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(seen[k], std::to_string(7 * (k + 1) / 16));
  }
  EXPECT_EQ(seen.back(), "7");
  EXPECT_EQ(r.ends, 1);
}

TEST(TextCounterTest, SetShowsAValueAtOnceWithoutStoppingTheCount) {
  CounterRig r(2);
  r.Start();
  r.counter->Play(0, 32, 1);
  // The count rises by 2 a frame: 8 after these steps, then 10 in the frame after Set, which left
  // the elapsed time alone.
  r.Step(3);
  r.counter->Set(99);
  EXPECT_EQ(r.Shown(), "99");
  EXPECT_TRUE(r.counter->IsPlaying());
  r.Step();
  EXPECT_EQ(r.Shown(), "10");
  r.counter->Play(50);
  r.Step(20);
  EXPECT_EQ(r.Shown(), "50");
}

// ---- PositiveIntTextAggregator ----

TEST(PositiveIntTextAggregatorTest, ShowsDigitsHidingLeadingZerosUnlessShowZeroAndClampsOutOfRange) {
  struct Case {
    int value;
    bool showZero;
    const char* shown;  // "_" for a disabled digit
    int stored;
    bool logged;
  };
  // Three digits hold 0 to 999; values outside are clamped and logged. A plain 0 keeps its last
  // digit, since only zeros to the left are hidden.
  const Case cases[] = {
      {7, false, "__7", 7, false},     {40, false, "_40", 40, false},   {0, false, "__0", 0, false},
      {7, true, "007", 7, false},      {305, false, "305", 305, false}, {999, false, "999", 999, false},
      {1000, false, "999", 999, true}, {-5, false, "__0", 0, true},     {-5, true, "000", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " showZero " << c.showZero);
    CounterRig r(3);
    r.display->showZero = c.showZero;
    r.Start();
    // Cleared after the start so that only a message from SetText counts.
    engine::Log::ClearLines();
    r.display->SetText(c.value);
    EXPECT_EQ(r.Shown(), c.shown);
    EXPECT_EQ(r.display->Text(), c.stored);
    EXPECT_EQ(engine::Log::Contains("[ PositiveIntTextAggregator ] : \"/Mover\" cannot show"), c.logged);
  }
}

TEST(PositiveIntTextAggregatorTest, ElevenDigitTextsHoldEveryIntWithLeadingZerosBeyondTen) {
  CounterRig r(11);
  r.display->showZero = true;
  r.Start();
  // Eleven digits could show numbers far beyond int, so an upper bound worked out in int would
  // overflow.
  r.display->SetText(std::numeric_limits<int>::max());
  EXPECT_EQ(r.Shown(), "02147483647");
}

// ---- AuthoredTweenResetter ----

TEST(AuthoredTweenResetterTest, EveryActivationRestartsTheAuthoredTweensWithTheirDelayAndHidingPausesThem) {
  Rig r;
  auto* anim = r.object->AddComponent<engine::TweenAnimation>();
  anim->kind = engine::TweenAnimation::Kind::LocalMove;
  anim->endValue = {16, 0, 0};
  anim->duration = 1;
  anim->delay = 0.5f;
  anim->ease = engine::Ease::Linear;
  r.object->AddComponent<AuthoredTweenResetter>();
  r.Start();
  // The delay takes 8 of the 20 frames and the move needs 16, so the object is still under way
  // when it is hidden.
  r.Step(20);  // delay done, part way through
  const float shownBefore = r.X();
  EXPECT_GT(shownBefore, 0);
  r.object->SetActive(false);
  r.Step(10);
  EXPECT_FLOAT_EQ(r.X(), shownBefore);  // paused, not running on hidden
  r.object->SetActive(true);
  // Two frames are well within the 8 of the delay; the 14 that follow go past it.
  r.Step(2);
  EXPECT_FLOAT_EQ(r.X(), 0);  // from the beginning, waiting its delay again
  r.Step(14);
  EXPECT_GT(r.X(), 0);
}

// ---- scene files ----

TEST(TweenerTest, TweenersLoadFromSceneFilesWithRealTimeAndLinearByDefault) {
  engine::ComponentRegistry registry;
  engine::RegisterUIComponents(registry);
  engine::RegisterTweenComponents(registry);
  // Written out in full to stand apart from the engine's function of the same name just above.
  Orvo::Tween::RegisterTweenComponents(registry);
  Orvo::UI::RegisterUIComponents(registry);
  engine::testing::WorldOptions options = Options();
  options.registry = &registry;
  engine::testing::World world(options);
  std::vector<std::string> errors;
  engine::Scene* scene = world.LoadScene(R"({"objects": [
    {"name": "Ring", "components": [{"type": "PositionTween", "toLocalPos": [0, 16, 0],
                                      "duration": 1, "playOnEnable": true}]},
    {"name": "Count", "components": [
      {"type": "PositiveIntTextAggregator", "aggregation": ["@/Count/D0#Text"]},
      {"type": "TextCounter", "from": 0, "to": 5, "duration": 0.5, "playOnEnable": true}],
     "children": [{"name": "D0", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}
  ]})",
                                         &errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_NE(scene, nullptr);
  const int owner = 0;
  // The game is paused while the frames run, so the tweens can arrive only by real time, which
  // shows that ignoreTimeScale is on by default.
  engine::Time::HoldPause(&owner);
  world.Step(17);
  engine::Time::ReleasePause(&owner);
  engine::SceneObject* ring = scene->Find("Ring");
  EXPECT_FLOAT_EQ(ring->transform().localPosition().y, 16);
  auto* tween = ring->GetComponent<PositionTween>();
  EXPECT_TRUE(tween->ignoreTimeScale);
  // A quarter of the way from 0 to 16 is 4, as the scene gives no curve and the value stays
  // linear.
  EXPECT_FLOAT_EQ(tween->PositionAt(0.25f).y, 4);
  EXPECT_EQ(scene->Find("Count")->Find("D0")->GetComponent<engine::Text>()->text(), "5");
}

}  // namespace
}  // namespace Orvo::Tween
