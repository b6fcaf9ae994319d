// The SDK's one settings asset, assets/design/HalcyxSettings.json:
//
//   {"type": "HalcyxSettings", "records": [{"initializeOnLaunch": true, "logLevel": "Info",
//                                           "adSettings": {"AOS_IS_AdUnitID": "...", ...}, ...}]}
//
// Instance() looks in design/HalcyxSettings first, then ("NOT found, search
// all") in every design file. Exactly one record must exist: with none or
// several the lookup logs its error to the engine log (not through the SDK
// logger, which asks the settings for its level) and answers null for the
// rest of the run; the SDK then stays NotInitialized and runs no ads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/sprite.h"
#include "engine/scene/fields.h"
#include "publisher/core/ad_settings.h"

namespace Pellam {

enum class LogLevel : uint8_t { None = 0, Error = 1, Warning = 2, Info = 3, Debug = 4 };

class HalcyxSettings final : public engine::DesignAsset {
 public:
  bool initializeOnLaunch = true;
  float initializationDelay = 0;  // seconds of game time
  LogLevel logLevel = LogLevel::Info;
  bool isTestMode = false;
  AdSettings adSettings;
  std::string gameId;
  std::shared_ptr<const engine::Sprite> companyLogo;
  std::string gameSceneName;

  // Null when the lookup found none or several.
  static HalcyxSettings* Instance();
  LogLevel GetLogLevel() const { return logLevel; }
  void SetLogLevel(LogLevel level) { logLevel = level; }

  static void Describe(engine::Fields<HalcyxSettings>& f);
};

// The configured level, or Error when there are no settings.
LogLevel ConfiguredLogLevel();

}  // namespace Pellam

template <>
struct engine::EnumInfo<Pellam::LogLevel> {
  static constexpr EnumEntry entries[] = {{"None", 0}, {"Error", 1}, {"Warning", 2}, {"Info", 3}, {"Debug", 4}};
};
