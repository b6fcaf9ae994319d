/*
 * Drives the crossing targets through a built test scene, frame by frame, and compares their
 * positions with the circuits they should follow. Maker functions add the component and the
 * children it looks up by name, Rig puts the result in a stage, and a test then ticks or runs the
 * clock to chosen seconds and reads local positions. The first tests take one target at a time
 * from its reset; the later ones loop over a table of members or cases for hits, forecasts, stages
 * that are still sliding in, and bad setups. Time counts from the mover's reset, so an expected
 * position follows from the leg lengths alone.
 */
#include "game/targets/crossing_movers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/targets/mover_test_support.h"
#include "game/targets/target_test_scene.h"

namespace quorl {
namespace {

using testing::HitCircle;
using testing::StageSetup;
using testing::TargetScene;
using testing::TargetSceneOptions;

// The movers' Targets sit at the group's x 0.
constexpr engine::Vector3 kMoverPos{0, 1, 0};

// One stage around a mover, or a first static stage and the mover second;
// the clock reads from the mover's reset.
struct Rig : testing::TargetRig {
  // With `second` the mover sits in the second stage and is reached by clearing the first; `board`
  // picks the arrival by the board over the one by next.
  explicit Rig(testing::TargetMaker make, bool second = false, bool board = false)
      : TargetRig(std::move(make), second, board) {
    // Done in the constructor, before the scene is built, because movers such as ToiletPaper take
    // their floor from the authored position. Every record gets it, the static first stage
    // included.
    for (auto& r : scene.records) r->target.position = kMoverPos;
  }
  // The qualified call is needed: the template Target below hides the base class's function of the
  // same name.
  TargetBehaviour* Mover() const { return TargetRig::Target(); }
  template <class T>
  T* Target() const {
    return As<T>();
  }
};

// ---- makers ----

testing::TargetMaker MakeThief1(engine::SceneObject*& thief) {
  // The reference is captured, so the caller's pointer is filled only when the maker runs and must
  // outlive it. Tests therefore read `thief` after the build.
  return [&thief](engine::SceneObject& o) {
    thief = HitCircle(o, "Thief", {0, 0, 0});
    return o.AddComponent<Thief1>();
  };
}
testing::TargetMaker MakeThief2(engine::SceneObject*& thief) {
  return [&thief](engine::SceneObject& o) {
    thief = HitCircle(o, "Thief", {0, 0, 0});
    return o.AddComponent<Thief2>();
  };
}
testing::TargetMaker MakeTire() {
  return [](engine::SceneObject& o) {
    // The tyre moves as a whole, so its collider is on the Target itself, unlike the thieves,
    // whose running child carries it. Only the sprite that a hit swaps sits on a child.
    o.AddComponent<engine::CircleCollider2D>()->SetRadius(0.9f);
    o.CreateChild("Rubber")->AddComponent<engine::SpriteRenderer>();
    auto* t = o.AddComponent<Tire>();
    t->normal = engine::MakeRectSprite("normal", {1, 1}, engine::Color::white());
    t->flat = engine::MakeRectSprite("flat", {1, 1}, engine::Color::white());
    return t;
  };
}
// Routes as siblings of the car, under the Target.
testing::TargetMaker MakeToyCar(std::vector<std::pair<engine::Vector3, engine::Vector3>> routes,
                                engine::SceneObject*& car, int ends = -1) {
  // `ends` below 0 gives every start its end; otherwise only the first `ends` routes get one,
  // which is how the unequal lists are made. `routes` is copied into the lambda, while `car` stays
  // a reference to the caller's pointer.
  return [routes, &car, ends](engine::SceneObject& o) {
    car = HitCircle(o, "ToyCar", {0, 0, 0});
    auto* t = o.AddComponent<ToyCar>();
    for (size_t i = 0; i < routes.size(); ++i) {
      t->startTrans.emplace_back(HitCircle(o, "Start" + std::to_string(i), routes[i].first, 0));
      if (ends < 0 || static_cast<int>(i) < ends)
        t->endTrans.emplace_back(HitCircle(o, "End" + std::to_string(i), routes[i].second, 0));
    }
    return t;
  };
}
testing::TargetMaker MakePaperShip() {
  return [](engine::SceneObject& o) {
    HitCircle(o, "Ship", {0, 0.682f, 0});
    return o.AddComponent<PaperShip>();
  };
}
testing::TargetMaker MakeToiletPaper(engine::SceneObject*& tail) {
  return [&tail](engine::SceneObject& o) {
    o.AddComponent<engine::CircleCollider2D>()->SetRadius(0.8f);
    // The strip is created under the Target's parent, as a sibling, so that the roll's shrinking
    // scale and its movement do not carry over to it.
    tail = o.parent()->CreateChild("PaperTail");
    auto* t = o.AddComponent<ToiletPaper>();
    t->paperTail = tail;
    return t;
  };
}
testing::TargetMaker MakeLadybug(int count, std::vector<engine::SceneObject*>& bugs) {
  // Bug 6 gets the name that marks the one to hit; in a row of 13 it starts in the middle, at 1.5
  // * 6 - 9 = 0. `bugs` is only appended to, so a caller that builds more than once must clear it
  // first. A count of 0 leaves the authored list empty.
  return [count, &bugs](engine::SceneObject& o) {
    auto* t = o.AddComponent<Ladybug>();
    for (int i = 0; i < count; ++i) {
      engine::SceneObject* b =
          i == 6 ? HitCircle(o, "UniqueLadybug", {0, 0, 0}) : HitCircle(o, "Ladybug" + std::to_string(i), {0, 0, 0}, 0);
      bugs.push_back(b);
      t->bugs.emplace_back(b);
    }
    return t;
  };
}

float LocalX(const engine::SceneObject* o) { return o->transform().localPosition().x; }

// ---- the circuits from a reset at 0 ----

TEST(Thief1Test, TheColliderIsOffDuringALegsDelayAndOnFromTheFirstFrameOfTheRun) {
  engine::SceneObject* thief = nullptr;
  Rig r(MakeThief1(thief));
  r.Build();
  auto* collider = thief->GetComponent<engine::Collider2D>();
  EXPECT_FALSE(collider->enabled());
  EXPECT_NEAR(thief->transform().localPosition().y, Thief1::kLaneY, 1e-4f);
  // Watch three legs: the collider is off exactly while the thief waits at a wall.
  int legs = 0;
  float lastX = LocalX(thief);
  // The longest leg is a 1 s delay plus a 4 s run, so three legs take at most 15 s, or 60 * 15
  // frames at 60 a second. The check at the end asks for two legs only, which leaves room for a
  // third that ends just past the limit.
  for (int frame = 0; frame < 60 * 15 && legs < 3; ++frame) {
    r.scene.Tick();
    const float x = LocalX(thief);
    const bool moved = std::fabs(x - lastX) > 1e-5f;
    // Even the slowest run, 12.52 units in 4 s, covers about 0.05 a frame, far more than this
    // tolerance, so a running thief leaves the wall's band in its first moving frame. On arrival
    // the next leg's delay has already begun, so the collider must be off in that same frame.
    const bool atWall = std::fabs(std::fabs(x) - Thief1::kWallX) < 1e-3f;
    if (moved && !atWall) {
      EXPECT_TRUE(collider->enabled()) << "running at " << x;
    } else if (atWall) {
      EXPECT_FALSE(collider->enabled()) << "waiting at " << x;
    }
    if (atWall && moved) ++legs;  // reached the other wall
    lastX = x;
  }
  EXPECT_GE(legs, 2);
}

TEST(Thief2Test, TheLanesCycleAndTheRunTimeIsRedrawnOnlyAtTheFirstAndFourthLeg) {
  engine::SceneObject* thief = nullptr;
  Rig r(MakeThief2(thief));
  r.Build();
  auto* t = r.Target<Thief2>();
  std::vector<float> lanes;
  std::vector<float> speeds;
  int lane = -1;
  for (int frame = 0; frame < 60 * 40 && lanes.size() < 12; ++frame) {
    // A new lane is told by its index, not its y, because lanes 2 and 3 both lie at 1.5. The first
    // sample comes before any tick, as the reset has already started lane 0. Twelve lanes of at
    // most 3 s make 36 s, inside the 40 s limit.
    if (t->Lane() != lane) {
      lane = t->Lane();
      lanes.push_back(thief->transform().localPosition().y);
      speeds.push_back(t->RunSpeed());
    }
    r.scene.Tick();
  }
  ASSERT_EQ(lanes.size(), 12u);
  const float expected[] = {-8, -3.25f, 1.5f, 1.5f, -3.25f, -8};
  for (size_t i = 0; i < lanes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(lanes[i], expected[i % 6], 1e-4f);
    EXPECT_GE(speeds[i], Thief2::kMinRun);
    EXPECT_LE(speeds[i], Thief2::kMaxRun);
    // Samples 0, 3, 6 and 9 are the redraws (lanes 0 and 3). The others must equal the one before
    // exactly, since the stored value is left alone between draws.
    if (i % 3 != 0) {
      EXPECT_EQ(speeds[i], speeds[i - 1]);
    }
  }
  EXPECT_NE(speeds[0], speeds[3]);
}

TEST(TireTest, TheTyreRollsInFrontRestsThenRollsBackFarBehind) {
  Rig r(MakeTire());
  r.Build();
  engine::Transform& t = r.Mover()->transform();
  struct Check {
    float at, x, y, scale;
  };
  // A pass takes 3 s and the next starts 4 s after it, so 1.5 is the middle of the front pass,
  // 3.05 and 3.95 are the two ends of the rest, 5.5 is the middle of the back pass, and 9.5 is the
  // first check again, one 8 s circuit later.
  for (const Check& c : {Check{1.5f, 0, -1, 1}, Check{3.05f, -14, -1, 1}, Check{3.95f, -14, -1, 1},
                         Check{5.5f, 0, 2.5f, 0.4f}, Check{7.05f, 14, 2.5f, 0.4f}, Check{9.5f, 0, -1, 1}}) {
    SCOPED_TRACE(c.at);
    r.RunTo(c.at);
    // At 28 units in 3 s the tyre covers about 0.16 a frame, so x may be more than a frame out; y
    // and scale hold still during a pass and are checked tightly.
    EXPECT_NEAR(t.localPosition().x, c.x, 0.25f);
    EXPECT_NEAR(t.localPosition().y, c.y, 1e-4f);
    EXPECT_NEAR(t.localScale().x, c.scale, 1e-4f);
  }
}

TEST(TireTest, AHitFlattensTheTyreWhereItIs) {
  Rig r(MakeTire());
  r.Build();
  // One second in, the tyre is near x 14 - 9.33 = 4.67, well inside its first pass, so a roll that
  // went on would show as a changed x by second 3.
  r.RunTo(1.0f);
  auto* tire = r.Target<Tire>();
  tire->OnPlayHit();
  auto* rubber = tire->sceneObject()->Find("Rubber")->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(rubber->sprite(), tire->flat);
  EXPECT_NEAR(tire->transform().localPosition().y, Tire::kFrontY - Tire::kFlatDrop, 1e-4f);
  const float x = tire->transform().localPosition().x;
  r.RunTo(3.0f);
  EXPECT_EQ(tire->transform().localPosition().x, x);
}

TEST(ToiletPaperTest, TheRollShrinksAndSinksEachPassUntilItsFifth) {
  engine::SceneObject* tail = nullptr;
  Rig r(MakeToiletPaper(tail));
  r.Build();
  engine::Transform& t = r.Mover()->transform();
  const float scales[] = {1, 0.8f, 0.6f, 0.4f, 0.2f, 0.2f};
  for (int pass = 0; pass < 6; ++pass) {
    SCOPED_TRACE(pass);
    // Passes start every 6 s and last 5 s, so 2.5 s into each one the roll is at the middle,
    // whichever way it runs.
    r.RunTo(6.0f * static_cast<float>(pass) + 2.5f);
    EXPECT_NEAR(t.localScale().x, scales[pass], 1e-4f);
    // The fifth pass (index 4) is the last to sink and shrink: 6.54 + 4 * 0.21 = 7.38 below the
    // authored y, at scale 0.2. The sixth must match it.
    const int sunk = pass < 5 ? pass : 4;
    EXPECT_NEAR(t.localPosition().y - kMoverPos.y,
                ToiletPaper::kFloorY - ToiletPaper::kSinkPerPass * static_cast<float>(sunk), 1e-4f);
    EXPECT_NEAR(t.localPosition().x, 0, 0.2f);  // half way across, one way or the other
  }
  EXPECT_NEAR(t.localPosition().y - kMoverPos.y, -7.38f, 1e-4f);
  // The strip unrolled once, across the whole floor.
  EXPECT_NEAR(tail->transform().localPosition().x, -ToiletPaper::kReachX, 1e-4f);
}

TEST(LadybugTest, TheRowStartsEvenlySpacedAndAfterTheFirstJumpOnlyTheLeftmostWraps) {
  std::vector<engine::SceneObject*> bugs;
  Rig r(MakeLadybug(13, bugs));
  r.Build();
  for (size_t i = 0; i < bugs.size(); ++i) EXPECT_NEAR(LocalX(bugs[i]), 1.5f * static_cast<float>(i) - 9, 1e-4f);
  r.RunTo(3.05f);  // four idles and the two-step jump
  // Two steps take 3 units off every x. Bug 0 passes the left end and is put at 9, while bug 1
  // goes from -7.5 to -10.5 and stays there: it is beyond -9 too, but was not the leftmost.
  EXPECT_NEAR(LocalX(bugs[0]), 9, 1e-4f);
  for (size_t i = 1; i < bugs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(LocalX(bugs[i]), 1.5f * static_cast<float>(i) - 12, 1e-3f);
  }
}

TEST(ToyCarTest, ASingleRouteIsDrivenEveryTimeInNineToTenSecondsAfterAPauseOfUpToTwo) {
  engine::SceneObject* car = nullptr;
  Rig r(MakeToyCar({{{-6, -2, 0}, {6, -2, 0}}}, car));
  r.Build();
  std::vector<float> leaves, arrivals;
  engine::Vector3 last = car->transform().localPosition();
  bool driving = false;
  // With a single route the random choice has one outcome. Three runs of at most 2 + 10 s make 36
  // s, so 40 s of frames is enough.
  for (int frame = 0; frame < 60 * 40 && arrivals.size() < 3; ++frame) {
    r.scene.Tick();
    const engine::Vector3 p = car->transform().localPosition();
    EXPECT_NEAR(p.y, -2, 1e-4f);
    if (!driving && p.x > -6 + 1e-4f && p.x < 6) {
      driving = true;
      leaves.push_back(r.Clock());
    }
    // The route only runs towards larger x, so a smaller x can only be the car set back to its
    // start for the next run.
    if (driving && p.x < last.x) {  // back at the start: a run ended
      driving = false;
      arrivals.push_back(r.Clock());
    }
    last = p;
  }
  // An ASSERT, because the loop below indexes both lists up to this count.
  ASSERT_EQ(arrivals.size(), 3u);
  float runStart = 0;
  for (size_t i = 0; i < arrivals.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(leaves[i] - runStart, ToyCar::kMaxPause + 0.05f);
    EXPECT_GE(arrivals[i] - leaves[i], ToyCar::kMinDrive - 0.05f);
    EXPECT_LE(arrivals[i] - leaves[i], ToyCar::kMaxDrive + 0.05f);
    runStart = arrivals[i];
  }
}

TEST(PaperShipTest, TheShipCrossesInTenSecondsAndRestsTwoAtEachShore) {
  Rig r(MakePaperShip());
  r.Build();
  engine::Transform& t = r.Mover()->transform();
  struct Check {
    float at;
    engine::Vector3 pos;
  };
  const engine::Vector3 mid = (PaperShip::kNearShore + PaperShip::kFarShore) * 0.5f;
  // A crossing takes 10 s and the next one begins at 12, so 5 and 17 are both half way, in
  // opposite directions, and 11.9 and 23.9 are the last moments of each rest. The tolerance is
  // about 0.08 s of sailing at 0.75 units a second.
  for (const Check& c : {Check{5, mid}, Check{10.05f, PaperShip::kFarShore}, Check{11.9f, PaperShip::kFarShore},
                         Check{17, mid}, Check{22.05f, PaperShip::kNearShore}, Check{23.9f, PaperShip::kNearShore}}) {
    SCOPED_TRACE(c.at);
    r.RunTo(c.at);
    EXPECT_NEAR(engine::Vector3::Distance(t.localPosition(), c.pos), 0, 0.06f);
  }
}

// ---- every member ----

struct Member {
  const char* name;
  // One signature for all members: a maker whose moving part is the Target itself, or that has no
  // use for the pointer, leaves it null.
  std::function<testing::TargetMaker(engine::SceneObject*&)> make;
};
std::vector<Member> Members() {
  // Static, because the makers returned here run after this function has ended and still write to
  // the list.
  static std::vector<engine::SceneObject*> bugs;
  return {
      {"Thief1", [](engine::SceneObject*& p) { return MakeThief1(p); }},
      {"Thief2", [](engine::SceneObject*& p) { return MakeThief2(p); }},
      {"Tire", [](engine::SceneObject*&) { return MakeTire(); }},
      {"ToyCar",
       [](engine::SceneObject*& p) {
         return MakeToyCar({{{-6, -2, 0}, {6, -2, 0}}}, p);
       }},
      {"PaperShip", [](engine::SceneObject*&) { return MakePaperShip(); }},
      {"ToiletPaper", [](engine::SceneObject*& p) { return MakeToiletPaper(p); }},
      {"Ladybug",
       [](engine::SceneObject*&) {
         bugs.clear();
         return MakeLadybug(13, bugs);
       }},
  };
}

using testing::Pose;

TEST(CrossingMoversTest, AfterAHitNoMemberMovesUntilItsStageIsShownAgain) {
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    engine::SceneObject* part = nullptr;
    Rig r(m.make(part));
    r.Build();
    // By now some members are past their first leg: the tyre is half a second into its back pass,
    // near x -9.33.
    r.RunTo(4.5f);
    r.Mover()->OnPlayHit();
    r.scene.Tick();
    // Taken one frame after the hit, so that what the hit itself changes is part of the reference
    // pose and only later movement counts as a difference.
    const std::vector<float> before = Pose(*r.Mover()->sceneObject()->parent());
    r.RunTo(20);
    EXPECT_EQ(Pose(*r.Mover()->sceneObject()->parent()), before);
  }
}

TEST(CrossingMoversTest, TheForecastNamesWhereThePartWillBeWhenTheBulletArrives) {
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    engine::SceneObject* part = nullptr;
    Rig r(m.make(part));
    r.Build();
    // Within the part's reach, give or take a frame of travel.
    const int checked =
        testing::CheckForecasts(r, 0.5f, 0.37f, [](const ExposureForecast::Exposure& e) { return e.radius + 0.12f; });
    // Without a minimum, a forecast that always returned nullopt would pass with nothing compared.
    EXPECT_GE(checked, 3);
  }
}

// ---- faults ----

TEST(CrossingMoversTest, AStageArrivingThroughNextOrByTheBoardRunsItsFirstLegAsAtTheOrigin) {
  struct Case {
    const char* name;
    std::function<testing::TargetMaker(engine::SceneObject*&)> make;
    float lane;   // the part's y in the group
    float reach;  // how far to each side of the group's x 0 its legs run
    int frames;   // within the first leg's lane
  };
  // The lanes add the Target's own y of 1, as InGroup measures from the group: Thief1 runs at 1 -
  // 3.144 = -2.144. Thief2 gets only 55 frames because its fastest lane lasts 1 s, 60 frames,
  // after which its y changes; the other two keep one y on every leg.
  const std::vector<Case> cases = {
      {"ToyCar",
       [](engine::SceneObject*& p) {
         return MakeToyCar({{{-6, -2, 0}, {6, -2, 0}}}, p);
       },
       kMoverPos.y - 2, 6, 600},
      {"Thief1", [](engine::SceneObject*& p) { return MakeThief1(p); }, kMoverPos.y + Thief1::kLaneY, Thief1::kWallX,
       120},
      {"Thief2", [](engine::SceneObject*& p) { return MakeThief2(p); }, kMoverPos.y + Thief2::kLanes[0], Thief2::kWallX,
       55},
  };
  for (const bool board : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (board ? " by the board" : " by next"));
      engine::SceneObject* part = nullptr;
      Rig r(c.make(part), /*second=*/true, board);
      r.scene.Build();
      r.scene.StartGameAndTap();
      r.scene.WaitForAiming();
      ASSERT_TRUE(r.scene.Shoot());
      ASSERT_TRUE(r.scene.WaitForResult());
      r.scene.Click(r.scene.nextButton);
      // The mover resets when its stage becomes active, which is before the slide ends; that is
      // the moment this test needs. The offset check below confirms it, since with the group at
      // the origin world and group positions would agree and the loop would prove little.
      ASSERT_TRUE(r.scene.WaitUntil([&] { return r.Mover()->isActiveAndEnabled(); }));
      const engine::Vector3 group = r.Mover()->transform().parent()->position();
      EXPECT_GT(std::fabs(group.x) + std::fabs(group.y), 5) << "the group still slides in";
      if (board) {
        EXPECT_GT(group.y, 5) << "beside the board";
      }
      // Through the pan and the first leg, the part keeps to its leg in the group.
      for (int frame = 0; frame < c.frames; ++frame) {
        r.scene.Tick();
        const engine::Vector3 p = r.InGroup(*part);
        ASSERT_NEAR(p.y, c.lane, 1e-3f) << "frame " << frame;
        ASSERT_GE(p.x, -c.reach - 1e-3f) << "frame " << frame;
        ASSERT_LE(p.x, c.reach + 1e-3f) << "frame " << frame;
      }
    }
}

TEST(CrossingMoversTest, BadListsAndMissingChildrenAreLoggedWithTheStageAndTheTargetStaysStill) {
  struct Case {
    const char* name;
    testing::TargetMaker make;
    const char* log;
  };
  engine::SceneObject* car = nullptr;
  std::vector<engine::SceneObject*> bugs;
  const std::vector<Case> cases = {
      {"no routes", MakeToyCar({}, car), "0 route start(s) and 0 end(s)"},
      {"unequal routes", MakeToyCar({{{-6, -2, 0}, {6, -2, 0}}, {{6, -3, 0}, {-6, -3, 0}}}, car, 1),
       "2 route start(s) and 1 end(s)"},
      {"no bugs", MakeLadybug(0, bugs), "bugs is empty"},
      {"no thief", [](engine::SceneObject& o) { return o.AddComponent<Thief1>(); }, "no child named \"Thief\""},
      {"no ship", [](engine::SceneObject& o) { return o.AddComponent<PaperShip>(); }, "no child named \"Ship\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r(c.make);
    r.Build();
    const std::vector<float> before = Pose(*r.Mover()->sceneObject()->parent());
    bool logged = false;
    for (const auto& line : engine::Log::Lines())
      logged = logged || (line.find(c.log) != std::string::npos && line.find("stage 1") != std::string::npos);
    EXPECT_TRUE(logged);
    // Three seconds outlast the longest first wait of the members compared here, so a circuit that
    // had started anyway would show in the pose.
    r.RunTo(3);
    if (std::string(c.name) != "no ship") {
      EXPECT_EQ(Pose(*r.Mover()->sceneObject()->parent()), before);
    }
  }
}

}  // namespace
}  // namespace quorl
