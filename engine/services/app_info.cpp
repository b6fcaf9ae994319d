/*
 * Turns locale strings into SystemLanguage values and chooses the language the app starts with.
 * AppInfo::Local first takes the language of the environment, then lets a recognised language code
 * replace it. Both sources go through LanguageFromLocale, which splits the string, lowers its case
 * and searches a table by the language part. Chinese alone needs the second part as well, to pick
 * its variant.
 */
#include "engine/services/app_info.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/log/log.h"

namespace engine {

namespace {

// One row of the lookup table. Codes must be lower case, since the input is lowered before an
// exact comparison, and several codes may share a language.
struct CodeEntry {
  const char* code;
  SystemLanguage language;
};

// ISO 639-1 codes (and the old ones some systems still report: iw, in, sh).
constexpr CodeEntry kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},        {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian},    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"no", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},       {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian}, {"sh", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values, which bytes outside ASCII become where char is
  // signed; the cast to unsigned char prevents that.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "zh" with its region or script: simplified, traditional, or plain Chinese.
SystemLanguage ChineseVariant(const std::string& rest) {
  // Expects `rest` already in lower case. An empty or unlisted part falls through to plain
  // Chinese.
  for (const char* s : {"cn", "sg", "hans"})
    if (rest == s) return SystemLanguage::ChineseSimplified;
  for (const char* t : {"tw", "hk", "mo", "hant"})
    if (rest == t) return SystemLanguage::ChineseTraditional;
  return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage LanguageFromLocale(std::string_view locale) {
  // Drop the codeset and modifier: "ko_KR.UTF-8@x" -> "ko_KR".
  locale = locale.substr(0, locale.find_first_of(".@"));
  const size_t split = locale.find_first_of("_-");
  const std::string language = Lower(locale.substr(0, split));
  // The npos test matters: npos + 1 wraps to 0, so a bare "ko" would otherwise get "ko" as its
  // region too.
  std::string rest = split == std::string_view::npos ? std::string() : Lower(locale.substr(split + 1));
  rest = rest.substr(0, rest.find_first_of("_-"));  // "zh-Hant-TW": the script
  // "zh-Hant-TW" arrives here as "zh" and "hant" and gives ChineseTraditional; "pt_BR" matches on
  // "pt" and its "br" is ignored.
  for (const CodeEntry& e : kCodes)
    if (language == e.code) return e.language == SystemLanguage::Chinese ? ChineseVariant(rest) : e.language;
  return SystemLanguage::Unknown;  // also "c" and "posix"
}

SystemLanguage LanguageFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    // The first variable with a value decides, even when that value is not a known language:
    // LC_ALL=C with LANG=ko_KR.UTF-8 gives Unknown, not Korean. getenv returns null for an unset
    // variable, hence the test before reading it.
    if (v && *v) return LanguageFromLocale(v);
  }
  return SystemLanguage::Unknown;
}

AppInfo AppInfo::Local(std::string_view langCode) {
  AppInfo info;
  // Set before the code is looked at, so both early returns below already carry the locale's
  // language.
  info.systemLanguage = LanguageFromEnvironment();
  if (langCode.empty()) return info;
  const SystemLanguage given = LanguageFromLocale(langCode);
  // A mistyped code is not fatal: it is logged and the environment's language stays.
  if (given == SystemLanguage::Unknown) {
    Log::Warningf("[ Language ] unknown --lang code \"{}\": the system locale decides", langCode);
    return info;
  }
  info.systemLanguage = given;
  return info;
}

}  // namespace engine
