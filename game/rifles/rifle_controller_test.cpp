// Owning and equipping rifles through the real loop: the saver's keys and
// stream, the controller's steps, the injector's writes into the shooting
// components, and the aim skin following the scope.
#include "game/rifles/rifle_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "game/rifles/rifles_test_scene.h"

namespace quorl {
namespace {

using testing::RifleScene;
using testing::RifleSceneOptions;

// The cast is unchecked, so tests can pass ids such as 0, -3 or 99 that stand for no rifle.
RifleID Id(int id) { return static_cast<RifleID>(id); }

// What the equipment shows of a rifle, read back from the components.
struct Equipment {
  float speed;
  float caliber;
  int capacity;
  const engine::Sprite* hole;
  const engine::Sprite* horizontal;
  const engine::Sprite* vertical;
  const engine::Sprite* view;
  std::string sounds;
  engine::Gradient trail;
  const engine::SceneObject* skin;
  // Sprites and the skin are compared by pointer, so equal means the very same object, and the
  // floats must match exactly.
  bool operator==(const Equipment&) const = default;
};

Equipment Read(const RifleScene& s) {
  // The values must stay in the order of Equipment's fields. The five sounds are joined into one
  // string, so rifle 3 reads "aim3/aim3/shoot3/hit3/miss3".
  return {s.bullet->BulletSpeedPercent(),
          s.bullet->BulletCaliber(),
          s.cartridge->Capacity(),
          s.holeMaker->defaultSprite.get(),
          s.horizontal->GetComponent<engine::SpriteRenderer>()->sprite().get(),
          s.vertical->GetComponent<engine::SpriteRenderer>()->sprite().get(),
          s.sniperView->sprite().get(),
          s.horizontal->aimSound + "/" + s.vertical->aimSound + "/" + s.sniper->shootSound + "/" + s.bullet->hitSound +
              "/" + s.bullet->missSound,
          s.trail->colorGradient(),
          s.skin->CurrentSkin()};
}

TEST(RifleSaverLoopTest, AFreshInstallOwnsAndEquipsTheDefaultRifleOnly) {
  RifleSceneOptions options;
  options.withIniter = true;
  RifleScene s(options);
  s.Build();
  s.Tick();
  EXPECT_EQ(s.rifleSaver->SavedCurrentRifle(), RifleID::defaultRifle);
  EXPECT_TRUE(s.rifleSaver->IsOwn(RifleID::defaultRifle));
  EXPECT_FALSE(s.rifleSaver->IsOwn(RifleID::cat));
  // Comparing the whole vector also catches a second emission, which a look at the last element
  // would miss.
  EXPECT_EQ(s.emitted, std::vector<RifleID>{RifleID::defaultRifle}) << "onStart equips the saved rifle";
  EXPECT_EQ(s.controller->CurrentInjector(), (*s.scene->injector().TryResolve<RifleInjectors>())[0]);
}

TEST(RifleSaverLoopTest, OwnershipOutsideTheListIsNeverTrueAndNeverWritten) {
  RifleScene s;
  s.Build();
  s.Tick();
  const int count = s.rifleDesign.Count();
  // These are the two ids just outside the list: 0 and, with 22 rifles, 23.
  for (const int id : {0, count + 1}) {
    SCOPED_TRACE(id);
    // The key is written past the saver, so IsOwn can only answer false by checking the range and
    // not just the stored value.
    engine::Prefs::SetBool("ownRifle" + std::to_string(id), true);
    EXPECT_FALSE(s.rifleSaver->IsOwn(Id(id))) << "even with a stored key";
  }
  // Uses count + 2, that is 24, because the loop above has already written the key for 23 and
  // HasKey would find it.
  s.rifleSaver->SetOwn(Id(count + 2));
  EXPECT_FALSE(engine::Prefs::HasKey("ownRifle" + std::to_string(count + 2)));
  s.rifleSaver->SetOwn(RifleID::modern4);
  EXPECT_TRUE(s.rifleSaver->IsOwn(RifleID::modern4));
  // modern4 has id 14, which gives the key its number.
  EXPECT_TRUE(engine::Prefs::GetBool("ownRifle14"));
}

TEST(RifleSaverLoopTest, AnInvalidSetterWritesAndEmitsNothing) {
  RifleScene s;
  s.Build();
  s.Tick();
  // Rifle 3 is saved first, so that a setter falling back to the default rifle would show up as a
  // changed value.
  s.controller->EquipRifle(RifleID::vintage1);
  const int emits = s.Emits();
  for (const int id : {0, -1, s.rifleDesign.Count() + 1, 99}) {
    SCOPED_TRACE(id);
    s.rifleSaver->SetSavedCurrentRifle(Id(id));
    EXPECT_EQ(engine::Prefs::GetInt("currentRifle"), 3);
    EXPECT_EQ(s.Emits(), emits);
  }
  EXPECT_TRUE(engine::Log::Contains("[ RifleSaver ] rifle 99 is not in the rifle list (1..22)"));
}

TEST(RifleControllerTest, EquippingEveryRifleWritesItsWholeRecord) {
  RifleSceneOptions options;
  // Skins exist for three ids only, so the other 19 must leave no current skin. Rifle 2 after 1
  // and rifle 4 after 3 also prove that the previous skin is dropped.
  options.skinNames = {"1", "3", "22"};
  RifleScene s(options);
  s.Build();
  s.Tick();
  for (int id = 1; id <= kRifleCount; ++id) {
    SCOPED_TRACE(id);
    s.controller->EquipRifle(Id(id));
    const Rifle& r = s.Record(id);
    const std::string n = std::to_string(id);
    const engine::SceneObject* skin = (id == 1 || id == 3 || id == 22) ? s.Skin(n) : nullptr;
    const Equipment expected{static_cast<float>(r.speed),
                             r.caliber,
                             r.capacity,
                             r.bulletHole.get(),
                             r.horizontalAim.get(),
                             r.verticalAim.get(),
                             r.sniperView.get(),
                             "aim" + n + "/aim" + n + "/shoot" + n + "/hit" + n + "/miss" + n,
                             r.bulletTrail,
                             skin};
    EXPECT_TRUE(Read(s) == expected);
    EXPECT_EQ(engine::Prefs::GetInt("currentRifle"), id);
    // The stream is checked at each step, so every equip has to emit its own id last.
    EXPECT_EQ(s.emitted.back(), Id(id));
    if (skin) {
      EXPECT_FALSE(skin->activeSelf()) << "put on, not shown yet";
    }
  }
}

TEST(RifleControllerTest, ReequippingTheSameRifleRunsEveryStepAndEmitsAgain) {
  RifleScene s;
  s.Build();
  s.Tick();
  s.controller->EquipRifle(RifleID::vintage1);
  s.skin->Show();
  // Speed and capacity are overwritten between the two equips, so the second one has to write the
  // record again to pass.
  s.bullet->SetBulletSpeed(1);
  s.cartridge->SetCapacity(1);
  s.controller->EquipRifle(RifleID::vintage1);
  // One emission comes from the start and one from each of the two equips.
  EXPECT_EQ(s.emitted, (std::vector<RifleID>{RifleID::defaultRifle, RifleID::vintage1, RifleID::vintage1}));
  EXPECT_EQ(s.bullet->BulletSpeedPercent(), static_cast<float>(s.Record(3).speed)) << "put on again";
  EXPECT_EQ(s.cartridge->Capacity(), s.Record(3).capacity);
  EXPECT_FALSE(s.Skin("3")->activeSelf()) << "taken off and put on again: hidden";
  EXPECT_EQ(s.skin->CurrentSkin(), s.Skin("3"));
}

TEST(RifleControllerTest, IdsThatCannotBeEquippedChangeNothing) {
  RifleScene s;
  s.Build();
  s.Tick();
  s.controller->EquipRifle(RifleID::vintage1);
  // A skin that was just put on is hidden. Showing it first makes a wrongful take-off visible in
  // the loop below.
  s.skin->Show();
  const Equipment before = Read(s);
  const int emits = s.Emits();
  RifleInjector* injector = s.controller->CurrentInjector();
  // Zero, one past the end and a negative id cover both sides of the valid range.
  for (const int id : {0, kRifleCount + 1, -3}) {
    SCOPED_TRACE(id);
    // The log is emptied on each pass, so the message found below comes from this id's refusal.
    engine::Log::ClearLines();
    s.controller->EquipRifle(Id(id));
    EXPECT_TRUE(Read(s) == before);
    EXPECT_TRUE(s.Skin("3")->activeSelf()) << "the skin was not taken off";
    EXPECT_EQ(engine::Prefs::GetInt("currentRifle"), 3);
    EXPECT_EQ(s.Emits(), emits);
    EXPECT_EQ(s.controller->CurrentInjector(), injector);
    EXPECT_TRUE(engine::Log::Contains("[ RifleController ] cannot equip rifle " + std::to_string(id)));
  }
}

TEST(RifleControllerTest, AnIdWithoutARecordOrWithoutATableEntryChangesNothing) {
  RifleScene s;
  // Rifle 5's record carries id 6: there is no record for 5.
  s.rifleRecords[4]->id = RifleID::vintage3;
  s.Build();
  s.Tick();
  s.controller->EquipRifle(RifleID::vintage1);
  const Equipment before = Read(s);
  // finger is id 5, the one whose record was renumbered above.
  s.controller->EquipRifle(RifleID::finger);
  EXPECT_TRUE(Read(s) == before);
  EXPECT_EQ(engine::Prefs::GetInt("currentRifle"), 3);
  EXPECT_TRUE(engine::Log::Contains("[ RifleController ] cannot equip rifle 5: it is not in the rifle list"));

  // A table cut short (a scene with its own, shorter table).
  auto* table = const_cast<RifleInjectors*>(s.scene->injector().TryResolve<RifleInjectors>());
  ASSERT_NE(table, nullptr);
  // Ten entries serve ids 1 to 10. Rifle 11 still has a record but needs index 10, the first one
  // missing, so the refusal comes from the table check and not from the record check.
  table->resize(10);
  s.controller->EquipRifle(RifleID::modern1);
  EXPECT_TRUE(Read(s) == before);
  EXPECT_EQ(engine::Prefs::GetInt("currentRifle"), 3);
  EXPECT_TRUE(
      engine::Log::Contains("[ RifleController ] cannot equip rifle 11: the injector table has no entry for it"));
}

TEST(RifleControllerTest, AStoredRifleWithoutARecordStartsWithTheDefaultRifle) {
  RifleScene s;
  // The bad id is stored before Build, so it is what the controller finds saved when it starts.
  engine::Prefs::SetInt("currentRifle", 99);
  s.Build();
  s.Tick();
  const Rifle& first = s.Record(1);
  EXPECT_EQ(s.bullet->BulletSpeedPercent(), static_cast<float>(first.speed));
  EXPECT_EQ(s.bullet->BulletCaliber(), first.caliber);
  EXPECT_EQ(s.cartridge->Capacity(), first.capacity);
  EXPECT_EQ(s.sniperView->sprite(), first.sniperView);
}

TEST(RifleControllerTest, TheInstallerSharesOneInjectorInEveryEntryAndReportsAMissingPartOnce) {
  RifleScene s;
  s.Build();
  const auto* table = s.scene->injector().TryResolve<RifleInjectors>();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->size(), 22u);
  // With one injector behind all 22 entries, the take-off loop in EquipRifle reaches the same
  // object 22 times, so taking off must bear repeating.
  for (RifleInjector* entry : *table) EXPECT_EQ(entry, table->front());
  EXPECT_FALSE(engine::Log::Contains("[ RifleInjector ]")) << "every part is there";

  // Without a hole maker: the 22 initialisations of the shared injector
  // report it once, and equipping writes the rest.
  RifleScene bare;
  bare.removeHoleMaker = true;
  bare.Build();
  int lines = 0;
  for (const auto& l : engine::Log::Lines())
    if (l.find("[ RifleInjector ] no BulletHoleMaker on \"BulletHoleMaker\" (no such object)") != std::string::npos)
      ++lines;
  EXPECT_EQ(lines, 1);
  bare.Tick();
  // Equipping must still reach the parts that do exist: the speed and the shot sound of rifle 2
  // are checked below.
  bare.controller->EquipRifle(RifleID::cat);
  EXPECT_EQ(bare.bullet->BulletSpeedPercent(), static_cast<float>(bare.Record(2).speed));
  EXPECT_EQ(bare.sniper->shootSound, "shoot2");
}

TEST(RifleControllerTest, ResumingWithoutARiflePageEquipsNothing) {
  RifleScene s;
  s.Build();
  s.StartGameAndTap();
  s.controller->EquipRifle(RifleID::cat);
  // Counted after the equip, so only an emission caused by the pause and resume can change it.
  const int emits = s.Emits();
  s.game->Pause();
  s.game->Resume();
  s.Tick();
  // With no RifleSelection to resolve, the controller's OnGameResume returns before it compares
  // anything.
  EXPECT_EQ(s.Emits(), emits);
  EXPECT_EQ(s.rifleSaver->SavedCurrentRifle(), RifleID::cat);
}

// ---- the aim skin ----

TEST(AimSkinTest, ShowsFromTheVerticalSwayUntilTheScopeHidesTheLines) {
  RifleScene s;
  engine::Prefs::SetInt("currentRifle", 3);
  s.Build();
  s.StartGameAndTap();
  // The ASSERT ends the test if the scope never gets there, since the taps that follow depend on
  // this state.
  ASSERT_TRUE(s.WaitUntil([&] { return s.scope->GetStatus() == Scope::Status::HorizontalAiming; }));
  engine::SceneObject* skin = s.Skin("3");
  EXPECT_EQ(s.skin->CurrentSkin(), skin);
  EXPECT_FALSE(skin->activeSelf()) << "hidden while the horizontal line sways";
  // This tap stops the horizontal sway and starts the vertical one, which is the moment the skin
  // has to appear.
  s.Tap();
  s.Tick();
  EXPECT_EQ(s.scope->GetStatus(), Scope::Status::VerticalAiming);
  EXPECT_TRUE(skin->activeSelf()) << "shown with the vertical sway";
  s.Tap();
  ASSERT_TRUE(s.WaitUntil([&] { return !skin->activeSelf(); }, 300)) << "goes with the lines";
  EXPECT_FALSE(s.Skin("1")->activeSelf());
}

// Walks three resumes: a stage change hides the skin when it comes in the middle of aiming, but
// not in GameStart, and a resume on the same stage leaves it shown.
TEST(AimSkinTest, AStageChangingResumeKeepsTheSkinOnlyInGameStart) {
  struct Case {
    const char* what;
    bool inGameStart;
    bool changeStage;
    bool shownAfter;
  };
  const Case cases[] = {
      {"stage change in GameStart", true, true, true},
      {"stage change while aiming", false, true, false},
      {"same stage while aiming", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RifleScene s;
    engine::Prefs::SetInt("currentRifle", 1);
    s.Build();
    s.Tick();
    s.game->StartGame();
    s.Tick();
    if (!c.inGameStart) {
      s.Tap();
      ASSERT_TRUE(s.WaitUntil([&] { return s.scope->GetStatus() == Scope::Status::HorizontalAiming; }));
      s.Tap();
      s.Tick();
    } else {
      // In GameStart no sway has begun that would show the skin, so it is shown by hand.
      s.skin->Show();
    }
    // Without this check, the case that expects a hidden skin would also pass if the skin had
    // never been shown.
    ASSERT_TRUE(s.Skin("1")->activeSelf());
    s.game->Pause();
    // Choosing another stage during the pause is what turns the resume into a stage-changing one.
    if (c.changeStage) s.selection->selected = 2;
    s.game->Resume();
    EXPECT_EQ(s.Skin("1")->activeSelf(), c.shownAfter);
  }
}

TEST(AimSkinTest, BadOrRepeatedSkinNamesAreSkippedAndTheFirstWins) {
  RifleSceneOptions options;
  // The name "2" stands at index 0 and again at index 3, while "x2" and "02a" contain a digit but
  // are not plain ids.
  options.skinNames = {"2", "x2", "", "2", "02a", "7"};
  RifleScene s(options);
  s.Build();
  s.Tick();
  EXPECT_TRUE(engine::Log::Contains("[ AimSkin ] skin \"/AimSkin/x2\" is not named by a rifle id; skipped"));
  EXPECT_TRUE(engine::Log::Contains("[ AimSkin ] skin \"/AimSkin/02a\" is not named by a rifle id; skipped"));
  EXPECT_TRUE(engine::Log::Contains("[ AimSkin ] a second skin \"/AimSkin/2\" for rifle 2; the first one is kept"));
  s.controller->EquipRifle(RifleID::cat);
  EXPECT_EQ(s.skin->CurrentSkin(), s.skin->skins[0].get());
  s.controller->EquipRifle(RifleID::mic);
  // Skipped names keep their slots in the list, so the skin "7" is still found at index 5.
  EXPECT_EQ(s.skin->CurrentSkin(), s.skin->skins[5].get());
  s.controller->EquipRifle(RifleID::money);
  EXPECT_EQ(s.skin->CurrentSkin(), nullptr);
  // Show() is called with no current skin, and the loop also covers the skipped and repeated
  // skins, which must stay hidden as well.
  s.skin->Show();
  for (const auto& skin : s.skin->skins) EXPECT_FALSE(skin->activeSelf()) << "a rifle without a skin shows nothing";
}

}  // namespace
}  // namespace quorl
