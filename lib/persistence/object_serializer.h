// Values kept as text in a string preference. A type takes part by
// specialising ObjectRecordTraits<T> (its record's class and member names);
// Util::SerializeObjToString / DeserializeStringSerializedToObj are the calls
// game code makes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lib/persistence/binary_object_record.h"

namespace Orvo::Persistence {

// template <> struct ObjectRecordTraits<T> {
//   static ObjectRecord ToRecord(const T&);
//   static bool FromRecord(const ObjectRecord&, T& out, std::string& error);
// };
template <class T>
struct ObjectRecordTraits;

// Logs "[ Serializer ]" lines for the deserialiser's refusals.
void LogDeserializeFailure(std::string_view typeName, std::string_view reason, std::string_view text);

template <class T>
std::string SerializeObjToString(const T& obj) {
  return ObjectRecordToText(ObjectRecordTraits<T>::ToRecord(obj));
}

// An absent or empty text gives T's default value. Anything that is not the
// text of a T gives nullopt and one log line; nothing is thrown.
template <class T>
std::optional<T> DeserializeStringSerializedToObj(std::string_view text) {
  if (text.empty()) return T{};
  ObjectRecord record;
  std::string error;
  T value{};
  if (!ObjectRecordFromText(text, record, error) || !ObjectRecordTraits<T>::FromRecord(record, value, error)) {
    LogDeserializeFailure(ObjectRecordTraits<T>::kClassName, error, text);
    return std::nullopt;
  }
  return value;
}

}  // namespace Orvo::Persistence
