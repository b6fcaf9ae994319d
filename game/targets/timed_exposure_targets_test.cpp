/*
 * Runs each timed target in a one-stage scene, steps the clock frame by frame and checks at which
 * moments its parts are shown, moved or open to a shot. A maker returns a closure that builds the
 * target's subtree and writes the pointers the tests need into variables captured by reference, so
 * those variables must outlive the scene build. Rig passes the closure to TargetScene, notes when
 * the target became active and measures later times from there. Tests call Build first, then RunTo
 * with rising times or ShootAt once, and read the parts directly.
 */
#include "game/targets/timed_exposure_targets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tween_animation.h"
#include "game/targets/target_test_scene.h"
#include "lib/tween/tweeners.h"

namespace quorl {
namespace {

using testing::StageSetup;
using testing::TargetScene;
using testing::TargetSceneOptions;

constexpr int kHitLayer = Bullet::kHitLayer;
// From the first lock tap to the hit test: five frames of taps, then the
// bullet's 0.6 s flight.
constexpr float kShotLead = 0.6f + 5.0f / 60.0f;

// The position is local to the parent. The layer matters as much as the place: it is the one the
// bullet names as its hit layer, so colliders added to the returned object sit where shots look
// for them.
engine::SceneObject* Part(engine::SceneObject& parent, const std::string& name, engine::Vector3 at) {
  engine::SceneObject* o = parent.CreateChild(name);
  o->transform().SetLocalPosition(at);
  o->SetLayer(kHitLayer);
  return o;
}

// Adds a square with sides of 2 * half, its corners listed counter-clockwise from the lower left.
// The centre is an offset in the object's own space, so the shape follows the object's later
// moves, turns and scaling.
engine::PolygonCollider2D* Square(engine::SceneObject& o, float half, engine::Vector2 centre = {0, 0}) {
  auto* c = o.AddComponent<engine::PolygonCollider2D>();
  c->SetPoints({{centre.x - half, centre.y - half},
                {centre.x + half, centre.y - half},
                {centre.x + half, centre.y + half},
                {centre.x - half, centre.y + half}});
  return c;
}

// The name is what counts here: tests tell which sprite is showing by comparing sprite()->name.
SpritePtr Named(const std::string& name) { return engine::MakeRectSprite(name, {1, 1}, engine::Color::white()); }

// One stage around a target, with the clock read from the reset.
struct Rig {
  explicit Rig(testing::TargetMaker make) : scene(Options(std::move(make))) {}
  static TargetSceneOptions Options(testing::TargetMaker make) {
    TargetSceneOptions o;
    o.stages = {StageSetup{std::move(make)}};
    return o;
  }
  // Builds the scene: the stage becomes current and its target resets.
  void Build() {
    scene.Build();
    // The stage controller shows the current stage at its start.
    scene.WaitUntil([this] { return scene.Target(1)->isActiveAndEnabled(); });
    // Taken on the first frame that finds the target active, so times read from Clock() can differ
    // from the target's own by about a frame. Checks close to a change of state have to leave room
    // for that.
    resetAt = engine::Time::time();
  }
  float Clock() const { return engine::Time::time() - resetAt; }
  // Ticks whole frames until the clock reaches t. The small tolerance stops rounding in the summed
  // frame times from adding a frame when the clock reads, say, 0.99999 for a t of 1. A t that has
  // already passed does nothing, so calls on one Rig must go in rising order.
  void RunTo(float t) {
    while (Clock() < t - 1e-4f) scene.Tick();
  }
  template <class T>
  T* Target() const {
    // The cast is unchecked: T must be the type that the Rig's maker returned.
    return static_cast<T*>(scene.Target(1));
  }
  // Starts the game aiming at `aim` (world), then shoots so that the bullet
  // arrives about `arriveAt` seconds after the reset; true on a hit.
  bool ShootAt(engine::Vector2 aim, float arriveAt) {
    // The lines took the stage's aim when it became current.
    scene.SetAim(1, aim);
    // SetAim changes the stage's record, but the two lines already hold the older values, so the
    // new aim has to be copied to them by hand before the game starts. Without this the shot would
    // go to the aim the stage had when it became current.
    scene.horizontal->aim = scene.records[0]->horizontalAim;
    scene.vertical->aim = scene.records[0]->verticalAim;
    scene.StartGameAndTap();
    scene.WaitForAiming();
    // For an arrival at 6 s the tapping starts at about 5.32 s. If starting the game has already
    // used up more time than that, RunTo returns at once and the bullet arrives later than asked,
    // so arriveAt must leave room for the start and the lead.
    RunTo(arriveAt - kShotLead);
    return scene.Shoot();
  }
  TargetScene scene;
  float resetAt = 0;
};

// Enabled colliders of a list, by index.
template <class C>
std::set<int> EnabledOf(const std::vector<C*>& colliders) {
  // Indices rather than pointers let a test write its expectation as a plain set: {1} means that
  // the second collider is on and all the others are off.
  std::set<int> on;
  for (size_t i = 0; i < colliders.size(); ++i)
    if (colliders[i]->enabled()) on.insert(static_cast<int>(i));
  return on;
}

// ---- makers, one per target, with the parts the tests read ----

struct PanelParts {
  // Both lists are appended to when the maker runs, so one PanelParts serves one scene; a second
  // build into it would leave the first scene's pointers at the front.
  std::vector<engine::SceneObject*> panels;
  std::vector<engine::PolygonCollider2D*> colliders;
};
// standSec and count are separate so that a test can make them disagree, for example two panels
// with one standing time.
testing::TargetMaker MakePanels(std::vector<float> standSec, int count, PanelParts& parts) {
  return [standSec, count, &parts](engine::SceneObject& o) {
    for (int i = 0; i < count; ++i) {
      engine::SceneObject* panel = o.CreateChild("Panel" + std::to_string(i));
      // Panels stand at x = -1, 1 and so on, two units apart. The collider sits on a child half a
      // unit up, spanning 0.1 to 0.9 above the panel's own origin, so turning the panel about x
      // swings it up from the base.
      panel->transform().SetLocalPosition({-1.0f + 2.0f * static_cast<float>(i), 0, 0});
      engine::SceneObject* sprite = Part(*panel, "Sprite", {0, 0.5f, 0});
      sprite->AddComponent<engine::SpriteRenderer>();
      parts.panels.push_back(panel);
      parts.colliders.push_back(Square(*sprite, 0.4f));
    }
    auto* t = o.AddComponent<TargetPanel>();
    t->standSec = standSec;
    return t;
  };
}

struct LampParts {
  engine::CircleCollider2D* red = nullptr;
  engine::CircleCollider2D* yellow = nullptr;
  engine::CircleCollider2D* green = nullptr;
};
testing::TargetMaker MakeLamps(std::vector<TrafficLight::TrafficLightType> sequence, LampParts& parts) {
  return [sequence, &parts](engine::SceneObject& o) {
    engine::SceneObject* housing = o.CreateChild("Housing");
    // The lamps are one unit apart with a radius of 0.4, which leaves a gap of 0.2 between
    // neighbours: an aim at the centre of one lamp can't touch another.
    const auto lamp = [&](const char* name, float y) {
      engine::SceneObject* l = Part(*housing, name, {0, y, 0});
      l->AddComponent<engine::SpriteRenderer>();
      auto* c = l->AddComponent<engine::CircleCollider2D>();
      c->SetRadius(0.4f);
      return c;
    };
    parts.red = lamp("RedGlow", 1);
    parts.yellow = lamp("YellowGlow", 0);
    parts.green = lamp("GreenGlow", -1);
    auto* t = o.AddComponent<TrafficLight>();
    t->sequence = sequence;
    t->lightChangeInterval = 1;
    return t;
  };
}

testing::TargetMaker MakeFlash(int groups, std::vector<engine::SceneObject*>& out) {
  return [groups, &out](engine::SceneObject& o) {
    auto* t = o.AddComponent<FlashTarget>();
    // With 0.8 s a group, the one showing at time t is floor(t / 0.8) modulo the number of groups.
    // For three groups, 2.0 s gives group 2 and 2.8 s gives group 0 again.
    t->interval = 0.8f;
    for (int i = 0; i < groups; ++i) {
      engine::SceneObject* g = o.CreateChild("Group" + std::to_string(i));
      // The collider is on a child of the group, so switching the group object off takes the
      // collider out along with the picture.
      Part(*g, "Flash", {-1.0f + static_cast<float>(i), 0, 0})->AddComponent<engine::CircleCollider2D>();
      t->flashGroups.emplace_back(g);
      out.push_back(g);
    }
    return t;
  };
}

testing::TargetMaker MakePhone() {
  return [](engine::SceneObject& o) {
    o.AddComponent<engine::SpriteRenderer>();
    Square(o, 0.5f);
    // The screen is created under the target's parent and is a sibling of the phone, not a child.
    // The target therefore needs a parent, and a Snapshot of the target's subtree doesn't include
    // the screen.
    engine::SceneObject* screen = o.parent()->CreateChild("ScreenSprite");
    screen->AddComponent<engine::SpriteRenderer>();
    auto* anim = screen->AddComponent<engine::TweenAnimation>();
    anim->kind = engine::TweenAnimation::Kind::Fade;
    anim->endAlpha = 1;
    anim->loops = -1;
    auto* t = o.AddComponent<FlickeringPhone>();
    t->on = Named("phone_on");
    t->off = Named("phone_off");
    return t;
  };
}

struct MoleParts {
  Mole* mole = nullptr;
  std::vector<engine::SceneObject*> covers;
};
testing::TargetMaker MakeMole(int holes, bool helmet, MoleParts& parts) {
  return [holes, helmet, &parts](engine::SceneObject& o) {
    auto* t = o.AddComponent<MoleGame>();
    for (int i = 0; i < holes; ++i) {
      engine::SceneObject* hole = o.CreateChild("Hole" + std::to_string(i));
      // Holes run from x = -1 in steps of one, so with a single hole the mole comes up at x = -1
      // and not at the target's centre. Tests that shoot at it aim there.
      hole->transform().SetLocalPosition({-1.0f + static_cast<float>(i), 0, 0});
      parts.covers.push_back(hole->CreateChild("Cover"));
      t->holes.emplace_back(hole);
    }
    engine::SceneObject* m = Part(o, "Mole", {0, 0, 0});
    m->CreateChild("Expression")->AddComponent<engine::SpriteRenderer>();
    m->CreateChild("Helmet");
    // The square spans 0.1 to 0.9 above the mole's origin. Scaling the mole's y to 0 flattens it
    // to a line, which is how a sunk mole escapes shots with its collider still enabled.
    Square(*m, 0.4f, {0, 0.5f});
    parts.mole = m->AddComponent<Mole>();
    parts.mole->normalSprite = Named("mole");
    parts.mole->ouchSprite = Named("mole_ouch");
    t->mole = parts.mole;
    t->wearHelmet = helmet;
    return t;
  };
}

// drop is a reference to the caller's pointer and is set only when the scene is built; until then
// it keeps its old value. tensionProb is a percentage, from 0 to 100.
testing::TargetMaker MakeFaucet(float tensionProb, engine::SceneObject*& drop) {
  return [tensionProb, &drop](engine::SceneObject& o) {
    drop = Part(o, "WaterDrop", {0, Faucet::kRestLocalY, 0});
    drop->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    auto* t = o.AddComponent<Faucet>();
    t->tensionProb = tensionProb;
    return t;
  };
}

testing::TargetMaker MakeSpider() {
  return [](engine::SceneObject& o) {
    o.AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
    return o.AddComponent<Spider>();
  };
}

testing::TargetMaker MakePaul(int figures, std::vector<engine::SceneObject*>& out) {
  return [figures, &out](engine::SceneObject& o) {
    auto* t = o.AddComponent<Paul>();
    for (int i = 0; i < figures; ++i) {
      engine::SceneObject* p = o.CreateChild("Paul" + std::to_string(i));
      // Two rows of four: figures 0 to 3 at y = 1 and 4 to 7 at y = -1, with x from -1.5 to 1.5.
      // Figure 5 starts at (-0.5, -1). No two places are equal, which the shuffle test relies on.
      p->transform().SetLocalPosition({-1.5f + static_cast<float>(i % 4), i < 4 ? 1.0f : -1.0f, 0});
      // Figure 3 alone gets a collider, so it is the one figure a shot can hit. The box is
      // narrower than the one-unit spacing and stays within its own place.
      if (i == 3) Part(*p, "Body", {0, 0, 0})->AddComponent<engine::BoxCollider2D>()->SetSize({0.6f, 0.9f});
      t->pauls.emplace_back(p);
      out.push_back(p);
    }
    return t;
  };
}

// Rings A and B cross the target's centre from both sides in 4 s, meeting
// there at 2 s; an optional third ring stands off to the right.
testing::TargetMaker MakeRings(bool withStandingRing) {
  return [withStandingRing](engine::SceneObject& o) {
    // The large collider lets the bullet's cast find the target wherever the rings are, so a miss
    // in these tests comes from the ring condition and not from an empty cast.
    TargetScene::AddCollider(o, {8, 8});
    const auto ring = [&](const char* name, engine::Vector3 from, engine::Vector3 to) {
      engine::SceneObject* r = o.CreateChild(name);
      r->transform().SetLocalPosition(from);
      r->transform().SetLocalScale({0.5f, 0.5f, 1});
      auto* tween = r->AddComponent<Orvo::Tween::PositionTween>();
      tween->fromLocalPos = from;
      tween->toLocalPos = to;
      tween->duration = 4;
      tween->isLoop = true;
      tween->ignoreTimeScale = false;
      tween->playOnEnable = true;
    };
    ring("RingA", {-4, 0, 0}, {4, 0, 0});
    ring("RingB", {4, 0, 0}, {-4, 0, 0});
    if (withStandingRing) {
      engine::SceneObject* r = o.CreateChild("RingC");
      // This ring has no tween and stays three units right of the centre. An aim at the centre is
      // never inside it, however well the other two line up.
      r->transform().SetLocalPosition({3, 0, 0});
      r->transform().SetLocalScale({0.5f, 0.5f, 1});
    }
    return o.AddComponent<CircusRing>();
  };
}

// ---- exposure from a reset at 0 ----

TEST(TargetPanelTest, PanelsStandInTurnAndEachColliderIsOnFromItsStandsEndToItsLaysEnd) {
  PanelParts parts;
  Rig r(MakePanels({1, 2}, 2, parts));
  r.Build();
  struct Probe {
    float at;
    std::set<int> on;
  };
  // These probes fit a turn of 0.6 s. Panel 0 is up at 0.6 s, starts to lie down at 1.6 s and is
  // down at 2.2 s, just as panel 1 is up; panel 1 stands for 2 s and is down at 4.8 s. So 2.0 s
  // and 4.5 s catch a panel that is lying down with its collider still on.
  for (const Probe& p :
       {Probe{0.3f, {}}, Probe{1.0f, {0}}, Probe{2.0f, {0}}, Probe{3.0f, {1}}, Probe{4.5f, {1}}, Probe{5.0f, {0}}}) {
    SCOPED_TRACE(p.at);
    r.RunTo(p.at);
    EXPECT_EQ(EnabledOf(parts.colliders), p.on);
  }
  // Upright while its collider is on, lying at 88 degrees otherwise.
  EXPECT_NEAR(parts.panels[0]->transform().localEulerAngles().x, 0, 1e-3);
  EXPECT_NEAR(parts.panels[1]->transform().localEulerAngles().x, 88, 1e-3);
  // The panels are at -1 and 1, so their midpoint is the target's own x.
  const engine::Vector3 centre = r.Target<TargetPanel>()->GetTargetPos();
  EXPECT_NEAR(centre.x, TargetScene::kTargetPos.x, 1e-4);
}

TEST(TargetPanelTest, ARetryWhileAPanelRisesKillsItsTweenSoItStaysDown) {
  PanelParts parts;
  Rig r(MakePanels({1, 2}, 2, parts));
  r.Build();
  r.RunTo(1.9f);  // panel 1 is half way up
  engine::SceneObject* group = r.scene.Target(1)->sceneObject()->parent();
  // Switching the parent off and on makes the target reset as a retry does. The Rig's clock isn't
  // restarted: 2.3 s below is 0.4 s into the second run and 2.6 s is 0.7 s into it.
  group->SetActive(false);
  group->SetActive(true);
  r.RunTo(2.3f);
  // By now the interrupted rise would have finished, so a tween left running would show panel 1
  // upright here.
  EXPECT_NEAR(parts.panels[1]->transform().localEulerAngles().x, 88, 1e-3);
  EXPECT_FALSE(parts.colliders[1]->enabled());
  r.RunTo(2.6f);
  EXPECT_EQ(EnabledOf(parts.colliders), (std::set<int>{0}));
}

TEST(TargetPanelTest, ALonePanelStandsAgainOnlyOnceItsLayHasCompleted) {
  PanelParts parts;
  Rig r(MakePanels({1}, 1, parts));
  r.Build();
  struct Probe {
    float at;
    bool on;
    float angle;  // < 0: anything between upright and lying
  };
  // With one panel the next in turn is the panel itself, so its rise has to wait for its own lay.
  // At 2.5 s it is on its way up again with the collider off; at 2.0 s and 4.2 s it is on its way
  // down with the collider on.
  for (const Probe& p : {Probe{1.0f, true, 0}, Probe{2.0f, true, -1}, Probe{2.5f, false, -1}, Probe{3.0f, true, 0},
                         Probe{4.2f, true, -1}}) {
    SCOPED_TRACE(p.at);
    r.RunTo(p.at);
    EXPECT_EQ(parts.colliders[0]->enabled(), p.on);
    const float angle = parts.panels[0]->transform().localEulerAngles().x;
    if (p.angle >= 0) {
      EXPECT_NEAR(angle, p.angle, 1e-3);
    }
  }
}

TEST(TrafficLightTest, OnlyTheLampOfTheCurrentEntryIsLitAndHittable) {
  LampParts lamps;
  Rig r(MakeLamps({TrafficLight::TrafficLightType::red, TrafficLight::TrafficLightType::green}, lamps));
  r.Build();
  using T = TrafficLight::TrafficLightType;
  struct Probe {
    float at;
    T lit;
  };
  // Each probe falls in the middle of a one-second entry, away from the changes. The third entry
  // wraps round: 2 modulo 2 is 0, which is red. Yellow isn't in the sequence and must stay off
  // throughout.
  for (const Probe& p : {Probe{0.5f, T::red}, Probe{1.5f, T::green}, Probe{2.5f, T::red}}) {
    SCOPED_TRACE(p.at);
    r.RunTo(p.at);
    EXPECT_EQ(lamps.red->enabled(), p.lit == T::red);
    EXPECT_FALSE(lamps.yellow->enabled());
    EXPECT_EQ(lamps.green->enabled(), p.lit == T::green);
    EXPECT_EQ(lamps.green->GetComponent<engine::SpriteRenderer>()->enabled(), p.lit == T::green);
  }
}

TEST(FlashTargetTest, GroupsShowOneAtATimeInTurn) {
  std::vector<engine::SceneObject*> groups;
  Rig r(MakeFlash(3, groups));
  r.Build();
  for (const auto& [at, shown] : std::vector<std::pair<float, int>>{{0.4f, 0}, {1.2f, 1}, {2.0f, 2}, {2.8f, 0}}) {
    SCOPED_TRACE(at);
    r.RunTo(at);
    for (int g = 0; g < 3; ++g) EXPECT_EQ(groups[static_cast<size_t>(g)]->activeSelf(), g == shown);
  }
}

TEST(FlickeringPhoneTest, AShotAtSixSecondsMissesTheLoweredPhoneAndOneAtElevenHits) {
  for (const auto& [at, hits] : std::vector<std::pair<float, bool>>{{6.0f, false}, {11.0f, true}}) {
    SCOPED_TRACE(at);
    Rig r(MakePhone());
    r.Build();
    // The phone moves its own local position, so its raised height takes the place of kTargetPos.y
    // and isn't added to it. Parts that are children of the target, such as the faucet's drop, do
    // need the sum.
    EXPECT_EQ(r.ShootAt({TargetScene::kTargetPos.x, FlickeringPhone::takeOutLocalYPos}, at), hits);
  }
}

TEST(FlickeringPhoneTest, TheColliderSwitchesWhenTheRaiseOrLoweringStarts) {
  Rig r(MakePhone());
  r.Build();
  auto* phone = r.Target<FlickeringPhone>();
  auto* collider = phone->GetComponent<engine::PolygonCollider2D>();
  r.RunTo(0.1f);
  EXPECT_TRUE(collider->enabled());  // rising, already hittable
  EXPECT_LT(phone->transform().localPosition().y, FlickeringPhone::takeOutLocalYPos);
  r.RunTo(5.1f);
  EXPECT_FALSE(collider->enabled());
  EXPECT_EQ(phone->GetComponent<engine::SpriteRenderer>()->sprite()->name, "phone_off");
}

TEST(MoleGameTest, TheMoleIsOutForThreeSecondsAndAShotAfterItSankMisses) {
  MoleParts parts;
  Rig r(MakeMole(1, false, parts));
  r.Build();
  r.RunTo(1.0f);
  EXPECT_FLOAT_EQ(parts.mole->transform().localScale().y, 1);
  r.RunTo(2.9f);
  EXPECT_FLOAT_EQ(parts.mole->transform().localScale().y, 1);
  r.RunTo(3.5f);
  EXPECT_FLOAT_EQ(parts.mole->transform().localScale().y, 0);
  EXPECT_TRUE(parts.mole->HitBox()->enabled());  // sunk: no area to hit

  MoleParts again;
  // The shot gets a fresh scene and its own parts, because the first clock is already at 3.5 s and
  // the game still has to be started before the bullet can arrive at 3.6 s.
  Rig shot(MakeMole(1, false, again));
  shot.Build();
  const engine::Vector3 body = TargetScene::kTargetPos + engine::Vector3{-1, 0.5f, 0};
  EXPECT_FALSE(shot.ShootAt({body.x, body.y}, 3.6f));
}

TEST(MoleGameTest, AHelmetedMoleIsNeverHittableAndWithoutHelmetsNoneShows) {
  for (const bool helmets : {false, true}) {
    SCOPED_TRACE(helmets);
    MoleParts parts;
    Rig r(MakeMole(3, helmets, parts));
    r.Build();
    int helmeted = 0;
    std::set<int> holes;
    // 4800 frames are 80 s of play at 60 frames a second, enough turns for the mole to visit all
    // three holes and, where helmets are allowed, to wear one at least once. The checks run on
    // every frame, so a wrong state that lasts a single frame is caught too.
    for (int frame = 0; frame < 60 * 80; ++frame) {
      r.scene.Tick();
      const bool helmet = parts.mole->HasHelmet();
      if (helmet) {
        ++helmeted;
        // A helmet switches the collider off, unlike sinking, which leaves it on.
        ASSERT_FALSE(parts.mole->HitBox()->enabled());
      }
      const int hole = r.Target<MoleGame>()->CurrentHole();
      holes.insert(hole);
      // Only the mole's hole shows its cover.
      for (int h = 0; h < 3; ++h) ASSERT_EQ(parts.covers[static_cast<size_t>(h)]->activeSelf(), h == hole);
    }
    EXPECT_EQ(helmeted > 0, helmets);
    EXPECT_EQ(holes.size(), 3u);
  }
}

TEST(MoleGameTest, OnlyResetRestoresTheFaceAfterAnOuch) {
  MoleParts parts;
  Rig r(MakeMole(1, false, parts));
  r.Build();
  auto* face = parts.mole->sceneObject()->Find("Expression")->GetComponent<engine::SpriteRenderer>();
  parts.mole->Ouch();
  // Coming up again must leave the hurt face in place; a Show that also restored the sprite would
  // fail here.
  parts.mole->Show({0, 0, 0});
  EXPECT_EQ(face->sprite()->name, "mole_ouch");
  parts.mole->Reset();
  EXPECT_EQ(face->sprite()->name, "mole");
}

TEST(FaucetTest, AtZeroPercentTheDropOnlyTremblesAtAHundredItFallsEverySixteenAndAHalfSeconds) {
  {
    engine::SceneObject* drop = nullptr;
    Rig r(MakeFaucet(0, drop));
    r.Build();
    // The height is compared almost exactly at each sample, so the trembling may not move the drop
    // up or down at all.
    for (float at = 1; at <= 30; at += 1.5f) {
      r.RunTo(at);
      ASSERT_FLOAT_EQ(drop->transform().localPosition().y, Faucet::kRestLocalY) << at;
    }
  }
  engine::SceneObject* drop = nullptr;
  Rig r(MakeFaucet(100, drop));
  r.Build();
  // The fall is linear: t = 0 gives the resting height and t = kFallSeconds the fallen height.
  const auto fallenAt = [](float t) {
    return Faucet::kRestLocalY + (Faucet::kFallenLocalY - Faucet::kRestLocalY) * t / Faucet::kFallSeconds;
  };
  // Falling for 15.5 s, back at the spout until the next drop at 16.5 s.
  for (const auto& [at, y] : std::vector<std::pair<float, float>>{
           {8.0f, fallenAt(8)}, {16.2f, Faucet::kRestLocalY}, {20.5f, fallenAt(4)}, {37.0f, fallenAt(4)}}) {
    SCOPED_TRACE(at);
    r.RunTo(at);
    EXPECT_NEAR(drop->transform().localPosition().y, y, 0.1f);
  }
}

TEST(SpiderTest, TheSpiderLowersIntoViewWaitsThereAndClimbsBackOut) {
  Rig r(MakeSpider());
  r.Build();
  auto* spider = r.Target<Spider>();
  EXPECT_GT(spider->transform().localPosition().y, Spider::kOutOfViewLocalY - 0.1f);  // a frame on its way down
  // The cycle is 16 s: 4 s down, 4 s waiting in view, 4 s up and 4 s out of view. The probes sit
  // just inside the ends of each wait, and 20.1 s repeats 4.1 s one cycle later.
  for (const auto& [at, y] : std::vector<std::pair<float, float>>{
           {4.1f, -1.2f}, {6.0f, -1.2f}, {7.9f, -1.2f}, {12.05f, 8.0f}, {15.9f, 8.0f}, {20.1f, -1.2f}}) {
    SCOPED_TRACE(at);
    r.RunTo(at);
    EXPECT_NEAR(spider->transform().localPosition().y, y, 1e-3);
  }
  const float breathing = spider->transform().localScale().x;
  EXPECT_GE(breathing, 1.26f - 1e-4f);
  EXPECT_LE(breathing, 1.3f + 1e-4f);
}

TEST(PaulTest, AfterManyShufflesTheEightFiguresHoldTheEightPlacesOneEach) {
  std::vector<engine::SceneObject*> figures;
  Rig r(MakePaul(8, figures));
  r.Build();
  std::set<std::pair<float, float>> authored;
  for (const auto& info : r.Target<Paul>()->InitialInfo()) authored.insert({info.initialPos.x, info.initialPos.y});
  ASSERT_EQ(authored.size(), 8u);
  std::set<std::pair<float, float>> placesOfTheShootable;
  for (int shuffle = 0; shuffle < 12; ++shuffle) {
    // One look per shuffle, 1 s after each multiple of 9 s, so the figures are read while they
    // stand between two shuffles.
    r.RunTo(9.0f * static_cast<float>(shuffle) + 1.0f);
    std::set<std::pair<float, float>> taken;
    for (const auto* f : figures) taken.insert({f->transform().localPosition().x, f->transform().localPosition().y});
    // Equal sets prove one figure to a place: if two shared one, taken would hold fewer than eight
    // entries. The floats are compared exactly, so a shuffle must hand over the stored positions
    // unchanged and not recompute them.
    ASSERT_EQ(taken, authored);
    placesOfTheShootable.insert({figures[3]->transform().localPosition().x, figures[3]->transform().localPosition().y});
  }
  EXPECT_GT(placesOfTheShootable.size(), 3u);
}

TEST(CircusRingTest, TheAimMustLieInsideEveryRingAndACastOnTheTargetAloneIsNoHit) {
  for (const bool standingRing : {false, true}) {
    SCOPED_TRACE(standingRing);
    Rig r(MakeRings(standingRing));
    r.Build();
    const engine::Vector3 centre = TargetScene::kTargetPos;
    const bool hit = r.ShootAt({centre.x, centre.y}, 2.0f);
    EXPECT_EQ(hit, !standingRing);
    EXPECT_NE(r.scene.bullet->GetHitted(), nullptr);  // the cast found the target's collider either way
  }
}

TEST(CircusRingTest, WithNoRingsTheConditionHolds) {
  Rig r([](engine::SceneObject& o) {
    TargetScene::AddCollider(o);
    return o.AddComponent<CircusRing>();
  });
  r.Build();
  // The condition is asked directly, without a shot. An empty list of rings leaves nothing that
  // the aim could be outside of.
  EXPECT_TRUE(r.Target<CircusRing>()->IsHitCondition());
}

// ---- a hit stops the clock ----

// Everything of the target's subtree a player could see change.
struct Snapshot {
  // A flat list in a fixed depth-first order, so two snapshots can be compared with ==. An added
  // or removed child or component changes the length and also shows up as a difference.
  std::vector<float> values;
  static Snapshot Of(const engine::SceneObject& root) {
    Snapshot s;
    s.Add(root);
    return s;
  }
  void Add(const engine::SceneObject& o) {
    const engine::Transform& t = o.transform();
    for (const engine::Vector3 v : {t.position(), t.localEulerAngles(), t.localScale()})
      values.insert(values.end(), {v.x, v.y, v.z});
    values.push_back(o.activeSelf() ? 1.0f : 0.0f);
    for (const auto* c : o.GetComponents<engine::Collider2D>()) values.push_back(c->enabled() ? 1.0f : 0.0f);
    for (const auto* sr : o.GetComponents<engine::SpriteRenderer>()) {
      values.push_back(sr->enabled() ? 1.0f : 0.0f);
      // The sprite's identity is turned into a number so that a swapped picture counts as a
      // change. The remainder keeps it small enough for a float to hold exactly, where a full
      // address would be rounded.
      values.push_back(static_cast<float>(reinterpret_cast<uintptr_t>(sr->sprite().get()) % 9973));
    }
    for (size_t i = 0; i < o.childCount(); ++i) Add(*o.child(i));
  }
};

TEST(TimedExposureTargetsTest, AHitFreezesEveryTargetFromOneSecondAfterItOn) {
  PanelParts panels;
  LampParts lamps;
  std::vector<engine::SceneObject*> groups;
  MoleParts mole;
  engine::SceneObject* drop = nullptr;
  engine::SceneObject* falling = nullptr;
  std::vector<engine::SceneObject*> figures;
  using T = TrafficLight::TrafficLightType;
  const engine::Vector3 p = TargetScene::kTargetPos;
  struct Case {
    const char* name;
    testing::TargetMaker make;
    std::function<engine::Vector2()> aim;  // asked once the target has reset
    float arriveAt;
  };
  // The makers only run when the loop below builds each Rig, so the part variables are still empty
  // here. Each arrival time is chosen to fall while the aimed part is exposed: at 2.5 s the lamps
  // are on red again, at 2.8 s group 0 is back, and at 6 s the spider is in the middle of its
  // wait.
  const std::vector<Case> cases = {
      {"panels", MakePanels({1, 2}, 2, panels),
       [&] {
         return engine::Vector2{p.x - 1, p.y + 0.5f};
       },
       1.2f},
      {"lamps", MakeLamps({T::red, T::green}, lamps),
       [&] {
         return engine::Vector2{p.x, p.y + 1};
       },
       2.5f},
      {"flash", MakeFlash(3, groups),
       [&] {
         return engine::Vector2{p.x - 1, p.y};
       },
       2.8f},
      {"phone", MakePhone(),
       [&] {
         return engine::Vector2{p.x, FlickeringPhone::takeOutLocalYPos};
       },
       2.0f},
      {"mole", MakeMole(1, false, mole),
       [&] {
         return engine::Vector2{p.x - 1, p.y + 0.5f};
       },
       2.0f},
      {"faucet", MakeFaucet(0, drop),
       [&] {
         return engine::Vector2{p.x, p.y + Faucet::kRestLocalY};
       },
       2.0f},
      {"falling drop", MakeFaucet(100, falling),
       [&] {
         // By 2 s the drop has covered 2 / kFallSeconds of its way, so the aim is moved down by
         // that share to meet it.
         const float fallen = (Faucet::kFallenLocalY - Faucet::kRestLocalY) * 2.0f / Faucet::kFallSeconds;
         return engine::Vector2{p.x, p.y + Faucet::kRestLocalY + fallen};
       },
       2.0f},
      {"spider", MakeSpider(),
       [&] {
         return engine::Vector2{p.x, Spider::kInViewLocalY};
       },
       6.0f},
      {"paul", MakePaul(8, figures),
       [&] {
         // The places are shuffled on reset, so the shootable figure has to be looked up after the
         // build. It then stays put until well after the bullet arrives at 2 s.
         const engine::Vector3 at = figures[3]->transform().position();
         return engine::Vector2{at.x, at.y};
       },
       2.0f},
      {"rings", MakeRings(false),
       [&] {
         return engine::Vector2{p.x, p.y};
       },
       2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r(c.make);
    r.Build();
    ASSERT_TRUE(r.ShootAt(c.aim(), c.arriveAt));
    const float hitAt = r.Clock();
    const engine::SceneObject& target = *r.scene.Target(1)->sceneObject();
    // The first second is left out because the target may still be reacting to the hit. From then
    // on nothing in the subtree may change, for longer than most of the cycles tested above would
    // stay still.
    r.RunTo(hitAt + 1);
    const Snapshot after = Snapshot::Of(target);
    for (float at = 2; at <= 10; at += 2) {
      r.RunTo(hitAt + at);
      ASSERT_EQ(Snapshot::Of(target).values, after.values) << "at " << at << " s after the hit";
    }
  }
}

// ---- authored lists outside their limits ----

TEST(TimedExposureTargetsTest, ListsOutsideTheirLimitsAreLoggedWithTheStageAndTheTargetStaysStill) {
  PanelParts panels;
  PanelParts shortPanels;
  LampParts lamps;
  std::vector<engine::SceneObject*> noGroups;
  std::vector<engine::SceneObject*> seven;
  struct Case {
    const char* name;
    testing::TargetMaker make;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"no panels", MakePanels({1}, 0, panels),
       "[ TargetPanel ] stage 1 (\"/StageController/Stage1/Target\"): no panel"},
      {"short standSec", MakePanels({1}, 2, shortPanels), "2 panels but 1 standSec entries; the target stays still"},
      {"empty sequence", MakeLamps({}, lamps), "[ TrafficLight ] stage 1"},
      {"no flash groups", MakeFlash(0, noGroups), "flashGroups is empty"},
      {"seven pauls", MakePaul(7, seven), "pauls holds 7 figures, not 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages are kept across scenes, so a line logged by an earlier case could otherwise satisfy
    // this one.
    engine::Log::ClearLines();
    Rig r(c.make);
    r.Build();
    const Snapshot before = Snapshot::Of(*r.scene.Target(1)->sceneObject());
    r.RunTo(12);
    EXPECT_TRUE(engine::Log::Contains(c.logged));
    EXPECT_EQ(Snapshot::Of(*r.scene.Target(1)->sceneObject()).values, before.values);
    const engine::Vector3 point = r.scene.Target(1)->GetTargetPos();
    // Averaging over an empty list would divide zero by zero, so the target point has to stay
    // finite even when there is no part to aim at.
    EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
    // The forecast is a separate interface from the target's base class, so it is reached by a
    // dynamic cast; a null result means that the target doesn't offer one.
    auto* forecast = dynamic_cast<ExposureForecast*>(r.scene.Target(1));
    ASSERT_NE(forecast, nullptr);
    EXPECT_FALSE(forecast->ExposureAt(1).has_value());
  }
}

TEST(MoleGameTest, AHoleWithoutACoverIsLoggedAndTheOthersStillPlay) {
  MoleParts parts;
  Rig r([&](engine::SceneObject& o) {
    // The ordinary maker is run on the spot to build two complete holes. The bare one is appended
    // afterwards and so gets index 2, the number the log line must name.
    auto* t = static_cast<MoleGame*>(MakeMole(2, false, parts)(o));
    engine::SceneObject* bare = o.CreateChild("BareHole");
    t->holes.emplace_back(bare);
    return t;
  });
  r.Build();
  EXPECT_TRUE(engine::Log::Contains("[ MoleGame ] stage 1 (\"/StageController/Stage1/Target\"): hole 2 has no cover"));
  r.RunTo(20);
  EXPECT_GE(r.Target<MoleGame>()->CurrentHole(), 0);
}

// ---- forecasts ----

TEST(TimedExposureTargetsTest, ForecastsNameTheExposedPartAheadOfTime) {
  PanelParts panels;
  Rig r(MakePanels({1, 2}, 2, panels));
  r.Build();
  auto* forecast = dynamic_cast<ExposureForecast*>(r.scene.Target(1));
  const engine::Vector3 p = TargetScene::kTargetPos;
  struct Probe {
    float ahead;
    std::optional<float> x;  // of the exposed panel
  };
  // The clock stays at the reset while the forecast is asked, so ahead equals the time since the
  // reset. The answers must agree with what the colliders do in the first panel test: none at 0.3
  // s, panel 0 at 1 s, panel 1 at 3 s and panel 0 at 5 s.
  for (const Probe& probe :
       {Probe{0.3f, std::nullopt}, Probe{1.0f, p.x - 1}, Probe{3.0f, p.x + 1}, Probe{5.0f, p.x - 1}}) {
    SCOPED_TRACE(probe.ahead);
    const auto e = forecast->ExposureAt(probe.ahead);
    // Both sides must agree on having a value before either is read; the assert stops the test
    // otherwise, which makes the dereference of probe.x below valid.
    ASSERT_EQ(e.has_value(), probe.x.has_value());
    if (e) {
      EXPECT_NEAR(e->point.x, *probe.x, 1e-3);
      EXPECT_NEAR(e->point.y, p.y + 0.5f, 1e-3);
      EXPECT_GT(e->radius, 0.1f);
    }
  }
}

}  // namespace
}  // namespace quorl
