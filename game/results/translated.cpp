#include "game/results/translated.h"

#include "lib/localize/language.h"

namespace quorl {

std::string TranslatedOr(int wordIndex, std::string fallback) {
  using Orvo::Localize::Language;
  // -1 is "no word": not worth the table's error line.
  if (wordIndex < 0) return fallback;
  Language* table = Language::Instance();
  // An empty table has said why once; an index past a real table logs.
  if (!table || table->WordCount() == 0) return fallback;
  std::string word = table->GetTranslated(wordIndex);
  return word.empty() ? fallback : word;
}

}  // namespace quorl
