// libFuzzer target over the saved-value reader. Builds with clang only:
//
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
//     lib/persistence/serializer_fuzz.cpp lib/persistence/binary_object_record.cpp -o serializer_fuzz
//   ./serializer_fuzz -max_total_time=60
//
// Each input is read twice: as Base64 text (the stored form) and as raw record
// bytes (so the record parser is reached without the fuzzer having to learn
// Base64). Whatever reads back must write and read back to the same record.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/persistence/binary_object_record.h"

namespace {

void CheckRoundTrip(const Orvo::Persistence::ObjectRecord& record) {
  Orvo::Persistence::ObjectRecord again;
  std::string error;
  const std::vector<uint8_t> bytes = Orvo::Persistence::WriteObjectRecord(record);
  if (!Orvo::Persistence::ReadObjectRecord(bytes, again, error)) __builtin_trap();
  // Compare bit patterns: NaN members must survive too.
  if (again.className != record.className || again.members.size() != record.members.size()) __builtin_trap();
  for (size_t i = 0; i < record.members.size(); ++i) {
    if (again.members[i].first != record.members[i].first) __builtin_trap();
    if (__builtin_memcmp(&again.members[i].second, &record.members[i].second, sizeof(float)) != 0) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Orvo::Persistence::ObjectRecord record;
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (Orvo::Persistence::ObjectRecordFromText(text, record, error)) CheckRoundTrip(record);
  if (Orvo::Persistence::ReadObjectRecord(std::span<const uint8_t>(data, size), record, error)) CheckRoundTrip(record);
  return 0;
}
