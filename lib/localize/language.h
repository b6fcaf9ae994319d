// The word table and the language in force.
//
// Language is the scene-wide table (reach it as Language::Instance()). Each
// word is a list of (language, text) pairs; the languages of word 0 are the
// supported ones. The table chooses its language once, on first use: at its
// own onCreate, or earlier when a localizer created before it in scene order
// asks. AUTO takes the system language (the app-info service) when word 0
// has it, else `defaultLanguage` (with an info line naming both); MANUAL
// keeps the authored `selectedLanguage`.
//
// A table without authored words reads `wordsFile` through the assets (the
// scene's table and one created on demand alike). A missing or malformed
// file leaves the table empty, with one error line naming the file and the
// problem; an empty table selects `defaultLanguage` and text localizers keep
// their authored texts.
//
// GetTranslated(index) gives the word in the language in force, or "" with
// "[ ORVO E ][ Language ] : Invalid word Index" for an index out of range and
// "[ ORVO W ][ Language ] : There is no translated words" when the word lacks
// that language.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/fields.h"
#include "engine/services/app_info.h"
#include "lib/persistence/singleton.h"

namespace Orvo::Localize {

using LanguageId = engine::SystemLanguage;

class Language : public Orvo::Pattern::Singleton<Language> {
 public:
  enum class Mode : int32_t { AUTO = 0, MANUAL = 1 };

  struct Translated {
    LanguageId lang = LanguageId::English;
    std::string str;
    static void Describe(engine::Fields<Translated>& f);
  };
  struct Word {
    std::vector<Translated> str;
    static void Describe(engine::Fields<Word>& f);
  };
  // The words file's layout: {"words": [{"str": [{"lang": "English", "str": "..."}]}]}.
  struct WordsFile {
    std::vector<Word> words;
    static void Describe(engine::Fields<WordsFile>& f);
  };
  static inline const std::string kWordsFile = "lang/words.json";

  // Authored.
  Mode mode = Mode::AUTO;
  std::vector<Word> words;
  LanguageId selectedLanguage = LanguageId::English;
  LanguageId defaultLanguage = LanguageId::English;
  std::string wordsFile = kWordsFile;

  // The language in force (chosen on first use).
  LanguageId SelectedLanguage();
  std::string GetTranslated(int index);
  bool IsValidIndex(int index);
  // Whether word 0 carries `lang`.
  bool IsLanguageSupport(LanguageId lang);
  size_t WordCount();

  void onCreate() override;

  static void Describe(engine::Fields<Language>& f);

 private:
  // Once: the words (from the file when none are authored), then the language.
  void EnsureChosen();
  void LoadWordsFile();
  void SetSelectedLanguage();

  bool chosen_ = false;
};

// The word indices code names. 4 and 7 are words only the scenes use.
struct LocalizeConstant {
  static inline const int INDEX_SOUND = 0;         // the sound switch
  static inline const int INDEX_HAPTIC = 1;        // the haptic switch
  static inline const int INDEX_ON = 2;            // a switch's state: on
  static inline const int INDEX_OFF = 3;           // ... and off
  static inline const int INDEX_SPEED = 5;         // the rifle's speed
  static inline const int INDEX_SIZE = 6;          // the rifle's bullet size
  static inline const int INDEX_WATCH_ADS = 8;     // before the count of ads still to watch
  static inline const int INDEX_SHOOT = 9;         // "shoot N more": before N ...
  static inline const int INDEX_MORE_BULLET = 10;  // ... and after it, joined without spaces
};

}  // namespace Orvo::Localize

namespace engine {
template <>
struct EnumInfo<engine::SystemLanguage> {
  static constexpr EnumEntry entries[] = {{"Afrikaans", 0},
                                          {"Arabic", 1},
                                          {"Basque", 2},
                                          {"Belarusian", 3},
                                          {"Bulgarian", 4},
                                          {"Catalan", 5},
                                          {"Chinese", 6},
                                          {"Czech", 7},
                                          {"Danish", 8},
                                          {"Dutch", 9},
                                          {"English", 10},
                                          {"Estonian", 11},
                                          {"Faroese", 12},
                                          {"Finnish", 13},
                                          {"French", 14},
                                          {"German", 15},
                                          {"Greek", 16},
                                          {"Hebrew", 17},
                                          {"Hungarian", 18},
                                          {"Icelandic", 19},
                                          {"Indonesian", 20},
                                          {"Italian", 21},
                                          {"Japanese", 22},
                                          {"Korean", 23},
                                          {"Latvian", 24},
                                          {"Lithuanian", 25},
                                          {"Norwegian", 26},
                                          {"Polish", 27},
                                          {"Portuguese", 28},
                                          {"Romanian", 29},
                                          {"Russian", 30},
                                          {"SerboCroatian", 31},
                                          {"Slovak", 32},
                                          {"Slovenian", 33},
                                          {"Spanish", 34},
                                          {"Swedish", 35},
                                          {"Thai", 36},
                                          {"Turkish", 37},
                                          {"Ukrainian", 38},
                                          {"Vietnamese", 39},
                                          {"ChineseSimplified", 40},
                                          {"ChineseTraditional", 41},
                                          {"Unknown", 42}};
};
template <>
struct EnumInfo<Orvo::Localize::Language::Mode> {
  static constexpr EnumEntry entries[] = {{"AUTO", 0}, {"MANUAL", 1}};
};
}  // namespace engine
