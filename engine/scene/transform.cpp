/*
 * Keeps local position, rotation and scale, and derives world values from them through the owner's
 * parent chain. Setters mark the subtree dirty, and the world matrix is rebuilt only when next
 * read, whereas rotation and scale are worked out on each call.
 */
#include "engine/scene/transform.h"

#include "engine/scene/scene_object.h"

namespace engine {

static uint64_t gTransformVersion = 1;
static uint64_t gParentsVersion = 1;

Transform* Transform::parent() const {
  SceneObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

size_t Transform::childCount() const { return owner_->childCount(); }

Transform* Transform::GetChild(size_t index) const {
  SceneObject* c = owner_->child(index);
  return c ? &c->transform() : nullptr;
}

Transform* Transform::Find(std::string_view name) const {
  SceneObject* c = owner_->Find(name);
  return c ? &c->transform() : nullptr;
}

void Transform::Invalidate() {
  // Mark this subtree dirty; every object in it gets a fresh version so
  // observers (physics) see that its world matrix may have changed.
  worldDirty_ = true;
  // Each object takes its own number: with the counter at 1, the first gets 2 and its first child
  // 3.
  version_ = ++gTransformVersion;
  for (size_t i = 0; i < owner_->childCount(); ++i) owner_->child(i)->transform().Invalidate();
}

void Transform::InvalidateParents() {
  // Does not mark the matrix dirty; SetParent does that separately.
  parentsVersion_ = ++gParentsVersion;
  for (size_t i = 0; i < owner_->childCount(); ++i) owner_->child(i)->transform().InvalidateParents();
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  Invalidate();
}

void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q;
  Invalidate();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  Invalidate();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  // The recursion refreshes dirty ancestors first and stops at the first clean one.
  if (worldDirty_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    const Transform* p = parent();
    world_ = p ? p->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

Vector3 Transform::position() const {
  const Matrix4x4& m = localToWorldMatrix();
  // The translation sits in m[3].
  return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

void Transform::SetPosition(Vector3 p) {
  const Transform* par = parent();
  SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  // Ancestors multiply from the left, so the root's rotation ends up leftmost.
  for (const Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
  return q;
}

void Transform::SetRotation(Quaternion q) {
  const Transform* par = parent();
  // World is parent times local, so local is the parent's inverse times world.
  SetLocalRotation(par ? par->rotation().Inverse() * q : q);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  // Multiplied per axis without regard to rotation: 2 under 3 gives 6.
  for (const Transform* p = parent(); p; p = p->parent()) s = Vector3::Scale(s, p->localScale_);
  return s;
}

}  // namespace engine
