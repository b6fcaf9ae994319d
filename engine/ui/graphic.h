// Base of the UI's visible elements (Image, Text): a colour, whether taps
// stop at it (raycastTarget, whatever its alpha), and its drawing inside its
// RectTransform's rectangle.
#pragma once

#include "engine/math/math.h"
#include "engine/render/geometry.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace engine {

class Renderer;
class RectTransform;
class Canvas;

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }

  // Raycast targets stop taps, however transparent they are.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  // Draw only where the innermost enclosing mask does not (its inverse).
  bool invertMask() const { return invertMask_; }
  void SetInvertMask(bool on) { invertMask_ = on; }

  // A tint on top of color(), set by a Button for its pressed and disabled
  // looks, so tweens of color() are left alone.
  Color stateTint() const { return stateTint_; }
  void SetStateTint(Color c) { stateTint_ = c; }

  RectTransform* rectTransform() const;
  Canvas* canvas() const;

  // `toOutput` maps the object's local units to output pixels; `rect` is the
  // RectTransform's rectangle in those units.
  virtual void DrawGraphic(Renderer& renderer, const Affine2& toOutput, const Rect& rect) = 0;
  // What DrawGraphic would do first, without drawing (a text laid out and
  // its glyphs rasterised, a sprite tessellated), for a graphic of a scene
  // that is not drawn yet. Done also while the graphic is transparent, as it
  // may be fading in.
  virtual void PrepareGraphic(Renderer& /*renderer*/, const Affine2& /*toOutput*/, const Rect& /*rect*/) {}

  static void Describe(Fields<Graphic>& f);

 protected:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
  bool invertMask_ = false;
  Color stateTint_ = Color::white();
};

}  // namespace engine
