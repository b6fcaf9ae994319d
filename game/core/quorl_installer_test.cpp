/*
 * Tests the installer by building small scenes and then looking at the injector and the log. The
 * first test uses the shared CoreScene, which supplies the core objects; the others build a bare
 * scene by hand with the installer as a component. Each clears the log just before the build, so
 * the lines it checks come from that build.
 */
#include "game/core/quorl_installer.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "game/core/core_test_scene.h"

namespace quorl {
namespace {

using testing::CoreScene;
using testing::CoreSceneOptions;

// rfind with position 0 can match only at the start of a line, so the prefix must open the
// message.
bool Logged(const std::string& prefix) {
  for (const auto& l : engine::Log::Lines())
    if (l.rfind(prefix, 0) == 0) return true;
  return false;
}

TEST(QuorlInstallerTest, BindsTheCoreByObjectNameAndLogsWhatItCannot) {
  CoreSceneOptions options;
  options.withSelection = true;
  CoreScene s(options);
  engine::Log::ClearLines();
  s.Build();
  engine::Injector& injector = s.scene->injector();
  EXPECT_EQ(injector.TryResolve<Game>(), s.game);
  EXPECT_EQ(injector.TryResolve<GameMode>(), s.gameMode);
  EXPECT_EQ(injector.TryResolve<StageController>(), s.stage);
  EXPECT_EQ(injector.TryResolve<StageSaver>(), s.saver);
  EXPECT_EQ(injector.TryResolve<StageTransition>(), s.transition);
  EXPECT_EQ(injector.TryResolve<ChallengeBullet>(), s.challengeBullet);
  EXPECT_EQ(injector.TryResolve<StageSelection>(), s.selection);
  // This scene has none of the shooting, result, ad or rifle objects.
  for (const char* type : {"Scope", "Sniper", "Bullet", "BulletHoleMaker", "NextOrComingSoon", "UIFlow", "GradeSaver",
                           "TargetPaper", "InterstitialController", "AdsSkip", "Cartridge", "RifleSaver",
                           "RifleController", "AimLine", "RifleSelector"}) {
    // Either spelling of the type is accepted, with or without its namespace. The colon ends the
    // name, so a line about BulletHoleMaker cannot pass for one about Bullet.
    const bool logged = Logged(std::string("[ QuorlInstaller ] cannot bind ") + type + ":") ||
                        Logged(std::string("[ QuorlInstaller ] cannot bind quorl::") + type + ":");
    EXPECT_TRUE(logged) << type;
  }
  // The components that follow the game got their references all the same.
  s.Tick();
  // Starting the game reaches a recorder through the bindings that did succeed, which shows that
  // the failures above did not cut the installation short.
  s.game->StartGame();
  EXPECT_EQ(s.recorders[0]->Hooks(), std::vector<std::string>{"OnGameStart"});
}

TEST(QuorlInstallerTest, MissingSourcesAreLoggedByName) {
  engine::Engine e;
  engine::Scene* scene = e.CreateScene("t");
  scene->BeginBuild();
  scene->CreateObject("Installer")->AddComponent<QuorlInstaller>();
  engine::Log::ClearLines();
  // The bindings are made during EndBuild, so the log has to be cleared before it and read after
  // it.
  scene->EndBuild();
  EXPECT_TRUE(engine::Log::Contains("[ QuorlInstaller ] cannot bind quorl::Game: no object \"Game\""));
  EXPECT_TRUE(
      engine::Log::Contains("[ QuorlInstaller ] cannot bind quorl::ChallengeBullet: the installer's challengeBullet"));
  // This text comes from ReportNotYet, so it also shows that debug lines are kept in the log the
  // test reads.
  EXPECT_TRUE(engine::Log::Contains("[ QuorlInstaller ] cannot bind StageSelector: the installer's stageSelector"));
  EXPECT_EQ(scene->injector().TryResolve<Game>(), nullptr);
}

TEST(QuorlInstallerTest, AMissingComponentOrObjectIsLoggedWithTheObject) {
  engine::Engine e;
  engine::Scene* scene = e.CreateScene("t");
  scene->BeginBuild();
  // Both objects exist but carry no component, so BindFrom gets past the name lookup and fails at
  // GetComponent. AdsSkip has no object at all and fails one step earlier, with the other message.
  scene->CreateObject("InterstitialController");
  scene->CreateObject("RifleController");
  scene->CreateObject("Installer")->AddComponent<QuorlInstaller>();
  engine::Log::ClearLines();
  scene->EndBuild();
  EXPECT_TRUE(engine::Log::Contains(
      "[ QuorlInstaller ] cannot bind quorl::InterstitialController: no quorl::InterstitialController on "
      "\"InterstitialController\""));
  EXPECT_TRUE(engine::Log::Contains(
      "[ QuorlInstaller ] cannot bind quorl::RifleController: no quorl::RifleController on \"RifleController\""));
  EXPECT_TRUE(engine::Log::Contains("[ QuorlInstaller ] cannot bind quorl::AdsSkip: no object \"AdsSkip\""));
}

TEST(QuorlInstallerTest, WhatLaterWorkBuildsIsOneInfoLineNamingItAll) {
  engine::Engine e;
  engine::Scene* scene = e.CreateScene("t");
  scene->BeginBuild();
  // An object without its component: a warning case, set beside the unset selectors to show that
  // it stays out of the summary.
  scene->CreateObject("TargetPaper");
  scene->CreateObject("Installer")->AddComponent<QuorlInstaller>();
  engine::Log::ClearLines();
  scene->EndBuild();
  int summaries = 0;
  std::string summary;
  for (const auto& l : engine::Log::Lines()) {
    if (l.find("not in this scene yet: ") == std::string::npos) continue;
    ++summaries;
    // Keeps the last match; the count of one checked below makes it the only match.
    summary = l;
  }
  EXPECT_EQ(summaries, 1);
  // Both selectors are unset here, so both names must be in the one line.
  for (const char* type : {"StageSelector", "quorl::RifleSelector"})
    EXPECT_NE(summary.find(type), std::string::npos) << type;
  // Bindings that should be there are still named on their own.
  EXPECT_EQ(summary.find("quorl::Game"), std::string::npos);
  EXPECT_EQ(summary.find("quorl::TargetPaper"), std::string::npos);
  EXPECT_EQ(summary.find("quorl::AdsSkip"), std::string::npos) << "the ads are built: a missing one is a warning";
  EXPECT_TRUE(engine::Log::Contains("[ QuorlInstaller ] cannot bind quorl::TargetPaper: no quorl::TargetPaper"));
  EXPECT_TRUE(engine::Log::Contains("[ QuorlInstaller ] cannot bind quorl::Game: no object \"Game\""));
}

}  // namespace
}  // namespace quorl
