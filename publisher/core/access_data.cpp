/*
 * Builds fixed configurations in code: one for testing and one backup per mobile platform.
 * BackupSetup falls back to TestSetup when the platform has no backup.
 */
#include "publisher/core/access_data.h"

#include "publisher/core/halcyx_logger.h"

namespace Pellam {

namespace {
const char* PlatformName(engine::RuntimePlatform p) {
  switch (p) {
    case engine::RuntimePlatform::Android:
      return "Android";
    case engine::RuntimePlatform::IPhone:
      return "IPhonePlayer";
    case engine::RuntimePlatform::Desktop:
      break;
  }
  return "Desktop";
}
}  // namespace

// Platform is 1 whatever app.platform says; only the bundle id comes from the app.
AccessData AccessData::TestSetup(const engine::AppInfo& app) {
  HalcyxLogger::Info("TestSetup");
  AccessData d;
  d.BundleId = app.packageId;
  d.Platform = 1;
  d.InterstitialInterval = 30;
  d.InterstitialAdUnitId = "InterstitialAdUnitID";
  d.BannerAdUnitId = "BannerAdUnitID";
  d.RewardedAdUnitId = "RewardedAdUnitID";
  d.AudioAdKey = "00000000-0000-4000-8000-000000000000";
  d.StoreId = "0000000000";
  d.BillboardAdSandboxMode = true;
  d.BillboardAdKey = "UExBQ0VIT0xERVI=";
  return d;
}

// Audio, store and billboard fields keep their defaults here, unlike in the test set-up.
AccessData AccessData::BackupSetup(const engine::AppInfo& app) {
  HalcyxLogger::Info(std::string("BackupSetup for MW - ") + PlatformName(app.platform));
  AccessData d;
  d.BundleId = app.packageId;
  d.InterstitialInterval = 30;
  switch (app.platform) {
    case engine::RuntimePlatform::Android:
      d.Platform = 1;
      d.InterstitialAdUnitId = "00000000000000a1";
      d.BannerAdUnitId = "00000000000000a2";
      d.RewardedAdUnitId = "00000000000000a3";
      return d;
    case engine::RuntimePlatform::IPhone:
      d.Platform = 2;
      d.InterstitialAdUnitId = "00000000000000b1";
      d.BannerAdUnitId = "00000000000000b2";
      d.RewardedAdUnitId = "00000000000000b3";
      return d;
    case engine::RuntimePlatform::Desktop:
      break;
  }
  // Reached on Desktop: the partly filled d is dropped and a fresh test set-up returned, so the
  // log shows the backup line, this failure and then "TestSetup".
  HalcyxLogger::Info("BackupSetup failed");
  return TestSetup(app);
}

}  // namespace Pellam
