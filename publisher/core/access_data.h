// Shapes of the configuration the publisher's back end can deliver. This
// build neither fetches nor reads them; the factories give the test and the
// per-platform backup set-ups. Every id here is a placeholder of the
// documented form, not a real unit or store id.
#pragma once

#include <string>

#include "engine/services/app_info.h"

namespace Pellam {

struct AccessData {
  std::string BundleId;
  int Platform = 0;              // 1 Android, 2 iOS
  int InterstitialInterval = 0;  // seconds
  std::string InterstitialAdUnitId;
  std::string BannerAdUnitId;
  std::string RewardedAdUnitId;
  std::string AudioAdKey;
  std::string StoreId;
  bool BillboardAdSandboxMode = false;
  std::string BillboardAdKey;
  std::string Extra;

  // Logs "TestSetup".
  static AccessData TestSetup(const engine::AppInfo& app);
  // Logs "BackupSetup for MW - <platform>"; a platform without a backup logs
  // "BackupSetup failed" and gives the test set-up.
  static AccessData BackupSetup(const engine::AppInfo& app);
};

struct RemoteProjectSettings {
  std::string GameName;
  std::string SocialAppID;
  std::string SocialClientToken;
  std::string AndroidBundleID;
  std::string AndroidAdNetworkAppID;
  std::string iOSBundleID;
  std::string iOSAdNetworkAppID;
  std::string EngineProjectID;
};

}  // namespace Pellam
