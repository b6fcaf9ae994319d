/*
 * Turns a SerializableVector3 into an ObjectRecord and back, refusing a record with another class
 * name or other members.
 */
#include "lib/persistence/serializable_vector3.h"

namespace Orvo::Persistence {

ObjectRecord ObjectRecordTraits<SerializableVector3>::ToRecord(const SerializableVector3& v) {
  return ObjectRecord{kClassName, std::string(kLibraryName), {{"x", v.x}, {"y", v.y}, {"z", v.z}}};
}

bool ObjectRecordTraits<SerializableVector3>::FromRecord(const ObjectRecord& record, SerializableVector3& out,
                                                         std::string& error) {
  if (record.className != kClassName) {
    error = "the text holds a " + record.className;
    return false;
  }
  if (record.members.size() != 3) {
    error = "expected the members x, y and z";
    return false;
  }
  // Filled apart from `out`, which therefore changes only on success.
  SerializableVector3 v;
  bool have[3] = {false, false, false};
  // Three members, none unknown and none repeated, must cover all three axes, so `have` needs no
  // check after the loop.
  for (const auto& [name, value] : record.members) {
    const int axis = name == "x" ? 0 : name == "y" ? 1 : name == "z" ? 2 : -1;
    if (axis < 0 || have[axis]) {
      error = "unexpected member " + name;
      return false;
    }
    have[axis] = true;
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
  }
  out = v;
  return true;
}

}  // namespace Orvo::Persistence
