// The magazine: filled once per install, one bullet per shot in the reload
// mode only, refills capped at the rifle's capacity.
#include "game/shooting/cartridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "game/shooting/shooting_test_scene.h"

namespace quorl {
namespace {

using testing::ShootingScene;
using testing::ShootingSceneOptions;

TEST(CartridgeTest, TheFirstLaunchFillsTheMagazineToTheRiflesCapacityOnce) {
  ShootingScene s;
  s.Build();
  // The 15 is the capacity; 12 would mean that the fallback for a missing count had been used
  // instead.
  EXPECT_EQ(s.cartridge->BulletNum(), 15);
  EXPECT_TRUE(engine::Prefs::GetBool("prefColdStartReload"));
  engine::Prefs::SetInt("BulletNum", 4);
  // A later launch: a new magazine on the same store fills nothing.
  s.scene->CreateObject("Cartridge2")->AddComponent<Cartridge>();
  EXPECT_EQ(s.cartridge->BulletNum(), 4);
}

TEST(CartridgeTest, ANegativeStoredCountReadsAsAnEmptyMagazineWithALogLine) {
  ShootingScene s;
  s.Build();
  engine::Prefs::SetInt("BulletNum", -7);
  engine::Log::ClearLines();
  EXPECT_EQ(s.cartridge->BulletNum(), 0);
  EXPECT_EQ(engine::Prefs::GetInt("BulletNum"), 0) << "and is written so";
  EXPECT_TRUE(engine::Log::Contains("stored BulletNum -7 is negative"));
  engine::Prefs::SetInt("BulletNum", -7);
  // The reload reads through BulletNum, so -7 first becomes 0 and 3 are added. Adding to the raw
  // value would give -4, stored as 0.
  s.cartridge->ReloadBullet(3);
  EXPECT_EQ(s.cartridge->BulletNum(), 3) << "a reload counts from empty";
}

TEST(CartridgeTest, AMissingCountReadsAsThePrimaryCapacity) {
  ShootingScene s;
  s.Build();
  // The cold-start flag stays set, so nothing refills to 15 and the next read has to supply the
  // authored 12.
  engine::Prefs::DeleteKey("BulletNum");
  EXPECT_EQ(s.cartridge->BulletNum(), 12);
  EXPECT_EQ(engine::Prefs::GetInt("BulletNum"), 12) << "and is written so";
}

TEST(CartridgeTest, ReloadsAddUpToTheCapacityAndAFullMagazineChangesNothing) {
  struct Case {
    int count;
    int add;
    int expected;
    bool emits;
  };
  // 13 + 5 makes 18 and is cut to 15. Only a full magazine returns early, so adding 0 to an empty
  // one still stores 0 and emits.
  const std::vector<Case> cases = {
      {13, 5, 15, true}, {15, 5, 15, false}, {3, 10, 13, true}, {7, 10, 15, true}, {0, 0, 0, true}};
  for (const Case& c : cases) {
    ShootingScene s;
    s.Build();
    // Goes straight to the store, so the change stream stays silent and the count of events starts
    // with the reload.
    engine::Prefs::SetInt("BulletNum", c.count);
    int emitted = 0;
    auto sub = s.cartridge->bulletNumChangeAsObservable().Subscribe([&](int n) {
      ++emitted;
      EXPECT_EQ(n, c.expected);
    });
    s.cartridge->ReloadBullet(c.add);
    EXPECT_EQ(s.cartridge->BulletNum(), c.expected) << c.count << " + " << c.add;
    EXPECT_EQ(emitted, c.emits ? 1 : 0) << c.count << " + " << c.add;
  }
}

TEST(CartridgeTest, TheReloadTimerGivesOneBulletPerPeriodUpToTheCapacity) {
  ShootingScene s;
  s.Build();
  engine::Prefs::SetInt("BulletNum", 13);
  // Five periods would make 18, which the capacity of 15 cuts short.
  s.cartridge->OnReloadTimerComplete(5);
  EXPECT_EQ(s.cartridge->BulletNum(), 15);
  s.cartridge->SetCapacity(20);
  EXPECT_EQ(s.cartridge->BulletNum(), 15) << "a new capacity leaves the count";
  // With room up to 20, both periods count: 15 + 2 is 17.
  s.cartridge->OnReloadTimerComplete(2);
  EXPECT_EQ(s.cartridge->BulletNum(), 17);
}

TEST(CartridgeTest, OnlyTheReloadModeSpendsABulletPerShot) {
  for (GameMode::Mode mode : {GameMode::Mode::reload, GameMode::Mode::bulletChallenge, GameMode::Mode::nonereload}) {
    ShootingSceneOptions options;
    options.mode = mode;
    ShootingScene s(options);
    s.StartAiming();
    const int before = s.cartridge->BulletNum();
    s.LockBoth();
    // Short of the 0.5 s delay after which the bullet is spent; the next 0.1 s brings the time to
    // 0.55 s and crosses it.
    s.TickSeconds(0.45f);
    EXPECT_EQ(s.cartridge->BulletNum(), before) << "nothing before the breath";
    s.TickSeconds(0.1f);
    EXPECT_EQ(s.cartridge->BulletNum(), mode == GameMode::Mode::reload ? before - 1 : before) << static_cast<int>(mode);
  }
}

TEST(CartridgeTest, TheCountNeverGoesBelowZero) {
  ShootingSceneOptions options;
  options.mode = GameMode::Mode::reload;
  ShootingScene s(options);
  s.StartAiming();
  // Set once aiming has begun, so the shot is fired with one bullet left and brings the count to
  // exactly 0.
  engine::Prefs::SetInt("BulletNum", 1);
  s.LockBoth();  // the last bullet is fired
  s.TickSeconds(0.6f);
  EXPECT_EQ(s.cartridge->BulletNum(), 0);
  // Called directly, since a tap with an empty magazine makes the scope ask for a reload. The
  // count would go to -1, which SetBulletNum stores as 0.
  s.cartridge->OnPlayShoot();  // a shot with nothing left
  s.TickSeconds(0.6f);
  EXPECT_EQ(s.cartridge->BulletNum(), 0);
}

}  // namespace
}  // namespace quorl
