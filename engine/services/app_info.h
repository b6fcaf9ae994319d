// What the app knows about itself and the device it runs on.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

enum class RuntimePlatform : uint8_t { Desktop = 0, Android = 1, IPhone = 2 };

struct AppInfo {
  std::string packageId = "com.orvo.quorl";
  RuntimePlatform platform = RuntimePlatform::Desktop;
  // Two-letter code ("en", "ko"); "en" when the system names none.
  std::string systemLanguage = "en";

  // Desktop builds read the Android settings (AOS_ fields, Android
  // privacy rules): there is no desktop ad configuration.
  bool readsAndroidSettings() const { return platform != RuntimePlatform::IPhone; }

  // This machine: the language from LC_ALL, LC_MESSAGES or LANG.
  static AppInfo Local();
};

}  // namespace engine
