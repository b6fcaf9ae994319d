/*
 * Plays whole stages in a built scene and checks what the shots leave behind: scene hole, dust,
 * paper holes and saved count, then the paper's own movement. ClearAfter is the common path: it
 * starts the game, misses a given number of times, hits, and waits for the result, after which the
 * tests read the maker's lists and the stored prefs. Tests that loop over cases build a new scene
 * for each, so holes and records do not carry over from one case to the next.
 */
#include "game/shooting/bullet_hole_maker.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "game/shooting/bullet_hole_test_scene.h"
#include "game/targets/in_game_scaler.h"

namespace quorl {
namespace {

using testing::BulletHoleScene;
using testing::BulletHoleSceneOptions;

// The aim that hits. Misses are placed from it: MissAim(0) is (2, 0.6) and MissAim(1) is (2.3,
// 0.6).
constexpr engine::Vector2 kOnTarget{0.5f, 1.0f};

engine::Image* ImageOf(const engine::Ref<engine::SceneObject>& o) { return o->GetComponent<engine::Image>(); }

float TurnOf(const engine::SceneObject& o) {
  // Angles past 180 become negative, so a small turn to the other side stays small: 357 reads as
  // -3.
  float z = o.transform().eulerAngles().z;
  return z > 180 ? z - 360 : z;
}

int SavedCount(int stageId) { return engine::Prefs::GetInt("clearBulletNum" + std::to_string(stageId), 0); }

// The i-th miss, beside the target.
engine::Vector2 MissAim(int i) { return {kOnTarget.x + 1.5f + 0.3f * static_cast<float>(i), kOnTarget.y - 0.4f}; }

// Starts the game and clears stage 1 with one hit after `misses` misses,
// then waits for the result.
void ClearAfter(BulletHoleScene& s, int misses) {
  s.StartAimingAt(misses > 0 ? MissAim(0) : kOnTarget);
  // A failed ASSERT here returns from ClearAfter only; the calling test carries on with its own
  // checks.
  for (int i = 0; i < misses; ++i) ASSERT_FALSE(s.ShootAt(MissAim(i)));
  ASSERT_TRUE(s.ShootAt(kOnTarget));
  ASSERT_TRUE(s.WaitForResult());
}

TEST(BulletHoleMakerTest, TheInstallerBindsThePoolsTheMakerAndThePaper) {
  BulletHoleScene s;
  s.Build();
  engine::Injector& injector = s.scene->injector();
  EXPECT_EQ(injector.TryResolve<Orvo::Pool::PoolContainer>(), s.container);
  EXPECT_EQ(injector.TryResolve<BulletHoleMaker>(), s.maker);
  // The same maker must answer to its base type too, since that is the type Bullet asks the
  // injector for.
  EXPECT_EQ(injector.TryResolve<BulletHoleRecorder>(), s.maker);
  EXPECT_EQ(injector.TryResolve<TargetPaper>(), s.paper);
  EXPECT_EQ(injector.TryResolve<TargetMark>(), s.paper);
  EXPECT_NE(s.container->GetPool("BulletHole"), nullptr);
  EXPECT_NE(s.container->GetPool("Dust"), nullptr);
}

TEST(BulletHoleMakerTest, AFirstShotClearDrawsOneFullHoleAndSavesOne) {
  // Run at 0.9 as well as 1, so a hole drawn at a fixed scale of 1 would fail.
  for (const float scale : {1.0f, 0.9f}) {
    SCOPED_TRACE(scale);
    BulletHoleScene s;
    s.Build();
    InGameScaler::SetScale(scale);
    ClearAfter(s, 0);
    ASSERT_EQ(s.maker->UIBulletHoles().size(), 1u);
    const auto& hole = s.maker->UIBulletHoles()[0];
    EXPECT_EQ(hole->parent(), s.holesRoot);
    EXPECT_EQ(ImageOf(hole)->sprite(), s.rifleHole);
    EXPECT_FLOAT_EQ(ImageOf(hole)->color().a, 1);
    EXPECT_NEAR(hole->transform().localEulerAngles().z, 0, 1e-3f);
    EXPECT_NEAR(hole->transform().localScale().x, scale, 1e-5f);
    EXPECT_EQ(SavedCount(1), 1);
  }
}

TEST(BulletHoleMakerTest, AThirdTryClearDrawsTwoFaintHolesAndTheFullOne) {
  // Two misses and the hit make 3 shots, and the smaller count is kept: with nothing stored 3 is
  // saved, a stored 2 stays, a stored 5 gives way to 3.
  struct Case {
    int stored;  // 0: nothing stored yet
    int saved;
  } cases[] = {{0, 3}, {2, 2}, {5, 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.stored);
    BulletHoleScene s;
    s.Build();
    if (k.stored) engine::Prefs::SetInt("clearBulletNum1", k.stored);
    ClearAfter(s, 2);
    const auto& holes = s.maker->UIBulletHoles();
    ASSERT_EQ(holes.size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(ImageOf(holes[i])->sprite(), s.rifleHole);
      EXPECT_FLOAT_EQ(ImageOf(holes[i])->color().a, 0.5f);
      const float sc = holes[i]->transform().localScale().x;
      EXPECT_GE(sc, 0.8f);
      EXPECT_LE(sc, 1.0f);
    }
    // The turns are random: two of them are not both none.
    EXPECT_GT(std::fabs(TurnOf(*holes[0])) + std::fabs(TurnOf(*holes[1])), 1.0f);
    EXPECT_FLOAT_EQ(ImageOf(holes[2])->color().a, 1);
    EXPECT_EQ(s.maker->GetRelativeVectorCount(), 3);
    EXPECT_EQ(SavedCount(1), k.saved);
  }
}

// The full hole goes to the last shot recorded, hit or not: here the stage ends on a miss, and
// that miss is drawn at alpha 1 and counted.
TEST(BulletHoleMakerTest, AFailedBulletChallengeDrawsItsMissAsTheFullHole) {
  BulletHoleSceneOptions options;
  options.target.mode = GameMode::Mode::bulletChallenge;
  BulletHoleScene s(options);
  s.StartAimingAt({3, 3});
  ASSERT_FALSE(s.ShootAt({3, 3}));
  ASSERT_TRUE(s.WaitUntil([&] { return s.resultPanel->activeSelf(); }, 900));
  ASSERT_EQ(s.maker->UIBulletHoles().size(), 1u);
  EXPECT_FLOAT_EQ(ImageOf(s.maker->UIBulletHoles()[0])->color().a, 1);
  EXPECT_EQ(SavedCount(1), 1);
}

TEST(BulletHoleMakerTest, AMissLeavesDustAndNoSceneHole) {
  BulletHoleScene s;
  s.StartAimingAt({3, 3});
  ASSERT_FALSE(s.ShootAt({3, 3}));
  EXPECT_EQ(s.ActiveOf("Dust"), 1);
  // A miss never asks the pool for a scene hole.
  EXPECT_EQ(s.ActiveOf("BulletHole"), 0);
  EXPECT_EQ(s.maker->BulletHole(), nullptr);
  // The puff hands itself back once its particles are gone.
  s.TickSeconds(0.5f);
  EXPECT_EQ(s.ActiveOf("Dust"), 0);
}

TEST(BulletHoleMakerTest, AHitsSceneHoleTakesTheRiflesPictureOnADefaultHoleTarget) {
  struct Case {
    const char* what;
    bool ownHole;
  } cases[] = {{"default hole: the rifle's", false}, {"own hole: the target's", true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    BulletHoleScene s;
    // Without this the target keeps the shared default hole, and the rifle's picture is expected
    // instead.
    if (k.ownHole) s.records[0]->target.bulletHole = s.authoredHole;
    s.StartAimingAt(kOnTarget);
    ASSERT_TRUE(s.ShootAt(kOnTarget));
    // Kept as a raw pointer because BulletHole() gives null once the result shows, while the
    // object itself must still be there, switched off.
    engine::SceneObject* hole = s.maker->BulletHole();
    ASSERT_NE(hole, nullptr);
    EXPECT_TRUE(hole->activeSelf());
    EXPECT_EQ(hole->GetComponent<engine::SpriteRenderer>()->sprite(), k.ownHole ? s.authoredHole : s.rifleHole);
    EXPECT_NEAR(hole->transform().position().x, kOnTarget.x, 1e-4f);
    EXPECT_NEAR(hole->transform().position().y, kOnTarget.y, 1e-4f);
    EXPECT_EQ(s.ActiveOf("Dust"), 1);
    // The dust stands in front of the scene.
    ASSERT_TRUE(s.WaitForResult());
    EXPECT_FALSE(hole->activeSelf());
    EXPECT_EQ(s.maker->BulletHole(), nullptr);
    // The final paper hole has the picture the scene hole had.
    EXPECT_EQ(ImageOf(s.maker->UIBulletHoles().back())->sprite(), k.ownHole ? s.authoredHole : s.rifleHole);
  }
}

TEST(BulletHoleMakerTest, ThePaperHolesGoAtTheNextStageStartOrRetry) {
  struct Case {
    const char* what;
    const char* button;
  } cases[] = {{"next", "NextButton"}, {"retry", "NextRetryButton"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    BulletHoleScene s;
    s.Build();
    ClearAfter(s, 1);
    ASSERT_EQ(s.maker->UIBulletHoles().size(), 2u);
    s.TickSeconds(1);
    // Compared as std::string, since == on two const char* would compare addresses, not text.
    engine::SceneObject* button = std::string(k.button) == "NextButton" ? s.nextButton : s.nextRetryButton;
    s.Click(button);
    ASSERT_TRUE(s.WaitForAiming());
    EXPECT_TRUE(s.maker->UIBulletHoles().empty());
    EXPECT_EQ(s.maker->GetRelativeVectorCount(), 0);
    // An empty list alone would not prove much: the pool must count no hole as active, and the
    // paper's root must have no child left, so each hole was also handed back to its home.
    EXPECT_EQ(s.uiPool->ActiveCount(), 0);
    EXPECT_EQ(s.holesRoot->childCount(), 0u);
  }
}

// Through the slide-in and the turn, each hole keeps its offset from the mark
// in the paper's own frame.
TEST(TargetPaperTest, TheHolesTravelWithThePaperAroundTheMark) {
  BulletHoleScene s;
  s.Build();
  ClearAfter(s, 2);
  const auto& holes = s.maker->UIBulletHoles();
  ASSERT_EQ(holes.size(), 3u);
  const engine::Transform& group = s.rotationGroup->transform();
  // In the rotation group's own frame the slide and the turn cancel out, so a hole that moves with
  // the paper keeps a constant offset.
  auto local = [&](const engine::SceneObject& o) { return group.InverseTransformPoint(o.transform().position()); };
  std::vector<engine::Vector3> start;
  for (const auto& h : holes) start.push_back(local(*h) - local(*s.paper->GetTargetMarkTrans()));
  for (float t : {0.2f, 0.5f, 0.7f, 1.1f, 1.6f}) {
    s.TickSeconds(t == 0.2f ? 0.2f : 0.3f);
    SCOPED_TRACE(t);
    for (size_t i = 0; i < holes.size(); ++i) {
      const engine::Vector3 now = local(*holes[i]) - local(*s.paper->GetTargetMarkTrans());
      EXPECT_NEAR(now.x, start[i].x, 0.01f);
      EXPECT_NEAR(now.y, start[i].y, 0.01f);
    }
  }
  // The final shot hit where the lines crossed: on the mark itself.
  EXPECT_NEAR(start[2].x, 0, 0.01f);
  EXPECT_NEAR(start[2].y, 0, 0.01f);
  // A miss 1.5 right of the target sits 150 pixels right of the mark.
  EXPECT_NEAR(start[0].x, 150, 0.5f);
  EXPECT_NEAR(start[0].y, -40, 0.5f);
}

TEST(TargetPaperTest, ItSlidesInFrom28PixelsBeyondTheLeftEdgeAndSettles) {
  struct Case {
    int width, height;
  } cases[] = {{1080, 1920}, {1242, 2688}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.width);
    BulletHoleSceneOptions options;
    options.screenWidth = k.width;
    options.screenHeight = k.height;
    BulletHoleScene s(options);
    s.StartAimingAt(kOnTarget);
    // Created first, the paper subscribes before the probe, which so sees
    // the paper just as the show has placed it.
    s.resultPanel->SetActive(true);
    s.resultPanel->SetActive(false);
    float startRight = 0;
    int frameOfShow = -1;
    auto probe = s.uiFlow->resultUIShowAsObservable().Subscribe([&] {
      engine::Vector3 corners[4];
      s.paperRect->GetWorldCorners(corners);
      startRight = corners[2].x;  // top-right, in screen pixels
      frameOfShow = 0;
    });
    ASSERT_TRUE(s.ShootAt(kOnTarget));
    const int before = s.Plays("target_paper");
    ASSERT_TRUE(s.WaitUntil([&] { return frameOfShow == 0; }, 900));
    // The right edge at x = -28 puts the whole paper outside the screen's left edge, which is 0.
    EXPECT_NEAR(startRight, -28, 0.01f);
    EXPECT_EQ(s.Plays("target_paper"), before + 1);

    // The show's frame has played 1/60 s of it.
    s.Tick(20);
    EXPECT_LT(TurnOf(*s.rotationGroup), -0.5f);
    // With the show's frame that makes 1 + 20 + 21 = 42 frames, 0.7 s at 60 a second: the slide is
    // at its end and the turn at -3.
    s.Tick(21);
    EXPECT_NEAR(s.paperRect->anchoredPosition().x, s.paper->to, 1e-3f);
    EXPECT_NEAR(TurnOf(*s.rotationGroup), -3, 0.05f);
    // 48 more frames make 90, or 1.5 s, when the turn has come back to 0.
    s.Tick(48);
    EXPECT_NEAR(TurnOf(*s.rotationGroup), 0, 1e-3f);
  }
}

TEST(TargetPaperTest, TheCameraPutsTheTargetOnTheMark) {
  // Two aims, so a match cannot come from one lucky position.
  for (const engine::Vector2 aim : {kOnTarget, engine::Vector2{0.2f, 1.3f}}) {
    SCOPED_TRACE(aim.x);
    BulletHoleScene s;
    s.StartAimingAt(aim);
    ASSERT_TRUE(s.ShootAt(aim));
    ASSERT_TRUE(s.WaitForResult());
    // Gives the movement its 1.5 s to finish before positions are compared.
    s.TickSeconds(1.5f);
    const engine::Vector3 target = s.camera->WorldToScreenPoint(s.Target(1)->GetTargetPos());
    EXPECT_NEAR(target.x, s.MarkScreen().x, 0.5f);
    EXPECT_NEAR(target.y, s.MarkScreen().y, 0.5f);
    EXPECT_NE(s.paper->GetTargetMarkInitialY(), 0);
  }
}

// A missing pool hands out nothing: that hole or dust is left out, and the
// shot, the result and the saved count go on.
TEST(BulletHoleMakerTest, MissingPoolsLeaveTheHoleOutAndTheStageGoesOn) {
  struct Case {
    const char* what;
    bool container;
  } cases[] = {{"no ***PoolContainer", false}, {"a container without the pools", true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    BulletHoleSceneOptions options;
    options.withContainer = k.container;
    options.withPools = false;
    BulletHoleScene s(options);
    s.StartAimingAt({3, 3});
    // Emptied before the shots, so the search below finds only lines logged from here on.
    engine::Log::ClearLines();
    ASSERT_FALSE(s.ShootAt({3, 3}));
    ASSERT_TRUE(s.ShootAt(kOnTarget));
    EXPECT_EQ(s.maker->BulletHole(), nullptr);
    ASSERT_TRUE(s.WaitForResult());
    // Paper holes come from uiBulletHolePool, not from the container, so both shots are still
    // drawn.
    EXPECT_EQ(s.maker->UIBulletHoles().size(), 2u);
    EXPECT_EQ(SavedCount(1), 2);
    // The line is logged by a container that lacks the key; without a container nobody is asked.
    EXPECT_EQ(engine::Log::Contains("BulletHole key is not exsit in the pools"), k.container);
  }
}

}  // namespace
}  // namespace quorl
