// Stage and rifle design records and their lookups.
#include "game/core/stage.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "game/core/rifle.h"

namespace quorl {
namespace {

// Builds a StageDesign from id and alias pairs, in the order given. The design holds raw pointers,
// while `records` owns the stages and keeps them at fixed addresses as the vector grows, so index
// i in one matches index i in the other.
struct Design {
  explicit Design(std::vector<std::pair<int, StageAlias>> entries) {
    for (auto [id, alias] : entries) {
      auto r = std::make_unique<Stage>();
      r->id = id;
      r->alias = alias;
      design.stages.push_back(r.get());
      records.push_back(std::move(r));
    }
  }
  StageDesign design;
  std::vector<std::unique_ptr<Stage>> records;
};

TEST(StageDesignTest, GetByIdAndOutOfRange) {
  // The ids differ from the array positions: id 1 sits at index 1 and id 2 at index 0. A lookup
  // that used the id as an index would fail the expectations below.
  Design d({{2, StageAlias::NONE}, {1, StageAlias::CAT}, {3, StageAlias::NONE}});
  EXPECT_EQ(d.design.Get(1), d.records[1].get()) << "any authored order";
  EXPECT_EQ(d.design.Get(3), d.records[2].get());
  EXPECT_EQ(d.design.Get(0), nullptr);
  EXPECT_EQ(d.design.Get(4), nullptr) << "Count + 1";
  EXPECT_EQ(d.design.Get(-1), nullptr);
  // The list still has three records, so 2 stays within the range but no longer matches one. This
  // is also the first lookup of 2 in the test, so no remembered answer can hide the change.
  d.records[0]->id = 0;  // a record outside the order
  EXPECT_EQ(d.design.Get(0), nullptr) << "id 0 is never a stage";
  EXPECT_EQ(d.design.Get(2), nullptr) << "no record carries 2 now";
}

TEST(StageDesignTest, ConsecutiveGetsOfOneIdSearchOnce) {
  Design d({{1, StageAlias::NONE}, {2, StageAlias::NONE}});
  const Stage* first = d.design.Get(2);
  // Swap in another record with the same id: a second search would find it,
  // the cache does not.
  auto other = std::make_unique<Stage>();
  other->id = 2;
  // The first record stays alive in `d.records`, so the remembered pointer remains valid for the
  // comparison. Asking for id 1 afterwards replaces the remembered id, and the next Get(2) has to
  // search the changed array.
  d.design.stages[1] = other.get();
  EXPECT_EQ(d.design.Get(2), first);
  EXPECT_EQ(d.design.Get(1), d.records[0].get());
  EXPECT_EQ(d.design.Get(2), other.get()) << "another id in between searches again";
}

TEST(StageDesignTest, IDOfAlias) {
  Design d({{1, StageAlias::NONE}, {2, StageAlias::RATE}, {3, StageAlias::RATE}, {4, StageAlias::CAT}});
  // Lines left by earlier tests would otherwise satisfy or break the log checks. An alias that no
  // stage carries gives -1 quietly, while NONE gives -1 with a log line even though stage 1
  // carries it.
  engine::Log::ClearLines();
  EXPECT_EQ(d.design.IDOf(StageAlias::RATE), 2) << "the first in array order";
  EXPECT_EQ(d.design.IDOf(StageAlias::CAT), 4);
  EXPECT_EQ(d.design.IDOf(StageAlias::BOSS), -1);
  EXPECT_FALSE(engine::Log::Contains("There is no matched stage alias"));
  EXPECT_EQ(d.design.IDOf(StageAlias::NONE), -1);
  EXPECT_TRUE(engine::Log::Contains("There is no matched stage alias"));
}

TEST(StageDesignTest, DefaultsOfNewRecords) {
  Stage s;
  EXPECT_EQ(s.id, 0);
  EXPECT_EQ(s.alias, StageAlias::NONE);
  EXPECT_EQ(s.horizontalAim, engine::Vector2(0, 2));
  EXPECT_EQ(s.swayHorizontal, engine::Vector2(0, 3.5f));
  EXPECT_EQ(s.verticalAim, engine::Vector2(0, 0));
  EXPECT_EQ(s.swayVertical, engine::Vector2(3.5f, 0));
  EXPECT_EQ(s.resultUIShowDelay, 1.0f);
  // The fields are moved off their defaults first; otherwise the checks after DoSomething would
  // pass even if it reset nothing.
  s.id = 7;
  s.alias = StageAlias::BOSS;
  s.resultUIShowDelay = 3;
  s.DoSomething();
  EXPECT_EQ(s.id, 0);
  EXPECT_EQ(s.alias, StageAlias::NONE);
  EXPECT_EQ(s.resultUIShowDelay, 1.0f);

  Rifle r;
  EXPECT_EQ(r.speed, 100);
  EXPECT_EQ(r.capacity, 15);
  EXPECT_EQ(r.caliber, 0.01f);
  EXPECT_EQ(r.aimSound, "aim");
  EXPECT_EQ(r.shootSound, "shoot");
  EXPECT_EQ(r.hitSound, "hit");
  EXPECT_EQ(r.missSound, "miss");
}

// The whole name must match, case included: a different capital fails, and "img_hole2" rules out a
// mere prefix match.
TEST(StageDesignTest, DefaultBulletHoleIsMatchedExactly) {
  struct Case {
    const char* name;
    bool expected;
  };
  for (const Case c :
       {Case{"img_hole", true}, Case{"IMG_HOLE", false}, Case{"Img_hole", false}, Case{"img_hole2", false}}) {
    TargetInfo info;
    info.bulletHole = engine::MakeRectSprite(c.name, {1, 1}, engine::Color::black());
    EXPECT_EQ(info.IsDefaultBulletHole(), c.expected) << c.name;
  }
  EXPECT_FALSE(TargetInfo{}.IsDefaultBulletHole()) << "no sprite at all";
}

TEST(RifleDesignTest, GetById) {
  RifleDesign design;
  std::vector<std::unique_ptr<Rifle>> rifles;
  // The order 3, 1, 2 puts id 1 at index 1 and id 3 at index 0, so the expected rifles are found
  // only by comparing ids, not positions.
  for (int id : {3, 1, 2}) {
    auto r = std::make_unique<Rifle>();
    r->id = static_cast<RifleID>(id);
    design.rifles.push_back(r.get());
    rifles.push_back(std::move(r));
  }
  EXPECT_EQ(design.Get(RifleID::defaultRifle), rifles[1].get());
  EXPECT_EQ(design.Get(RifleID::vintage1), rifles[0].get());
  EXPECT_EQ(design.Get(RifleID::vintage2), nullptr) << "beyond Count";
  EXPECT_EQ(design.Get(static_cast<RifleID>(0)), nullptr);
}

}  // namespace
}  // namespace quorl
