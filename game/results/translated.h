// A word of the table for a label built in code, or `fallback` when the
// table has no such word (no table, an empty one, or an index of -1): a
// label never goes blank for want of a word.
#pragma once

#include <string>

namespace quorl {

std::string TranslatedOr(int wordIndex, std::string fallback);

}  // namespace quorl
