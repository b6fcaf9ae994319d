/*
 * Implements how images and texts size, prepare and draw themselves inside a rectangle supplied by
 * the caller. Drawing multiplies the graphic's own colour by its state tint and skips fully
 * transparent results, while preparing ignores the colour. Both paths derive their geometry or
 * layout from the same helpers, DrawnRect for images and Input for texts, so prepared work matches
 * the later draw as long as rectangle, transform and settings stay the same. Text keeps one layout
 * for drawing and another for measuring.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

// ---- Graphic ----

void Graphic::Describe(Fields<Graphic>& f) { f("color", &Graphic::color_)("raycastTarget", &Graphic::raycastTarget_); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

// Finds the canvas through the object's parents on every call; a component without an object gets
// null.
Canvas* Graphic::canvas() const { return sceneObject() ? sceneObject()->GetComponentInParent<Canvas>() : nullptr; }

// ---- Image ----

void Image::Describe(Fields<Image>& f) {
  f.Base<Graphic>();
  f("sprite", &Image::sprite_)("preserveAspect", &Image::preserveAspect_);
}

// A sprite at 200 pixels per unit on a canvas with reference 100 gives 2. A missing sprite or
// canvas counts as 100, and a reference of zero or less gives 1 to avoid the division.
float Image::pixelsPerUnit() const {
  const Canvas* c = canvas();
  const float reference = c ? c->referencePixelsPerUnit() : 100.0f;
  const float spritePpu = sprite_ ? sprite_->pixelsPerUnit : 100.0f;
  return reference > 0 ? spritePpu / reference : 1.0f;
}

Vector2 Image::nativeSize() const {
  if (!sprite_) return {100, 100};
  const float ppu = pixelsPerUnit();
  return ppu > 0 ? sprite_->pixelSize() / ppu : Vector2{};
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite_) return;
  // Collapsing the anchors removes the parent's share of the size, so the size delta set next is
  // the full size.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(nativeSize());
}

void Image::DrawGraphic(Renderer& renderer, const Affine2& toOutput, const Rect& rect) {
  const Color c = color_ * stateTint_;
  // The size test also protects DrawnRect, which divides by the rectangle's height.
  if (c.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
  renderer.DrawSpriteInRect(sprite_, toOutput, c, DrawnRect(rect));
}

void Image::PrepareGraphic(Renderer& renderer, const Affine2& toOutput, const Rect& rect) {
  if (rect.width > 0 && rect.height > 0) renderer.PrepareSpriteInRect(sprite_, toOutput, DrawnRect(rect));
}

// Shrinks one side and centres the result. A square sprite in a 200x100 rectangle has aspect 1
// against 2, so the width becomes 100 and x moves right by 50. Callers must pass a rectangle with
// positive sides.
Rect Image::DrawnRect(const Rect& rect) const {
  Rect r = rect;
  if (preserveAspect_ && sprite_ && sprite_->size.x > 0 && sprite_->size.y > 0) {
    const float aspect = sprite_->size.x / sprite_->size.y;
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      const float h = r.width / aspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }
  return r;
}

// ---- Text ----

Text::Text() { color_ = {50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1}; }

void Text::Describe(Fields<Text>& f) {
  f.Base<Graphic>();
  f("text", &Text::text_)("font", &Text::font_)("fontSize", &Text::fontSize_)("alignment", &Text::alignment_)(
      "horizontalOverflow", &Text::horizontal_)("verticalOverflow", &Text::vertical_)(
      "lineSpacing", &Text::lineSpacing_)("supportRichText", &Text::richText_);
  f("bestFit", &Text::bestFit_);
  f("minFontSize", &Text::minFontSize_);
}

TextLayoutInput Text::Input(const Rect& rect, int pixelSize) const {
  TextLayoutInput in;
  in.font = font_ ? font_.get() : DefaultFont().get();
  in.text = text_;
  in.richText = richText_;
  in.fontSize = static_cast<float>(fontSize_);
  in.pixelSize = pixelSize;
  in.width = rect.width;
  in.height = rect.height;
  in.alignment = alignment_;
  in.horizontal = horizontal_;
  in.vertical = vertical_;
  in.lineSpacing = lineSpacing_;
  in.bestFit = bestFit_;
  // Without a positive minimum, best fit may go down to half the font size, by integer division:
  // 15 gives 7.
  in.minFontSize = static_cast<float>(minFontSize_ > 0 ? minFontSize_ : fontSize_ / 2);
  return in;
}

// Answers true when nothing can be measured: no renderer, no RectTransform, no text or no positive
// size. The font size, clamped to 4 to 256, stands in for the pixel size because no output
// transform is known here.
bool Text::FitsRect() {
  Renderer* r = CurrentRenderer();
  const RectTransform* rt = rectTransform();
  if (!r || !rt || fontSize_ <= 0 || text_.empty()) return true;
  const Rect rect = rt->rect();
  measure_.Update(r->glyphs(), Input(rect, std::clamp(fontSize_, 4, 256)));
  return measure_.fitsBox();
}

// Measures into `measure_`, leaving the layout used for drawing alone. Without a RectTransform it
// measures against an empty rectangle.
float Text::preferredWidth() {
  Renderer* r = CurrentRenderer();
  const RectTransform* rt = rectTransform();
  if (!r || fontSize_ <= 0) return 0;
  measure_.Update(r->glyphs(), Input(rt ? rt->rect() : Rect{}, std::clamp(fontSize_, 4, 256)));
  return measure_.preferredSize().x;
}

float Text::preferredHeight() {
  Renderer* r = CurrentRenderer();
  const RectTransform* rt = rectTransform();
  if (!r || fontSize_ <= 0) return 0;
  measure_.Update(r->glyphs(), Input(rt ? rt->rect() : Rect{}, std::clamp(fontSize_, 4, 256)));
  return measure_.preferredSize().y;
}

void Text::PrepareGraphic(Renderer& renderer, const Affine2& toOutput, const Rect& rect) {
  if (text_.empty() || fontSize_ <= 0) return;
  layout_.Update(renderer.glyphs(), Input(rect, renderer.TextPixelSize(static_cast<float>(fontSize_), toOutput)));
}

// Lays out again through PrepareGraphic before drawing, so it works without earlier preparation
// and picks up changed settings. The layout's origin goes to the rectangle's top-left corner.
void Text::DrawGraphic(Renderer& renderer, const Affine2& toOutput, const Rect& rect) {
  const Color c = color_ * stateTint_;
  if (text_.empty() || fontSize_ <= 0 || c.a <= 0) return;
  PrepareGraphic(renderer, toOutput, rect);
  renderer.DrawText(layout_, toOutput * Affine2::Translation({rect.x, rect.yMax()}), c);
}

// ---- Mask ----

void Mask::Describe(Fields<Mask>& f) { f("showMaskGraphic", &Mask::showMaskGraphic_); }

}  // namespace engine
