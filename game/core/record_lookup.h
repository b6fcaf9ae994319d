// Looking a design record up by its id, for the design lists whose records
// are numbered 1 to the list's size in any order (StageDesign, RifleDesign).
#pragma once

#include <type_traits>
#include <vector>

namespace quorl {

// The record whose id is `id`, or null. Ids outside 1..size are refused
// without a search; `cache` holds the last hit and is asked first.
template <class Record, class Id>
const Record* FindRecord(const std::vector<Record*>& records, Id id, const std::type_identity_t<Record>*& cache) {
  const int number = static_cast<int>(id);
  if (number < 1 || number > static_cast<int>(records.size())) return nullptr;
  if (cache && cache->id == id) return cache;
  for (const Record* record : records) {
    if (record && record->id == id) {
      cache = record;
      return record;
    }
  }
  return nullptr;
}

}  // namespace quorl
