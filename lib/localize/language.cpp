/*
 * Turns a word index into text in one chosen language, from a table that is either authored in the
 * scene or read from a data file. onCreate and the index lookups all pass through EnsureChosen,
 * which fills the table first and picks the language second, because the pick looks at word 0.
 * After that, lookups only read `words` and `selectedLanguage`. IsLanguageSupport stays outside
 * this path and judges whatever words are present when it is called.
 */
#include "lib/localize/language.h"

#include <fmt/format.h>

#include "engine/assets/assets.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/services/sdk_services.h"
#include "lib/test/logger.h"

namespace Orvo::Localize {

namespace {
const char* const kTag = "[ Language ]";

// Compares by number, so a value without an entry is logged as "?" instead of failing.
const char* LanguageName(LanguageId id) {
  for (const engine::EnumEntry& e : engine::EnumInfo<LanguageId>::entries)
    if (e.value == static_cast<int64_t>(id)) return e.name;
  return "?";
}
}  // namespace

void Language::Translated::Describe(engine::Fields<Translated>& f) {
  f("lang", &Translated::lang);
  f("str", &Translated::str);
}

void Language::Word::Describe(engine::Fields<Word>& f) { f("str", &Word::str); }

void Language::WordsFile::Describe(engine::Fields<WordsFile>& f) { f("words", &WordsFile::words); }

void Language::Describe(engine::Fields<Language>& f) {
  f("mode", &Language::mode);
  f("words", &Language::words);
  f("selectedLanguage", &Language::selectedLanguage);
  f("defaultLanguage", &Language::defaultLanguage);
  f("wordsFile", &Language::wordsFile);
}

void Language::onCreate() { EnsureChosen(); }

void Language::EnsureChosen() {
  if (chosen_) return;
  // Set before the work, so a failed load is not tried again and its error is not repeated on each
  // lookup.
  chosen_ = true;
  if (words.empty()) LoadWordsFile();
  SetSelectedLanguage();
}

void Language::LoadWordsFile() {
  engine::Engine* e = engine::Engine::HasCurrent() ? &engine::Engine::Current() : nullptr;
  engine::Assets* assets = e ? e->Get<engine::Assets>() : nullptr;
  if (!assets) {
    Test::Logger::Error(fmt::format("no assets to read the words file {} from", wordsFile), kTag);
    return;
  }
  // Read into a local first, so `words` changes only after a read without errors.
  WordsFile file;
  std::vector<engine::AssetError> errors;
  const bool read = assets->ReadData(wordsFile, file, &errors);
  if (!read || !errors.empty()) {
    // A half-read table would show some words and blanks for others: keep
    // none, so every text stays as authored.
    const std::string problem = errors.empty() ? "unreadable" : errors.front().ToString();
    // With three errors the line shows the first and adds "(and 2 more problems)".
    const std::string more = errors.size() > 1 ? fmt::format(" (and {} more problems)", errors.size() - 1) : "";
    Test::Logger::Error(fmt::format("words file {} not used: {}{}", wordsFile, problem, more), kTag);
    return;
  }
  words = std::move(file.words);
}

void Language::SetSelectedLanguage() {
  if (mode == Mode::MANUAL) return;
  const engine::Engine* e = engine::Engine::HasCurrent() ? &engine::Engine::Current() : nullptr;
  const engine::SdkServices* services = e ? e->Get<engine::SdkServices>() : nullptr;
  const LanguageId system = services ? services->appInfo.systemLanguage : engine::LanguageFromEnvironment();
  if (IsLanguageSupport(system)) {
    selectedLanguage = system;
    return;
  }
  selectedLanguage = defaultLanguage;
  // An empty table has logged its file's problem already.
  if (words.empty()) return;
  Test::Logger::Info(fmt::format("system language {} is not in the word table: {}", LanguageName(system),
                                 LanguageName(defaultLanguage)),
                     kTag);
}

LanguageId Language::SelectedLanguage() {
  EnsureChosen();
  return selectedLanguage;
}

// Must not call EnsureChosen: it runs inside the choice, when `chosen_` is already set.
bool Language::IsLanguageSupport(LanguageId lang) {
  if (words.empty()) return false;
  for (const Translated& t : words.front().str)
    if (t.lang == lang) return true;
  return false;
}

size_t Language::WordCount() {
  EnsureChosen();
  return words.size();
}

bool Language::IsValidIndex(int index) {
  EnsureChosen();
  return index >= 0 && static_cast<size_t>(index) < words.size();
}

std::string Language::GetTranslated(int index) {
  // The check also settles the language, so the comparison below sees the final
  // `selectedLanguage`. When a word lists a language twice, the first entry wins.
  if (!IsValidIndex(index)) {
    Test::Logger::Error("Invalid word Index", kTag);
    return {};
  }
  for (const Translated& t : words[static_cast<size_t>(index)].str)
    if (t.lang == selectedLanguage) return t.str;
  Test::Logger::Warning("There is no translated words", kTag);
  return {};
}

}  // namespace Orvo::Localize
