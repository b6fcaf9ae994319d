// Position, rotation and scale of a scene object relative to its parent.
// World values are derived and cached; any change bumps version() for this
// object and all its descendants, which is how physics notices movement, and
// a new parent bumps parentsVersion() likewise.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/math.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject* owner) : owner_(owner) {}

  SceneObject* sceneObject() const { return owner_; }
  Transform* parent() const;
  size_t childCount() const;
  Transform* GetChild(size_t index) const;
  Transform* Find(std::string_view name) const;  // direct children, inactive too

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);

  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
  Vector3 lossyScale() const;

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

  // Changes whenever the world matrix may have changed.
  uint64_t version() const { return version_; }
  // Changes whenever this object or one above it gets a new parent, so that
  // what hangs on the chain of ancestors (physics' carrying body) is looked
  // up again only then, not at every move.
  uint64_t parentsVersion() const { return parentsVersion_; }

 private:
  friend class SceneObject;
  void Invalidate();
  void InvalidateParents();

  SceneObject* owner_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  mutable Matrix4x4 world_{};
  mutable bool worldDirty_ = true;
  uint64_t version_ = 1;
  uint64_t parentsVersion_ = 1;
};

}  // namespace engine
