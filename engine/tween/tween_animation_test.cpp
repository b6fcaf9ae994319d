// Authored tween and path animations, played by the components' controls.
#include "engine/tween/tween_animation.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/tween/register.h"
#include "engine/tween/tween_testing.h"

namespace engine {
namespace {

using testing_tween::TweenFixture;

class AuthoredTweens : public TweenFixture {
 protected:
  // The component starts in the next frame, so a test can still change delay, loops or autoPlay on
  // the returned pointer. Linear ease makes the expected value proportional to elapsed time.
  TweenAnimation* Animation(SceneObject* o, TweenAnimation::Kind kind, Vector3 end, float duration) {
    auto* a = o->AddComponent<TweenAnimation>();
    a->kind = kind;
    a->endValue = end;
    a->duration = duration;
    a->ease = Ease::Linear;
    return a;
  }
};

TEST_F(AuthoredTweens, AutoPlaysFromOnStartAndStaysAtTheEnd) {
  SceneObject* o = Make();
  TweenAnimation* a = Animation(o, TweenAnimation::Kind::LocalMove, {2, 0, 0}, 1);
  EXPECT_FALSE(a->tween().IsActive());  // made at onStart, in the next frame
  RunTo(0.5);
  // Two units in one second give x = 2 * time, about 1 here. Using now() keeps the check exact
  // even if RunTo stops a little past 0.5.
  EXPECT_NEAR(o->transform().localPosition().x, 2 * now(), 1e-3);
  RunTo(1.1);
  EXPECT_EQ(o->transform().localPosition(), Vector3(2, 0, 0));
  EXPECT_TRUE(a->tween().IsComplete());  // auto-kill is off for authored tweens
  EXPECT_FALSE(a->IsPlaying());
}

TEST_F(AuthoredTweens, WithoutAutoPlayNothingMovesUntilPlay) {
  SceneObject* o = Make();
  TweenAnimation* a = Animation(o, TweenAnimation::Kind::Scale, {2, 2, 2}, 0.5f);
  // Has to be set before the first frame, because onStart reads it once.
  a->autoPlay = false;
  Frames(30);
  EXPECT_EQ(o->transform().localScale(), Vector3(1, 1, 1));
  a->Play();
  Frames(40);
  EXPECT_EQ(o->transform().localScale(), Vector3(2, 2, 2));
}

TEST_F(AuthoredTweens, ControlsPauseRewindRestartCompleteAndReverse) {
  SceneObject* o = Make();
  TweenAnimation* a = Animation(o, TweenAnimation::Kind::LocalRotate, {0, 0, 90}, 1);
  a->delay = 0.25f;
  Transform& t = o->transform();
  auto z = [&] { return t.localEulerAngles().z; };
  RunTo(0.75);
  // The delay uses up the first 0.25 s, so at 0.75 s the turn is half done, about 45 degrees.
  EXPECT_NEAR(z(), 90 * (now() - 0.25), 1e-2);
  a->Pause();
  const float paused = z();
  Frames(30);
  EXPECT_EQ(z(), paused);

  // The tween is still live, so this goes to the tween's own Rewind and not through RestoreOrigin.
  a->Rewind();
  EXPECT_NEAR(z(), 0, 1e-4);
  EXPECT_FALSE(a->IsPlaying());

  a->Restart();  // with its delay
  double begin = now();
  RunTo(begin + 0.2);
  // 0.2 s is still inside the 0.25 s delay, so nothing has turned yet.
  EXPECT_NEAR(z(), 0, 1e-4);
  RunTo(begin + 0.75);
  // About 45 degrees are expected half a second after the delay; 30 is a loose lower bound.
  EXPECT_GT(z(), 30);

  a->Complete();
  EXPECT_NEAR(z(), 90, 1e-3);
  a->PlayBackwards();
  begin = now();
  // 1.1 s leaves a margin over the one-second duration for the way back to 0.
  RunTo(begin + 1.1);
  EXPECT_NEAR(z(), 0, 1e-3);
  a->PlayForward();
  // begin is not reset, so this allows another 1.1 s for the way forward.
  RunTo(begin + 2.2);
  EXPECT_NEAR(z(), 90, 1e-3);
}

TEST_F(AuthoredTweens, RestartableAfterAKillFromTheOriginalStart) {
  SceneObject* o = Make();
  o->transform().SetLocalPosition({1, 1, 0});
  TweenAnimation* a = Animation(o, TweenAnimation::Kind::LocalMove, {5, 1, 0}, 1);
  // Endless, so the tween cannot have finished by itself before it is killed.
  a->loops = -1;
  RunTo(0.5);
  // Killing the transform's tweens kills the authored one too ...
  EXPECT_EQ(tween::Kill(&o->transform()), 1);
  EXPECT_FALSE(a->tween().IsActive());
  const Vector3 stopped = o->transform().localPosition();
  Frames(10);
  EXPECT_EQ(o->transform().localPosition(), stopped);
  // ... and Restart plays it again exactly as before.
  a->Restart();
  // No frame has run since Restart, so the origin must have been put back within the call itself.
  EXPECT_EQ(o->transform().localPosition(), Vector3(1, 1, 0));
  const double begin = now();
  RunTo(begin + 0.5);
  // From x = 1 to 5 is 4 units a second, so about 3 after half a second. Had it started from where
  // the kill left it, also about 3, it would be near 4 by now.
  EXPECT_NEAR(o->transform().localPosition().x, 1 + 4 * (now() - begin), 1e-3);

  a->Kill();
  // No tween is live after the kill, so Rewind puts the origin back, makes a new tween and pauses
  // it; the later frames show that it stays paused.
  a->Rewind();
  EXPECT_EQ(o->transform().localPosition(), Vector3(1, 1, 0));
  EXPECT_FALSE(a->IsPlaying());
  Frames(10);
  EXPECT_EQ(o->transform().localPosition(), Vector3(1, 1, 0));
}

// A target that rewinds and pauses its animation in onEnable keeps it still,
// even though the animation would auto-play.
class Hanger : public Component {
 public:
  TweenAnimation* anim = nullptr;
  void onEnable() override {
    if (anim) anim->Rewind();
  }
};

TEST_F(AuthoredTweens, AutoPlayLeavesAnAnimationAlreadyControlledAlone) {
  SceneObject* o = Make();
  // Keeps onEnable from running until anim has been assigned; otherwise Hanger would find a null
  // pointer and rewind nothing.
  o->SetActive(false);
  TweenAnimation* a = Animation(o, TweenAnimation::Kind::LocalMove, {3, 0, 0}, 1);
  o->AddComponent<Hanger>()->anim = a;
  o->SetActive(true);
  Frames(30);
  // Rewind in onEnable already made the tween, so made_ is set and onStart skips auto-play. Play
  // below then resumes that same paused tween.
  EXPECT_EQ(o->transform().localPosition(), Vector3(0, 0, 0));
  a->Play();
  Frames(70);
  EXPECT_EQ(o->transform().localPosition(), Vector3(3, 0, 0));
}

TEST_F(AuthoredTweens, PathPlaysForwardsAndBackwardsAlongItsWaypoints) {
  SceneObject* o = Make();
  o->transform().SetLocalPosition({0, 0, 0});
  auto* p = o->AddComponent<TweenPath>();
  // Two legs of 4 units each over 2 s put the corner at (4, 0, 0) at the one-second mark.
  p->waypoints = {{4, 0, 0}, {4, 4, 0}};
  p->duration = 2;
  p->ease = Ease::Linear;
  p->autoPlay = false;
  EXPECT_EQ(p->duration, 2);
  // Called before any frame has run, so the tween is made here and the starting point (0, 0, 0)
  // becomes the saved origin.
  p->Restart();
  RunTo(1.0);
  EXPECT_NEAR(o->transform().localPosition().x, 4, 0.1f);
  RunTo(2.1);
  EXPECT_EQ(o->transform().localPosition(), Vector3(4, 4, 0));
  p->PlayBackwards();
  // Times are absolute: from 2.1 to 4.2 leaves 2.1 s for a two-second path, as does the run to 6.3
  // below.
  RunTo(4.2);
  EXPECT_EQ(o->transform().localPosition(), Vector3(0, 0, 0));
  p->PlayForward();
  RunTo(6.3);
  EXPECT_EQ(o->transform().localPosition(), Vector3(4, 4, 0));

  // Killed and restarted, it flies from where it first started.
  p->Kill();
  // The object was left at (4, 4, 0), so reaching (0, 0, 0) without a frame in between shows that
  // the origin was restored.
  p->Restart();
  EXPECT_EQ(o->transform().localPosition(), Vector3(0, 0, 0));
  p->Pause();
  Frames(10);
  EXPECT_EQ(o->transform().localPosition(), Vector3(0, 0, 0));
}

// A stand-in for a renderer: something with a colour on an object.
class Tinted : public Component {
 public:
  Color tint{1, 0, 0, 1};
  Color color() const { return tint; }
  void SetColor(Color c) { tint = c; }
};

TEST_F(AuthoredTweens, ColourKindsUseTheRegisteredBinders) {
  // The lambdas hold a plain pointer to the component, so they must not be called once it is
  // destroyed. Returning false for an object without Tinted is what makes the plain object below
  // fail to bind.
  tweens.AddColorBinder([](SceneObject& object, ColorAccess& out) {
    Tinted* t = object.GetComponent<Tinted>();
    if (!t) return false;
    out.owner = t;
    out.get = [t] { return t->color(); };
    out.set = [t](Color c) { t->SetColor(c); };
    return true;
  });
  SceneObject* o = Make();
  Tinted* tint = o->AddComponent<Tinted>();
  auto* fade = o->AddComponent<TweenAnimation>();
  fade->kind = TweenAnimation::Kind::Fade;
  fade->endAlpha = 0.2f;
  fade->duration = 0.5f;
  Frames(40);
  // Fade changes alpha alone: red stays at 1 while alpha goes from 1 to 0.2.
  EXPECT_EQ(tint->tint, Color(1, 0, 0, 0.2f));
  EXPECT_TRUE(fade->tween().IsComplete());

  // A completed tween stays live with auto-kill off. Without this kill, Restart would use the live
  // tween and the saved colour would go untested.
  fade->Kill();
  fade->Restart();  // back to the colour it had when first made
  EXPECT_EQ(tint->tint, Color(1, 0, 0, 1));

  SceneObject* plain = Make("plain");
  auto* lost = plain->AddComponent<TweenAnimation>();
  lost->kind = TweenAnimation::Kind::Color;
  // Auto-play in onStart is what tries to make the tween; Make finds no colour, logs the error and
  // returns an inactive handle.
  Frames(2);
  EXPECT_FALSE(lost->tween().IsActive());
  EXPECT_TRUE(Log::Contains("nothing with a colour to animate"));
}

TEST_F(AuthoredTweens, ShapedKindsEndWhereTheyStarted) {
  SceneObject* o = Make();
  o->transform().SetLocalPosition({2, 3, 0});
  auto* punch = Animation(o, TweenAnimation::Kind::PunchPosition, {0.5f, 0.5f, 0}, 0.4f);
  punch->vibrato = 3;
  SceneObject* r = Make("r");
  auto* shake = Animation(r, TweenAnimation::Kind::ShakeRotation, {0, 0, 20}, 0.3f);
  shake->loops = -1;
  shake->loopType = LoopType::Yoyo;
  Frames(20);
  // Checked mid-punch, since a punch that never moved the object would also pass the final check.
  EXPECT_NE(o->transform().localPosition(), Vector3(2, 3, 0));
  Frames(20);
  EXPECT_EQ(o->transform().localPosition(), Vector3(2, 3, 0));
  // This shake loops for ever, so Complete is the way to bring it to an end, and it must leave the
  // rotation where it began.
  shake->Complete();
  EXPECT_EQ(r->transform().localRotation(), Quaternion::identity());
}

TEST_F(AuthoredTweens, RegisteredWithTheirAuthoredFields) {
  ComponentRegistry registry;
  RegisterTweenComponents(registry);
  const auto* anim = registry.Find("TweenAnimation");
  const auto* path = registry.Find("TweenPath");
  ASSERT_NE(anim, nullptr);
  ASSERT_NE(path, nullptr);
  auto names = [](const ComponentRegistry::Entry* e) {
    std::vector<std::string> out;
    for (const FieldInfo& f : *e->fields) out.push_back(f.name);
    return out;
  };
  const std::vector<std::string> expectedAnim = {"duration", "delay",      "ease",       "curve",    "loops",
                                                 "loopType", "relative",   "unscaled",   "autoPlay", "autoKill",
                                                 "kind",     "endValue",   "endColor",   "endAlpha", "rotateMode",
                                                 "vibrato",  "elasticity", "randomness", "snapping", "fadeOut"};
  // Compares order as well as names: the ten shared fields come first because Describe calls Base
  // before adding its own.
  EXPECT_EQ(names(anim), expectedAnim);
  const std::vector<std::string> expectedPath = {"duration", "delay",    "ease",      "curve",
                                                 "loops",    "loopType", "relative",  "unscaled",
                                                 "autoPlay", "autoKill", "waypoints", "pathType"};
  EXPECT_EQ(names(path), expectedPath);
  // The created component lives until the end of this expression, so its type is all that is
  // checked.
  EXPECT_NE(dynamic_cast<TweenPath*>(path->create().get()), nullptr);
}

// A minimal authored document, enough to read fields by name.
class Node : public FieldNode {
 public:
  static std::unique_ptr<Node> Str(std::string s) {
    auto n = std::make_unique<Node>();
    n->kind_ = Kind::String;
    n->s_ = std::move(s);
    return n;
  }
  // Numbers are stored as Float even for integer fields such as loops; AsInt casts the same value,
  // so -1 stays -1.
  static std::unique_ptr<Node> Num(double v) {
    auto n = std::make_unique<Node>();
    n->kind_ = Kind::Float;
    n->f_ = v;
    return n;
  }
  static std::unique_ptr<Node> Arr(std::vector<std::unique_ptr<Node>> items) {
    auto n = std::make_unique<Node>();
    n->kind_ = Kind::Array;
    n->items_ = std::move(items);
    return n;
  }
  // Adding a member turns the node into an Object. keys_ keeps the order of insertion, which the
  // sorted map loses; adding the same key twice would replace the value but list the key twice.
  void Add(std::string key, std::unique_ptr<Node> v) {
    kind_ = Kind::Object;
    keys_.push_back(key);
    members_[key] = std::move(v);
  }
  Kind kind() const override { return kind_; }
  bool AsBool() const override { return false; }
  int64_t AsInt() const override { return static_cast<int64_t>(f_); }
  double AsFloat() const override { return f_; }
  std::string AsString() const override { return s_; }
  size_t size() const override { return items_.size(); }
  // No range check: i must be below size(), which counts array items and is 0 for an object.
  const FieldNode* At(size_t i) const override { return items_[i].get(); }
  // Null stands for an absent key, which lets a document give just some of the fields.
  const FieldNode* Member(std::string_view key) const override {
    auto it = members_.find(std::string(key));
    return it == members_.end() ? nullptr : it->second.get();
  }
  std::vector<std::string> Keys() const override { return keys_; }

 private:
  Kind kind_ = Kind::Null;
  std::string s_;
  double f_ = 0;
  std::vector<std::unique_ptr<Node>> items_;
  std::vector<std::string> keys_;
  std::map<std::string, std::unique_ptr<Node>> members_;
};

// Collects error texts for the test to inspect. References and resources are ignored, as the
// documents below contain none.
class Context : public FieldContext {
 public:
  std::vector<std::string> errors;
  void Error(const FieldNode&, std::string_view expected) override { errors.emplace_back(expected); }
  void DeferObject(const FieldNode&, std::string, std::function<void(SceneObject*)>) override {}
  void DeferComponent(const FieldNode&, std::string, std::function<bool(Component*)>) override {}
  const DesignAsset* Design(const FieldNode&, std::string_view, const std::type_info&) override { return nullptr; }
  std::shared_ptr<const void> Resource(const FieldNode&, std::string_view, std::string_view,
                                       const std::type_info&) override {
    return nullptr;
  }
};

TEST_F(AuthoredTweens, EnumsAreAuthoredByName) {
  Node doc;
  doc.Add("kind", Node::Str("LocalRotate"));
  doc.Add("ease", Node::Str("InOutBack"));
  doc.Add("loopType", Node::Str("Yoyo"));
  doc.Add("rotateMode", Node::Str("FullTurns"));
  doc.Add("loops", Node::Num(-1));
  std::vector<std::unique_ptr<Node>> end;
  for (double v : {0.0, 0.0, 360.0}) end.push_back(Node::Num(v));
  doc.Add("endValue", Node::Arr(std::move(end)));
  TweenAnimation anim;
  Context ctx;
  ReadDescribed(DescribedFields<TweenAnimation>(), &anim, doc, ctx, "TweenAnimation");
  // The fields left out of the document raise no error either.
  EXPECT_TRUE(ctx.errors.empty());
  EXPECT_EQ(anim.kind, TweenAnimation::Kind::LocalRotate);
  EXPECT_EQ(anim.ease, Ease::InOutBack);
  EXPECT_EQ(anim.loopType, LoopType::Yoyo);
  EXPECT_EQ(anim.rotateMode, RotateMode::FullTurns);
  EXPECT_EQ(anim.loops, -1);
  EXPECT_EQ(anim.endValue, Vector3(0, 0, 360));

  Node bad;
  bad.Add("ease", Node::Str("OutWobble"));
  Context badCtx;
  // Reads into the same anim as before, so its ease is InOutBack beforehand and a rejected name
  // must leave that value in place.
  ReadDescribed(DescribedFields<TweenAnimation>(), &anim, bad, badCtx, "TweenAnimation");
  ASSERT_EQ(badCtx.errors.size(), 1u);
  EXPECT_NE(badCtx.errors[0].find("OutQuad"), std::string::npos);  // lists the names it knows
  EXPECT_EQ(anim.ease, Ease::InOutBack);                           // unchanged
}

}  // namespace
}  // namespace engine
