// The layout of a UI object: a rectangle placed relative to its parent's.
//
// The object's Transform stays the one truth for where it is drawn; a
// RectTransform keeps its x and y in step with the anchors. The anchors are
// fractions of the parent's rectangle; the pivot is the point of this
// rectangle (as a fraction of its size) that anchoredPosition places,
// measured from the anchors' reference point (lerp(anchorMin, anchorMax,
// pivot) of the parent's rectangle). The size is the anchors' span plus
// sizeDelta. Writing the Transform's position moves anchoredPosition with it;
// a change of the parent's size keeps anchoredPosition and moves the object.
// Local scale and rotation are the Transform's.
#pragma once

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace engine {

class RectTransform : public Component {
 public:
  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 a);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 a);
  // Keeps anchoredPosition: the rectangle moves around the pivot.
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 p);
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 s);
  // axis 0: width, 1: height; sizeDelta becomes what gives that size.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The rectangle in local units, relative to the pivot.
  Rect rect() const;
  Vector2 size() const;
  // World corners: bottom-left, top-left, top-right, bottom-right. Under a
  // screen-space canvas, world units are screen pixels.
  void GetWorldCorners(Vector3 corners[4]) const;
  // Whether a world (screen) point lies inside the rectangle.
  bool ContainsWorldPoint(Vector2 p) const;

  // The parent object's RectTransform, or null.
  RectTransform* parentRect() const;

  // Brings the Transform in step (the canvas does this before drawing).
  void Sync() const;

  void OnInject(Injector&) override;
  void onCreate() override;

  static void Describe(Fields<RectTransform>& f);

 private:
  Vector2 Reference() const;
  void Write(Vector2 reference) const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  mutable Vector2 anchoredPosition_{};
  mutable Vector2 written_{};    // the local x, y last written
  mutable Vector2 reference_{};  // the reference point they were written for
  mutable bool applied_ = false;
};

}  // namespace engine
