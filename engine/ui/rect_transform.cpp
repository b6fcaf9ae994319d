/*
 * Places a rectangle relative to its parent's rectangle and keeps that placement in step with the
 * object's Transform, which other code may also move. Sizes and anchor points are computed on
 * demand up the parent chain, while the local position is stored in the Transform. Sync reconciles
 * the two sides by comparing the Transform with the last position written. Setters call Sync
 * first, then change their value and write the new position, so an outside move is absorbed and
 * not overwritten.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/render/geometry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

void RectTransform::Describe(Fields<RectTransform>& f) {
  f("anchorMin", &RectTransform::anchorMin_)("anchorMax", &RectTransform::anchorMax_)("pivot", &RectTransform::pivot_)(
      "anchoredPosition", &RectTransform::anchoredPosition_)("sizeDelta", &RectTransform::sizeDelta_);
}

RectTransform* RectTransform::parentRect() const {
  SceneObject* p = sceneObject() ? sceneObject()->parent() : nullptr;
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

// Anchors stretched from 0 to 1 in a parent 100 wide, with a size delta of -20, give 80. A parent
// without a RectTransform counts as size zero, leaving just the size delta.
Vector2 RectTransform::size() const {
  const RectTransform* parent = parentRect();
  const Vector2 ps = parent ? parent->size() : Vector2{};
  return {(anchorMax_.x - anchorMin_.x) * ps.x + sizeDelta_.x, (anchorMax_.y - anchorMin_.y) * ps.y + sizeDelta_.y};
}

// The origin is the pivot: size 100x40 with pivot {0.5, 0.5} gives x -50 and y -20.
Rect RectTransform::rect() const {
  const Vector2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// The point in the parent's local units from which anchoredPosition is measured, found by blending
// the two anchors by the pivot.
Vector2 RectTransform::Reference() const {
  const RectTransform* parent = parentRect();
  if (!parent) return {};
  const Rect pr = parent->rect();
  const Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                  anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

// Records what it writes so that Sync can tell its own position from an outside move. The local z
// is kept.
void RectTransform::Write(Vector2 reference) const {
  Transform& t = transform();
  const Vector3 local = t.localPosition();
  written_ = anchoredPosition_ + reference;
  reference_ = reference;
  applied_ = true;
  if (local.x != written_.x || local.y != written_.y) t.SetLocalPosition({written_.x, written_.y, local.z});
}

void RectTransform::Sync() const {
  if (!sceneObject()) return;
  const Vector2 reference = Reference();
  if (!applied_) {
    Write(reference);  // the authored anchoredPosition places the object
    return;
  }
  const Vector3 local = transform().localPosition();
  if (local.x != written_.x || local.y != written_.y) {
    // Someone moved the Transform: the anchored position follows it.
    anchoredPosition_ = Vector2{local.x, local.y} - reference_;
    written_ = {local.x, local.y};
  }
  // When the parent's rectangle changes, the anchored position stays and the Transform moves.
  if (reference != reference_) Write(reference);
}

void RectTransform::OnInject(Injector&) { Sync(); }
void RectTransform::onCreate() { Sync(); }

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  Sync();
  anchoredPosition_ = p;
  Write(Reference());
}

void RectTransform::SetAnchorMin(Vector2 a) {
  Sync();
  anchorMin_ = a;
  Write(Reference());
}

void RectTransform::SetAnchorMax(Vector2 a) {
  Sync();
  anchorMax_ = a;
  Write(Reference());
}

void RectTransform::SetPivot(Vector2 p) {
  Sync();
  pivot_ = p;
  Write(Reference());
}

void RectTransform::SetSizeDelta(Vector2 s) {
  Sync();
  sizeDelta_ = s;
  Write(Reference());
}

// Solves size() for the size delta on one axis: 80 in a parent 100 wide with anchors 0 to 1 needs
// -20. Axis 0 is horizontal; other values mean vertical.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const RectTransform* parent = parentRect();
  const Vector2 ps = parent ? parent->size() : Vector2{};
  Vector2 d = sizeDelta_;
  if (axis == 0) {
    d.x = size - (anchorMax_.x - anchorMin_.x) * ps.x;
  } else {
    d.y = size - (anchorMax_.y - anchorMin_.y) * ps.y;
  }
  SetSizeDelta(d);
}

// Corners run bottom-left, top-left, top-right, bottom-right in local space.
void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  Sync();
  const Rect r = rect();
  const Transform& t = transform();
  corners[0] = t.TransformPoint({r.x, r.y, 0});
  corners[1] = t.TransformPoint({r.x, r.yMax(), 0});
  corners[2] = t.TransformPoint({r.xMax(), r.yMax(), 0});
  corners[3] = t.TransformPoint({r.xMax(), r.y, 0});
}

bool RectTransform::ContainsWorldPoint(Vector2 p) const {
  Sync();
  // On the XY plane; a rectangle scaled to nothing contains nothing.
  const Affine2 m = Affine2::FromMatrix(transform().localToWorldMatrix());
  if (std::fabs(m.determinant()) < 1e-12f) return false;
  const Vector2 local = m.Inverse().Apply(p);
  const Rect r = rect();
  // Points on the edges count as inside, so two touching rectangles both contain their shared
  // edge.
  return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

}  // namespace engine
