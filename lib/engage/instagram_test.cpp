/*
 * Tests which link Instagram builds, and whether it reaches the opener, with the platform's
 * package query replaced by hooks. The fixture puts the component in a new scene; AppInstalled
 * fixes the query's answer and records the ids it was asked for, while Opened reads the opener's
 * list of opened links.
 */
#include "lib/engage/instagram.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/services/sdk_services.h"
#include "engine/services/url_opener.h"
#include "engine/testing/world.h"

namespace Orvo::Encourage {
namespace {

struct SocialPage : ::testing::Test {
  engine::testing::World world;
  Instagram* instagram = nullptr;
  std::vector<std::string> asked;

  SocialPage() {
    engine::Scene* scene = world.engine().CreateScene("Social");
    instagram = scene->CreateObject("Instagram")->AddComponent<Instagram>();
    // A default AppInfo leaves the query without a hook from these tests until one sets its own;
    // the desktop test relies on that.
    engine::SdkServices::Of(world.engine()).appInfo = engine::AppInfo{};
  }
  void AppInstalled(bool installed) {
    // The answer is captured by value and a later call replaces the hook, so every row of a case
    // table can set its own.
    engine::SdkServices::Of(world.engine()).appInfo.hasLaunchIntent = [this, installed](const std::string& id) {
      asked.push_back(id);
      return installed;
    };
  }
  const std::vector<std::string>& Opened() { return engine::UrlOpener::Of(world.engine()).opened(); }
};

TEST_F(SocialPage, OpensTheAppLinkWhenTheAppIsInstalledAndTheWebLinkOtherwise) {
  struct Case {
    const char* name;
    bool installed;
    bool tag;
    std::string expected;
  };
  const Case cases[] = {
      {"app missing, page", false, false, Instagram::kWebProfilePrefix + "pellam_official"},
      {"app missing, tag", false, true, Instagram::kWebTagPrefix + "quorl"},
      {"app installed, page", true, false, Instagram::kAppProfilePrefix + "pellam_official"},
      {"app installed, tag", true, true, Instagram::kAppTagPrefix + "quorl"},
  };
  instagram->hashTag = "quorl";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppInstalled(c.installed);
    // The opener's list grows across the rows, so the check is one more than before: 0 to 1 for
    // the first row, 1 to 2 for the second.
    const size_t before = Opened().size();
    const std::string link = c.tag ? instagram->OpenHashTag() : instagram->OpenPage();
    EXPECT_EQ(link, c.expected);
    // ASSERT rather than EXPECT, since back() on an empty vector is undefined.
    ASSERT_EQ(Opened().size(), before + 1);
    EXPECT_EQ(Opened().back(), c.expected);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), Instagram::kAppPackage);
  }
}

TEST_F(SocialPage, OnTheDesktopNoAppIsInstalledSoTheWebPageOpens) {
  EXPECT_FALSE(Instagram::IsAppInstalled(Instagram::kAppPackage));
  EXPECT_EQ(instagram->OpenPage(), Instagram::kWebProfilePrefix + "pellam_official");
  // Every default link is a web link the opener accepts.
  for (const std::string& prefix : {Instagram::kAppProfilePrefix, Instagram::kAppTagPrefix,
                                    Instagram::kWebProfilePrefix, Instagram::kWebTagPrefix}) {
    SCOPED_TRACE(prefix);
    EXPECT_TRUE(engine::UrlOpener::IsWebUrl(prefix + "x"));
  }
}

TEST_F(SocialPage, AnEmptyPageOrTagOpensNothing) {
  instagram->page.clear();
  instagram->hashTag.clear();
  EXPECT_EQ(instagram->OpenPage(), "");
  EXPECT_EQ(instagram->OpenHashTag(), "");
  EXPECT_TRUE(Opened().empty());
}

TEST_F(SocialPage, AnAuthoredNameThatBreaksTheLinkIsRefused) {
  instagram->page = "a b\njavascript:x";
  // The name is not empty, so it passes Open's first check and the empty result comes from the
  // opener's refusal.
  EXPECT_EQ(instagram->OpenPage(), "");
  EXPECT_TRUE(Opened().empty());
}

TEST_F(SocialPage, AFailingPackageQueryIsLoggedAndReadsAsNotInstalled) {
  // The return type is spelled out because a body that only throws would be deduced as void.
  engine::SdkServices::Of(world.engine()).appInfo.hasLaunchIntent = [](const std::string&) -> bool {
    throw std::runtime_error(": package manager gone");
  };
  EXPECT_FALSE(Instagram::IsAppInstalled(Instagram::kAppPackage));
  EXPECT_TRUE(engine::Log::Contains("exception: package manager gone"));
  // The hook still throws here, so OpenPage's own query fails too and the web prefix is chosen.
  EXPECT_EQ(instagram->OpenPage(), Instagram::kWebProfilePrefix + "pellam_official");
}

}  // namespace
}  // namespace Orvo::Encourage
