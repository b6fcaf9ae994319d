// What the app knows about itself and the device it runs on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform : uint8_t { Desktop = 0, Android = 1, IPhone = 2 };

// The device's system language, numbered as phones report it (the word
// table's LanguageId uses the same numbers).
enum class SystemLanguage : int32_t {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42,
};

// A language code or POSIX locale ("ko", "ko_KR.UTF-8", "zh-TW", "pt_BR@x")
// as a SystemLanguage: the language part decides, and for Chinese the region
// or script (CN, SG, Hans: simplified; TW, HK, MO, Hant: traditional). "C",
// "POSIX", "" and codes not in the list are Unknown.
SystemLanguage LanguageFromLocale(std::string_view locale);
// This machine's locale: the first of LC_ALL, LC_MESSAGES and LANG that is
// set and not empty, as LanguageFromLocale reads it; Unknown when none is.
SystemLanguage LanguageFromEnvironment();

struct AppInfo {
  std::string packageId = "com.orvo.quorl";
  RuntimePlatform platform = RuntimePlatform::Desktop;
  SystemLanguage systemLanguage = SystemLanguage::Unknown;
  // The platform's package manager: whether it can launch the app with that
  // package id. Desktop has none (unset: nothing is installed); a phone port
  // and tests set it. It may throw; callers read a failure as not installed.
  std::function<bool(const std::string&)> hasLaunchIntent;

  bool IsAppInstalled(const std::string& packageId) const { return hasLaunchIntent && hasLaunchIntent(packageId); }

  // Desktop builds read the Android settings (AOS_ fields, Android
  // privacy rules): there is no desktop ad configuration.
  bool readsAndroidSettings() const { return platform != RuntimePlatform::IPhone; }

  // This machine. `langCode` (the --lang flag) names the language when it
  // is a known code; an unknown one logs "[ Language ]" and the locale
  // decides, as it does when no code is given.
  static AppInfo Local(std::string_view langCode = {});
};

}  // namespace engine
