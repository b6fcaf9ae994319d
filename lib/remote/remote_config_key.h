// The game's vocabulary of remote keys and values. No code path reads these:
// a key takes effect through an authored `key` of a remote component or an
// entry of RemoteConfig's arrays.
#pragma once

namespace Orvo::Third {

struct RemoteConfigKey {
  static constexpr const char* gameModeKey = "gameMode";
  static constexpr const char* gameModeValueReload = "reload";
  static constexpr const char* gameModeValueNoneReload = "nonereload";
  static constexpr const char* gameModeValueBulletChallenge = "bulletChallenge";
  static constexpr const char* bulletChallengeLevelDesign = "bulletChallengeLevelDesign";
  static constexpr const char* interstitialModeValueStage = "stage";
  static constexpr const char* interstitialModeValueTry = "try";
  static constexpr const char* interstitialModeValueTime = "time";
  static constexpr const char* bulletSpeed = "bulletSpeed";
  static constexpr const char* failISShow = "failISShow";
  static constexpr const char* failISShow2 = "failISShow2";
  static constexpr const char* isLazyLoadAds = "isLazyLoadAds";
  static constexpr const char* gradeMode = "gradeMode";
  static constexpr const char* gradeModeABCD = "abcd";
  static constexpr const char* gradeModeMedal = "medal";
  static constexpr const char* dailyReward = "dailyReward";
};

}  // namespace Orvo::Third
