// The stored form of a remembered offset: three single-precision floats.
#pragma once

#include <string>

#include "engine/math/math.h"
#include "lib/persistence/object_serializer.h"

namespace Orvo {

struct SerializableVector3 {
  float x = 0, y = 0, z = 0;

  SerializableVector3() = default;
  SerializableVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  explicit SerializableVector3(const engine::Vector3& v) : x(v.x), y(v.y), z(v.z) {}

  engine::Vector3 ToVector3() const { return {x, y, z}; }
  bool operator==(const SerializableVector3&) const = default;
};

}  // namespace Orvo

template <>
struct Orvo::Persistence::ObjectRecordTraits<Orvo::SerializableVector3> {
  static constexpr const char* kClassName = "SerializableVector3";
  static ObjectRecord ToRecord(const Orvo::SerializableVector3& v);
  // Exactly the members x, y and z (in any order), all single precision.
  static bool FromRecord(const ObjectRecord& record, Orvo::SerializableVector3& out, std::string& error);
};
