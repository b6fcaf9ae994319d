/*
 * Plays the sprite animation components in a world of fixed 1/60 s steps and checks what they
 * leave on the renderer or the transform. Each test builds its own Rig, adds the renderer first
 * where the component needs one, because the components look it up in onCreate, then sets the
 * authored fields, plays and steps frames. Frame counts stand for seconds: 15 frames are 0.25 s
 * and 60 are one second. Where an end state is checked, a few spare frames absorb rounding in the
 * summed time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "lib/animation/event_forwarders.h"
#include "lib/animation/sprite_flash_animator.h"
#include "lib/animation/sprite_frame_animation.h"
#include "lib/animation/sprite_mask_progresser.h"
#include "lib/animation/tiled_sprite_animator.h"
#include "lib/tween/tweeners.h"

namespace Orvo::Animation {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A world stepping 1/60 s frames with one object carrying a sprite renderer.
struct Rig {
  Rig() : world(Options()) { object = world.scene()->CreateObject("Sprite"); }
  static engine::testing::WorldOptions Options() {
    engine::testing::WorldOptions o;
    o.dt = kFrame;
    return o;
  }
  // Adds the renderer on the first call and returns the same one afterwards. Until then the
  // `renderer` field is null, so a test calls this once before it reads the field directly.
  engine::SpriteRenderer* Renderer() {
    if (!renderer) renderer = object->AddComponent<engine::SpriteRenderer>();
    return renderer;
  }
  void Frames(int n) { world.Step(n); }

  engine::testing::World world;
  engine::SceneObject* object = nullptr;
  engine::SpriteRenderer* renderer = nullptr;
};

// The tests read the frame number back as the last character of the name, so `i` has to stay a
// single digit.
std::shared_ptr<const engine::Sprite> Frame(int i) {
  auto s = std::make_shared<engine::Sprite>();
  s->name = "frame" + std::to_string(i);
  return s;
}

TEST(SpriteFrameAnimationTest, ThreeFramesTurnOnePerIntervalOnGameOrRealTime) {
  for (const bool realTime : {false, true}) {
    SCOPED_TRACE(realTime ? "real time while the game is paused" : "game time");
    Rig r;
    r.Renderer();
    auto* book = r.object->AddComponent<SpriteFrameAnimation>();
    book->sprites = {Frame(0), Frame(1), Frame(2)};
    book->interval = 0.25f;
    book->ignoreTimeScale = realTime;
    // With game time held, the frames can turn only if the book waits on real time.
    if (realTime) engine::Time::HoldPause(book);
    book->Play();
    std::string shown;
    for (int i = 0; i < 5; ++i) {
      // Sampled before stepping, so the first character is the frame that Play itself put up. Each
      // later sample comes 15 frames, one interval of 0.25 s, after the last: 0, 1, 2, then round
      // to 0 and 1.
      shown += r.renderer->sprite()->name.back();
      r.Frames(15);
    }
    EXPECT_EQ(shown, "01201");
    if (realTime) engine::Time::ReleasePause(book);
  }
}

TEST(SpriteFrameAnimationTest, PauseFreezesAndPlayStartsOverAtTheFirstFrame) {
  Rig r;
  r.Renderer();
  auto* book = r.object->AddComponent<SpriteFrameAnimation>();
  book->sprites = {Frame(0), Frame(1), Frame(2)};
  book->interval = 0.25f;
  book->Play();
  // 16 frames are about 0.27 s, just past the first turn at 0.25 s and well short of the second at
  // 0.5 s.
  r.Frames(16);
  ASSERT_EQ(r.renderer->sprite()->name, "frame1");
  book->Pause();
  r.Frames(60);
  EXPECT_EQ(r.renderer->sprite()->name, "frame1");
  // A paused book still counts as playing, since its routine goes on waiting and merely skips the
  // turn.
  EXPECT_TRUE(book->IsPlaying());
  book->Play();
  EXPECT_EQ(r.renderer->sprite()->name, "frame0");
  book->Stop();
  r.Frames(60);
  EXPECT_EQ(r.renderer->sprite()->name, "frame0");
  EXPECT_FALSE(book->IsPlaying());
}

TEST(SpriteFrameAnimationTest, PlayOnEnableStartsEachTimeTheObjectIsEnabled) {
  Rig r;
  r.Renderer();
  // The object stays inactive while the fields are set, because onEnable reads playOnEnable at the
  // moment the object is enabled.
  r.object->SetActive(false);
  auto* book = r.object->AddComponent<SpriteFrameAnimation>();
  book->sprites = {Frame(0), Frame(1)};
  book->playOnEnable = true;
  r.object->SetActive(true);
  EXPECT_EQ(r.renderer->sprite()->name, "frame0");
  EXPECT_TRUE(book->IsPlaying());
}

// Faults mended: no frames does nothing; an interval of 0 or less on real
// time would end each wait at once and spin the frame: one frame per frame.
TEST(SpriteFrameAnimationTest, NoFramesDoNothingAndAZeroIntervalTurnsOncePerFrame) {
  {
    Rig r;
    r.Renderer();
    auto* book = r.object->AddComponent<SpriteFrameAnimation>();
    // With no sprites Play returns before starting the routine, so nothing is running and the
    // renderer never gets a sprite.
    book->Play();
    r.Frames(3);
    EXPECT_FALSE(book->IsPlaying());
    EXPECT_EQ(r.renderer->sprite(), nullptr);
  }
  for (const float interval : {0.0f, -1.0f}) {
    SCOPED_TRACE(interval);
    Rig r;
    r.Renderer();
    auto* book = r.object->AddComponent<SpriteFrameAnimation>();
    book->sprites = {Frame(0), Frame(1), Frame(2)};
    book->interval = interval;
    book->ignoreTimeScale = true;
    book->Play();
    std::string shown;
    for (int i = 0; i < 4; ++i) {
      shown += r.renderer->sprite()->name.back();
      // One step is enough for one turn here, so four samples give 0, 1, 2 and back to 0.
      r.Frames(1);
    }
    EXPECT_EQ(shown, "0120");
  }
}

TEST(TiledSpriteAnimatorTest, GrowsEvenlyToTheSizeAndLandsExactlyOnIt) {
  Rig r;
  r.Renderer()->SetDrawMode(engine::SpriteDrawMode::Tiled);
  auto* tiled = r.object->AddComponent<TiledSpriteAnimator>();
  int completed = 0;
  tiled->Play(engine::Vector2{1, 1}, engine::Vector2{1, 3}, 2.0f, [&] { ++completed; });
  // One of the two seconds: y is half way from 1 to 3, which is 2, while x has no distance to
  // cover.
  r.Frames(60);
  EXPECT_NEAR(r.renderer->size().x, 1, 1e-5f);
  EXPECT_NEAR(r.renderer->size().y, 2, 0.02f);
  EXPECT_EQ(completed, 0);
  // 122 frames in all, two past the full 120. The size must then equal the target exactly, and the
  // callback must have run once, not again on the spare frames.
  r.Frames(62);
  EXPECT_EQ(r.renderer->size(), (engine::Vector2{1, 3}));
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(r.renderer->enabled());
}

TEST(TiledSpriteAnimatorTest, PauseFreezesSizeAndTimeAndPlayGoesOnFromThere) {
  Rig r;
  r.Renderer()->SetDrawMode(engine::SpriteDrawMode::Tiled);
  r.renderer->SetSize({2, 1});
  auto* tiled = r.object->AddComponent<TiledSpriteAnimator>();
  EXPECT_EQ(tiled->OriginSize(), (engine::Vector2{2, 1}));
  // The plain-number form animates the height and keeps the width: after 30 of 60 frames y is
  // about 1.5 and x is still 2.
  tiled->Play(1.0f, 2.0f, 1.0f);
  r.Frames(30);
  tiled->Pause();
  const engine::Vector2 frozen = r.renderer->size();
  const float elapsed = tiled->Elapsed();
  r.Frames(60);
  EXPECT_EQ(r.renderer->size(), frozen);
  EXPECT_FLOAT_EQ(tiled->Elapsed(), elapsed);
  EXPECT_NEAR(frozen.y, 1.5f, 0.02f);
  EXPECT_FLOAT_EQ(frozen.x, 2);

  // A zero duration sets the size within the call, with no frame stepped, even though the animator
  // was paused.
  tiled->Play(engine::Vector2{2, 0.5f}, 0.0f);
  EXPECT_EQ(r.renderer->size(), (engine::Vector2{2, 0.5f}));
  tiled->Stop();
  // Stop hides the renderer, whereas a run that ends by itself leaves it enabled, as the test
  // above checks.
  EXPECT_FALSE(r.renderer->enabled());
}

TEST(SpriteFlashAnimatorTest, AOneShotFlashEndsAndAPingPongFlashRepeatsUntilStopped) {
  {
    SCOPED_TRACE("one shot");
    Rig r;
    r.Renderer();
    auto* flash = r.object->AddComponent<SpriteFlashAnimator>();
    flash->Play(1, 0, 0.5f, false);
    EXPECT_FLOAT_EQ(r.renderer->color().a, 1);
    // Half of the 0.5 s fade. The default ease decides the exact alpha, so the bounds ask only
    // that it lies between the ends.
    r.Frames(15);
    EXPECT_GT(r.renderer->color().a, 0.05f);
    EXPECT_LT(r.renderer->color().a, 0.95f);
    r.Frames(20);
    EXPECT_FLOAT_EQ(r.renderer->color().a, 0);
    EXPECT_FALSE(flash->IsFlashing());
  }
  {
    SCOPED_TRACE("ping pong");
    Rig r;
    r.Renderer();
    auto* flash = r.object->AddComponent<SpriteFlashAnimator>();
    flash->curve = engine::AnimationCurve::Linear();
    flash->Play(0.2f, 1, 0.5f, true);
    r.Frames(15);  // a quarter second: half way on the linear curve
    // On the linear curve, half way from 0.2 to 1 is 0.2 + 0.8 * 0.5 = 0.6.
    EXPECT_NEAR(r.renderer->color().a, 0.6f, 0.03f);
    // 75 frames in all are two and a half passes of 30, so a flash that did not loop would have
    // ended by now.
    r.Frames(60);
    EXPECT_TRUE(flash->IsFlashing());
    flash->Stop();
    const float left = r.renderer->color().a;
    r.Frames(30);
    EXPECT_FLOAT_EQ(r.renderer->color().a, left);
    EXPECT_FALSE(flash->IsFlashing());
  }
}

TEST(SpriteMaskProgresserTest, AZeroDurationJumpsAndADurationSlidesOnGameTime) {
  Rig r;
  r.object->SetActive(false);
  auto* mask = r.object->AddComponent<SpriteMaskProgresser>();
  mask->startLocalPos = {0, 0, 0};
  mask->endLocalPos = {4, -2, 1};
  r.object->SetActive(true);
  ASSERT_NE(mask->PosTweener(), nullptr);
  EXPECT_FALSE(mask->PosTweener()->ignoreTimeScale);

  // Half way from (0, 0, 0) to (4, -2, 1), reached within the call because the duration is 0.
  mask->Progress(0.5f, 0);
  EXPECT_EQ(r.object->transform().localPosition(), (engine::Vector3{2, -1, 0.5f}));

  // From the midpoint to the end in one second, linear without a curve.
  mask->Progress(1, 1);
  // Half of the one-second slide from (2, -1, 0.5) to (4, -2, 1), so x is near 3 and y near -1.5.
  r.Frames(30);
  const engine::Vector3 half = r.object->transform().localPosition();
  EXPECT_NEAR(half.x, 3, 0.05f);
  EXPECT_NEAR(half.y, -1.5f, 0.05f);
  r.Frames(31);
  EXPECT_EQ(r.object->transform().localPosition(), (engine::Vector3{4, -2, 1}));

  // A jump during a slide stays put; disabling stops a slide where it is.
  mask->Progress(0, 1);
  r.Frames(10);
  mask->Progress(0.25f, 0);
  // These frames would show a slide that survived the jump, as it would pull the object away from
  // the quarter point towards the start.
  r.Frames(10);
  EXPECT_EQ(r.object->transform().localPosition(), (engine::Vector3{1, -0.5f, 0.25f}));
  mask->Progress(1, 1);
  r.Frames(10);
  r.object->SetActive(false);
  EXPECT_FALSE(mask->PosTweener()->IsPlaying());
}

TEST(AnimationEventForwarderTest, OnTriggerFiresTheCallback) {
  Rig r;
  auto* forwarder = r.object->AddComponent<AnimationEventForwarder>();
  int fired = 0;
  auto sub = forwarder->callbackAsObservable().Subscribe([&] { ++fired; });
  // The callback runs inside OnTrigger, so the count is right without stepping a frame.
  forwarder->OnTrigger();
  forwarder->OnTrigger();
  EXPECT_EQ(fired, 2);
}

}  // namespace
}  // namespace Orvo::Animation
