/*
 * Plays each special stage inside a TargetScene and checks what is shown, where the target point
 * lies and which grade is saved. Maker functions build a target with its named children and hand
 * the raw object pointers back through a small struct, so a test can look at the parts directly.
 * Most tests then start aiming, shoot, and where a retry matters wait for the result and click the
 * retry button. The boss tests also depend on a clock read from the moment the boss becomes
 * active.
 */
#include "game/targets/special_targets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/targets/target_test_scene.h"
#include "lib/animation/sprite_frame_animation.h"

namespace quorl {
namespace {

using testing::StageSetup;
using testing::TargetScene;
using testing::TargetSceneOptions;

constexpr engine::Vector3 kTargetPos = TargetScene::kTargetPos;

// Only a hittable part gets the hit layer and a collider, so plain parts add nothing for a bullet
// to strike.
engine::SceneObject* Part(engine::SceneObject& parent, const std::string& name, engine::Vector3 at = {},
                          bool hittable = false) {
  engine::SceneObject* o = parent.CreateChild(name);
  o->transform().SetLocalPosition(at);
  if (hittable) {
    o->SetLayer(Bullet::kHitLayer);
    o->AddComponent<engine::BoxCollider2D>()->SetSize({0.8f, 0.8f});
  }
  return o;
}

// ---- Boss ----

struct Chat {
  // These pointers are filled while the scene is built and belong to it, so they must not be used
  // once the scene is gone.
  std::vector<engine::SceneObject*> replies;
  std::vector<engine::SceneObject*> answers;
  engine::SceneObject* response = nullptr;
  Orvo::Animation::SpriteFrameAnimation* send = nullptr;
};

// The maker keeps a reference to chat, so chat has to outlive it. Each run appends to the lists,
// so a Chat serves one build only.
testing::TargetMaker MakeBoss(int replies, int answers, Chat& chat) {
  return [replies, answers, &chat](engine::SceneObject& o) {
    TargetScene::AddCollider(o);
    chat.response = Part(o, "Response");
    engine::SceneObject* send = Part(o, "Send");
    send->AddComponent<engine::SpriteRenderer>();
    chat.send = send->AddComponent<Orvo::Animation::SpriteFrameAnimation>();
    chat.send->sprites = {engine::MakeRectSprite("send_a", {1, 1}, engine::Color::white()),
                          engine::MakeRectSprite("send_b", {1, 1}, engine::Color::white())};
    // The boss is added before its lists are filled; its count check in onCreate must therefore
    // run after the maker has done its work.
    auto* boss = o.AddComponent<Boss>();
    for (int i = 0; i < replies; ++i) {
      chat.replies.push_back(Part(o, "Reply" + std::to_string(i)));
      boss->editTextChoose.emplace_back(chat.replies.back());
    }
    for (int i = 0; i < answers; ++i) {
      // Answers hang under the response object, so one whose own flag is on is still invisible
      // until the response is active.
      chat.answers.push_back(Part(*chat.response, "Answer" + std::to_string(i)));
      boss->response.emplace_back(chat.answers.back());
    }
    return boss;
  };
}

// Reads each object's own flag and ignores its parents, which is why the tests check the response
// object separately from its answers.
std::set<int> Shown(const std::vector<engine::SceneObject*>& objects) {
  std::set<int> shown;
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i]->activeSelf()) shown.insert(static_cast<int>(i));
  return shown;
}

// One boss stage; the clock reads from its reset.
struct BossRig {
  // The scene's options hold a reference to chat. Members are built in the order they are
  // declared, so chat must stay above scene: it then exists first and is destroyed last.
  BossRig(int replies, int answers) : scene(Options(replies, answers, chat)) {}
  static TargetSceneOptions Options(int replies, int answers, Chat& chat) {
    TargetSceneOptions o;
    o.stages = {StageSetup{MakeBoss(replies, answers, chat)}};
    return o;
  }
  void Build() {
    scene.Build();
    scene.WaitUntil([this] { return boss()->isActiveAndEnabled(); });
    // The frame in which the boss becomes active is taken as the reset. Starting the game and
    // waiting for the aim use up part of the first windows, so the clock is already past 0 when
    // Build returns.
    resetAt = engine::Time::time();
    scene.StartGameAndTap();
    scene.WaitForAiming();
  }
  // The cast holds only because stage 1 is the one made by MakeBoss.
  Boss* boss() const { return static_cast<Boss*>(scene.Target(1)); }
  float Clock() const { return engine::Time::time() - resetAt; }
  Chat chat;
  TargetScene scene;
  float resetAt = 0;
};

TEST(BossTest, TheRepliesCycleFromReplyOneEveryOnePointTwoSecondsAfterTheReset) {
  BossRig r(4, 4);
  r.Build();
  struct Probe {
    float at;
    int reply;
  };
  // The probes sit in the middle of the 1.2 s windows, so a frame more or less cannot tip them
  // into the next. Reply 1 shows until 1.2 s, reply 2 until 2.4, reply 3 until 3.6, reply 0 until
  // 4.8, then reply 1 again.
  for (const Probe& p : {Probe{0.6f, 1}, Probe{1.8f, 2}, Probe{3.0f, 3}, Probe{4.2f, 0}, Probe{5.4f, 1}}) {
    SCOPED_TRACE(p.at);
    while (r.Clock() < p.at) r.scene.Tick();
    EXPECT_EQ(Shown(r.chat.replies), std::set<int>{p.reply});
    EXPECT_EQ(r.boss()->ChoiceCursor(), p.reply);
    // Compares the routine's cursor with the value computed from the clock, which the forecast
    // relies on.
    EXPECT_EQ(r.boss()->ReplyAt(r.Clock()), p.reply);
    EXPECT_FALSE(r.chat.response->activeSelf());
    EXPECT_TRUE(Shown(r.chat.answers).empty());
  }
}

// The four waits are one window apart, so whatever reply the first shot sends, the rows together
// send all four; the set checked at the end confirms it.
TEST(BossTest, AHitSendsTheReplyShowingAndOnlyReplyTwoGradesSSavedAndShownLikeAnyGrade) {
  std::set<int> sent;
  // The same flight after each wait: each row's hit falls one window later.
  for (const float wait : {0.0f, 1.2f, 2.4f, 3.6f}) {
    SCOPED_TRACE(wait);
    BossRig r(4, 4);
    r.Build();
    // The wait counts from here and not from the reset, so the time Build took shifts every row
    // alike.
    const float start = r.Clock();
    while (r.Clock() < start + wait) r.scene.Tick();
    ASSERT_TRUE(r.scene.Shoot());
    // Safe to read after the shot because the hit has stopped the cycle; the cursor is the reply
    // that was sent.
    const int reply = r.boss()->ChoiceCursor();
    sent.insert(reply);
    EXPECT_EQ(Shown(r.chat.replies), std::set<int>{reply}) << "the reply sent stays";
    EXPECT_EQ(Shown(r.chat.answers), std::set<int>{reply});
    EXPECT_TRUE(r.chat.response->activeSelf());
    EXPECT_FALSE(r.chat.send->IsPlaying());
    // The extra 0.05 s takes the clock past the end of the pop, so the scale has reached 1.
    r.scene.TickSeconds(Boss::kResponsePopSeconds + 0.05f);
    EXPECT_NEAR(r.chat.response->transform().localScale().x, 1, 1e-4f);
    EXPECT_EQ(Shown(r.chat.replies), std::set<int>{reply}) << "the cycle has stopped";

    const Grade expected = reply == Boss::poop ? Grade::S : Grade::C;
    EXPECT_EQ(r.scene.gradeSaver->GetSavedGrade(1), expected);
    ASSERT_TRUE(r.scene.WaitForResult());
    // The letter sprites are indexed by the numeric value of the grade.
    EXPECT_EQ(r.scene.letter->sprite(), r.scene.letters[static_cast<size_t>(expected)]);
  }
  EXPECT_EQ(sent, (std::set<int>{0, 1, 2, 3}));
}

TEST(BossTest, ARetryRestartsTheCycleAtReplyOneWithTheAnswerHidden) {
  BossRig r(3, 3);
  r.Build();
  ASSERT_TRUE(r.scene.Shoot());
  ASSERT_TRUE(r.scene.WaitForResult());
  r.scene.Click(r.scene.nextRetryButton);
  // Whichever reply was sent before, the new cycle begins at 1 because the cursor is set to 0 and
  // then advanced.
  EXPECT_EQ(Shown(r.chat.replies), std::set<int>{1});
  EXPECT_FALSE(r.chat.response->activeSelf());
  EXPECT_TRUE(r.chat.send->IsPlaying()) << "the send button blinks anew";
}

// With one reply the cursor goes (0 + 1) % 1 = 0 in every window, so it never gets to reply 2. The
// waits cover three windows to show that later turns change nothing.
TEST(BossTest, OneReplyAlwaysShowsReplyZeroAndNeverEarnsS) {
  for (const float wait : {0.0f, 1.2f, 2.4f}) {
    SCOPED_TRACE(wait);
    BossRig r(1, 1);
    r.Build();
    const float start = r.Clock();
    while (r.Clock() < start + wait) {
      r.scene.Tick();
      ASSERT_EQ(Shown(r.chat.replies), std::set<int>{0});
    }
    ASSERT_TRUE(r.scene.Shoot());
    EXPECT_EQ(r.scene.gradeSaver->GetSavedGrade(1), Grade::C);
    EXPECT_FALSE(r.boss()->ExposureAt(0).has_value());
  }
}

TEST(BossTest, ABossWithNoReplyOrTooFewAnswersIsLoggedShowsWhatItHasAndGradesC) {
  {
    SCOPED_TRACE("no reply");
    BossRig r(0, 0);
    r.Build();
    EXPECT_TRUE(engine::Log::Contains("no reply to choose; the stage grades C"));
    // Two seconds is longer than one window, so a cycle with nothing to show would have had time
    // to turn.
    r.scene.TickSeconds(2);
    ASSERT_TRUE(r.scene.Shoot());
    EXPECT_EQ(r.scene.gradeSaver->GetSavedGrade(1), Grade::C);
    // The response still pops up with no replies at all; only the grade is affected.
    EXPECT_TRUE(r.chat.response->activeSelf());
  }
  {
    SCOPED_TRACE("three replies, one answer");
    BossRig r(3, 1);
    r.Build();
    EXPECT_TRUE(engine::Log::Contains("stage 1 (\"/StageController/Stage1/Target\"): 3 replies but 1 answers"));
    // Sent at reply 1 or 2, neither of which has an answer.
    ASSERT_TRUE(r.scene.Shoot());
    // With 3 replies, reply 0 first shows 2.4 s after the reset. The shot has to land before that,
    // otherwise the one existing answer would appear and the next check would fail.
    EXPECT_NE(r.boss()->ChoiceCursor(), 0);
    EXPECT_TRUE(Shown(r.chat.answers).empty());
    EXPECT_EQ(r.scene.gradeSaver->GetSavedGrade(1), Grade::C);
  }
}

TEST(BossTest, TheForecastOpensOnlyWhileReplyTwoWillShow) {
  BossRig r(4, 4);
  r.Build();
  // No tick happens in the loop, so the clock stands still and one reading serves all the steps.
  const float now = r.Clock();
  // One round of 4 replies lasts 4.8 s, so 10 s ahead covers two full rounds and sees the forecast
  // open and close more than once.
  for (float ahead = 0; ahead < 10; ahead += 0.1f) {
    SCOPED_TRACE(ahead);
    const bool open = r.boss()->ReplyAt(now + ahead) == Boss::poop;
    EXPECT_EQ(r.boss()->ExposureAt(ahead).has_value(), open);
  }
}

// ---- Rate ----

TEST(RateTest, TheStageGradesOnTheRingsUnderAndroidRateAndShowsTheAndroidPicture) {
  engine::SceneObject* android = nullptr;
  engine::SceneObject* ios = nullptr;
  TargetSceneOptions o;
  // The aim lies on the Android rings' bullseye, a long way from the target's own.
  o.stages = {StageSetup{[&](engine::SceneObject& target) {
                           // The collider reaches 2 to each side, wide enough for the aim 1.2
                           // right of the centre to hit it.
                           TargetScene::AddCollider(target, {4, 2});
                           // These rings end 0.3 from the centre, so a shot 1.2 away can earn S
                           // only if the other rings are the ones in use.
                           TargetScene::AddGradePoint(target, {0, 0, 0}, 0.1f, 0.2f, 0.3f);
                           android = Part(target, "AndroidRate");
                           ios = Part(target, "IosRate");
                           // Both pictures start in the wrong state, so the test passes only if
                           // the reset switches them.
                           android->SetActive(false);
                           ios->SetActive(true);
                           engine::SceneObject* rings =
                               TargetScene::AddGradePoint(*android, {1.2f, 0, 0}, 0.2f, 0.4f, 0.6f)->sceneObject();
                           // Rate looks for a child with exactly this name, so the ring object has
                           // to carry it.
                           rings->SetName("GradePoint");
                           return target.AddComponent<Rate>();
                         },
                         {kTargetPos.x + 1.2f, kTargetPos.y}}};
  TargetScene s(o);
  s.StartAiming();
  EXPECT_TRUE(android->activeSelf());
  EXPECT_FALSE(ios->activeSelf());
  ASSERT_NE(s.Target(1)->GetSAim(), nullptr);
  EXPECT_NEAR(s.Target(1)->GetSAim()->position().x, kTargetPos.x + 1.2f, 1e-4f);
  ASSERT_TRUE(s.Shoot());
  EXPECT_EQ(s.gradeSaver->GetSavedGrade(1), Grade::S);
}

// The aim is 0.25 off centre, between the second ring at 0.2 and the third at 0.3, which gives B.
// Without rings under the picture, the target's own ones decide.
TEST(RateTest, WithoutRingsUnderAndroidRateItIsLoggedAndGradesOnItsOwn) {
  TargetSceneOptions o;
  o.stages = {StageSetup{[&](engine::SceneObject& target) {
                           TargetScene::AddCollider(target, {4, 2});
                           TargetScene::AddGradePoint(target, {0, 0, 0}, 0.1f, 0.2f, 0.3f);
                           Part(target, "AndroidRate");
                           Part(target, "IosRate");
                           return target.AddComponent<Rate>();
                         },
                         {kTargetPos.x + 0.25f, kTargetPos.y}}};
  TargetScene s(o);
  s.StartAiming();
  EXPECT_TRUE(engine::Log::Contains("\"AndroidRate\" has no \"GradePoint\""));
  ASSERT_TRUE(s.Shoot());
  EXPECT_EQ(s.gradeSaver->GetSavedGrade(1), Grade::B);
}

// ---- MessageTarget, SkipTarget ----

TEST(MessageTargetTest, AHitShrinksTheBadgeAwayTheRestStaysAndARetryBringsItBack) {
  engine::SceneObject* badge = nullptr;
  engine::SceneObject* phone = nullptr;
  TargetSceneOptions o;
  o.stages = {StageSetup{[&](engine::SceneObject& target) {
    TargetScene::AddCollider(target);
    badge = Part(target, "MessageBadge");
    phone = Part(target, "Phone");
    auto* t = target.AddComponent<MessageTarget>();
    // The phone is listed for removal on purpose: it must still be there after the hit, since only
    // the badge goes.
    t->removeTarget.emplace_back(phone);
    return t;
  }}};
  TargetScene s(o);
  s.StartAiming();
  EXPECT_NEAR(badge->transform().localScale().x, 1, 1e-5f);
  ASSERT_TRUE(s.Shoot());
  // Waits slightly longer than the shrink, so the badge has reached scale 0.
  s.TickSeconds(MessageTarget::kShrinkSeconds + 0.05f);
  EXPECT_NEAR(badge->transform().localScale().x, 0, 1e-5f);
  EXPECT_TRUE(phone->activeSelf());
  ASSERT_TRUE(s.WaitForResult());
  s.Click(s.nextRetryButton);
  EXPECT_NEAR(badge->transform().localScale().x, 1, 1e-5f);
  EXPECT_TRUE(phone->activeSelf());
}

// Only x is shifted; y has to remain that of the target.
TEST(SkipTargetTest, ItsTargetPointIsOneAndAHalfToTheRightOfItself) {
  TargetSceneOptions o;
  o.stages = {StageSetup{[](engine::SceneObject& target) {
    TargetScene::AddCollider(target);
    return target.AddComponent<SkipTarget>();
  }}};
  TargetScene s(o);
  s.StartAiming();
  const engine::Vector3 p = s.Target(1)->GetTargetPos();
  EXPECT_NEAR(p.x, kTargetPos.x + 1.5f, 1e-5f);
  EXPECT_NEAR(p.y, kTargetPos.y, 1e-5f);
  EXPECT_TRUE(s.Shoot());
}

// ---- YoutubeVs ----

struct Channels {
  // The expected sets in the tests are indices into this list, so the order in which MakeChannels
  // adds the buttons matters.
  std::vector<engine::SceneObject*> buttons;  // FizzoButton, KappaxButton, FizzoSub..., KappaxSub...
};

testing::TargetMaker MakeChannels(Channels& c, bool withButtons = true) {
  return [&c, withButtons](engine::SceneObject& target) {
    Part(target, "Fizzo", {-1.5f, 0, 0}, true);
    Part(target, "Kappax", {1.5f, 0, 0}, true);
    // The frame can be hit but is not a channel, which gives the tests a valid shot that
    // subscribes to nothing.
    Part(target, "Frame", {0, -1.5f, 0}, true);
    if (withButtons) {
      const char* names[] = {"FizzoButton", "KappaxButton", "FizzoSubCompleteButton", "KappaxSubCompleteButton"};
      const float xs[] = {-1.5f, 1.5f, -1.5f, 1.5f};
      // The buttons lie 0.6 below the target, so the point 1.0 above one of them is 0.4 above the
      // target.
      for (int i = 0; i < 4; ++i) c.buttons.push_back(Part(target, names[i], {xs[i], -0.6f, 0}));
    }
    return target.AddComponent<YoutubeVs>();
  };
}

TEST(YoutubeVsTest, AShotAtEitherChannelLeavesExactlyItsPairOfButtonsShown) {
  struct Case {
    const char* name;
    engine::Vector2 aim;  // offset from the target
    std::set<int> shown;  // indices into Channels::buttons
    engine::Vector2 point;
  };
  // A hit on Fizzo hides button 0 and shows button 2 while button 1 stays, hence {1, 2}; Kappax
  // gives {0, 3} the same way. The frame leaves the reset state {0, 1} and the target's own point,
  // 0.7 up.
  const std::vector<Case> cases = {
      {"Fizzo", {-1.5f, 0}, {1, 2}, {-1.5f, 0.4f}},
      {"Kappax", {1.5f, 0}, {0, 3}, {1.5f, 0.4f}},
      {"the frame: no channel", {0, -1.5f}, {0, 1}, {0, 0.7f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh list for each case, since the maker appends and old pointers would shift the
    // indices.
    Channels ch;
    TargetSceneOptions o;
    o.stages = {StageSetup{MakeChannels(ch), {kTargetPos.x + c.aim.x, kTargetPos.y + c.aim.y}}};
    TargetScene s(o);
    s.StartAiming();
    EXPECT_EQ(Shown(ch.buttons), (std::set<int>{0, 1}));
    ASSERT_TRUE(s.Shoot());
    EXPECT_EQ(Shown(ch.buttons), c.shown);
    const engine::Vector3 p = s.Target(1)->GetTargetPos();
    EXPECT_NEAR(p.x, kTargetPos.x + c.point.x, 1e-4f);
    EXPECT_NEAR(p.y, kTargetPos.y + c.point.y, 1e-4f);
    ASSERT_TRUE(s.WaitForResult());
    s.Click(s.nextRetryButton);
    EXPECT_EQ(Shown(ch.buttons), (std::set<int>{0, 1}));
  }
}

// The shot still hits Fizzo, but the reference to his button is empty, so the point falls back to
// 0.7 above the target.
TEST(YoutubeVsTest, MissingButtonsAreLoggedAndTheTargetPointIsItsOwn) {
  Channels ch;
  TargetSceneOptions o;
  o.stages = {StageSetup{MakeChannels(ch, false), {kTargetPos.x - 1.5f, kTargetPos.y}}};
  TargetScene s(o);
  s.StartAiming();
  EXPECT_TRUE(engine::Log::Contains("stage 1 (\"/StageController/Stage1/Target\"): no child named \"FizzoButton\""));
  ASSERT_TRUE(s.Shoot());
  const engine::Vector3 p = s.Target(1)->GetTargetPos();
  EXPECT_NEAR(p.x, kTargetPos.x, 1e-4f);
  EXPECT_NEAR(p.y, kTargetPos.y + 0.7f, 1e-4f);
}

// ---- ComingSoonDev ----

struct Workshop {
  engine::SceneObject* dev = nullptr;
  engine::SceneObject* notice = nullptr;
  engine::SpriteRenderer* light = nullptr;
};
// The developer's offset from the target, used both to place him and to work out where he should
// be.
constexpr engine::Vector3 kDevAt{0.4f, -0.8f, 0};

testing::TargetMaker MakeDev(Workshop& w) {
  return [&w](engine::SceneObject& target) {
    TargetScene::AddCollider(target);
    w.dev = Part(target, "Dev", kDevAt);
    w.notice = Part(target, "NextStageComingSoon");
    w.light = Part(target, "Light")->AddComponent<engine::SpriteRenderer>();
    return target.AddComponent<ComingSoonDev>();
  };
}

// With one stage, stage 2 is not valid and the notice stays; with two stages it is valid and the
// notice is hidden.
TEST(ComingSoonDevTest, TheNoticeShowsOnlyWhileNoLaterStageExists) {
  struct Case {
    const char* name;
    int devStage;
    int stages;
    bool notice;
  };
  for (const Case& c : {Case{"the last stage", 1, 1, true}, Case{"a later stage exists", 1, 2, false}}) {
    SCOPED_TRACE(c.name);
    Workshop w;
    TargetSceneOptions o;
    o.stages.assign(static_cast<size_t>(c.stages), StageSetup{});
    // Stage numbers start at 1 and the vector at 0, so stage 1 replaces element 0 of the plain
    // stages.
    o.stages[static_cast<size_t>(c.devStage - 1)] = StageSetup{MakeDev(w)};
    TargetScene s(o);
    s.StartAiming();
    EXPECT_EQ(w.notice->activeSelf(), c.notice);
  }
}

// The developer is on stage 2, so the test reaches him by way of a stage change. Positions are
// measured in the group's space, which leaves out the movement of the group itself.
TEST(ComingSoonDevTest, AfterANextTheDevBobsAtHisPlaceInTheGroupAndTheLightBreathes) {
  Workshop w;
  TargetSceneOptions o;
  o.stages = {StageSetup{}, StageSetup{MakeDev(w)}};
  TargetScene s(o);
  s.StartAiming();
  ASSERT_TRUE(s.ClearAndGoNext());
  EXPECT_TRUE(w.notice->activeSelf()) << "the last stage";
  const engine::Transform& group = *s.Target(2)->transform().parent();
  // Both start values lie beyond any bob, so the first frame replaces them.
  float lowest = 1, highest = -1;
  for (int frame = 0; frame < 120; ++frame) {
    s.Tick();
    const engine::Vector3 at = group.InverseTransformPoint(w.dev->transform().position());
    // The bob is purely vertical, so x must match the recorded place in each frame.
    ASSERT_NEAR(at.x, kTargetPos.x + kDevAt.x, 1e-3f) << "frame " << frame;
    lowest = std::min(lowest, at.y - (kTargetPos.y + kDevAt.y));
    highest = std::max(highest, at.y - (kTargetPos.y + kDevAt.y));
    const float alpha = w.light->color().a;
    ASSERT_GE(alpha, ComingSoonDev::kLightLow - 1e-4f);
    ASSERT_LE(alpha, 1 + 1e-4f);
  }
  EXPECT_GT(highest, 0.01f) << "he bobs";
  // The bob is 0.025 high, so a swing below his place should stay within 0.03; more would mean
  // that he had drifted.
  EXPECT_GT(lowest, -0.03f);
  EXPECT_LT(w.light->color().a, 1);

  // Switching the group off disables the component. Both tweens loop forever, so they can be gone
  // only because onDisable killed them.
  s.Target(2)->sceneObject()->parent()->SetActive(false);
  EXPECT_FALSE(engine::tween::IsTweening(&w.dev->transform()));
  EXPECT_FALSE(engine::tween::IsTweening(w.light));
}

}  // namespace
}  // namespace quorl
