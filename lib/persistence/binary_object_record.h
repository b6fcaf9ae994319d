// The text form of a saved value: Base64 (RFC 4648, padded) of a binary object
// record in the published MS-NRBF layout:
//
//   SerializationHeader  00 | rootId i32 | headerId i32 (-1) | major i32 (1) | minor i32 (0)
//   BinaryLibrary        0C | libraryId i32 | name
//   ClassWithMembersAndTypes
//                        05 | objectId i32 | class name | member count i32 | member names
//                           | one BinaryType byte per member (0 = primitive)
//                           | one PrimitiveType byte per member (11 = single)
//                           | libraryId i32 | member values (little-endian)
//   MessageEnd           0B
//
// Strings are length-prefixed (7-bit groups, low first, at most 5 bytes).
// Only flat records of single-precision members are written or read: that is
// every value the game keeps this way. The reader refuses anything else with a
// reason and never reads past its input. Depends on the standard library only,
// so the fuzz target builds on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvo::Persistence {

struct ObjectRecord {
  std::string className;
  std::string libraryName;
  // In declaration order.
  std::vector<std::pair<std::string, float>> members;

  bool operator==(const ObjectRecord&) const = default;
};

// The library name this program writes.
inline constexpr std::string_view kLibraryName = "Orvo, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

std::vector<uint8_t> WriteObjectRecord(const ObjectRecord& record);
// False with `error` set (and `out` unspecified) for anything malformed.
bool ReadObjectRecord(std::span<const uint8_t> bytes, ObjectRecord& out, std::string& error);

std::string EncodeBase64(std::span<const uint8_t> bytes);
// Canonical padded Base64 only: no whitespace, no missing padding, no stray
// bits in the last group.
bool DecodeBase64(std::string_view text, std::vector<uint8_t>& out);

// Both steps at once.
std::string ObjectRecordToText(const ObjectRecord& record);
bool ObjectRecordFromText(std::string_view text, ObjectRecord& out, std::string& error);

}  // namespace Orvo::Persistence
