/*
 * Draws a string in world space from a TextLayout kept between frames. Draw and Prepare both go
 * through LayOut, which builds the matrix to the output, fills the layout input and updates
 * layout_; Draw then hands the result to the renderer.
 */
#include "engine/render/text_mesh.h"

#include "engine/render/renderer.h"
#include "engine/scene/transform.h"

namespace engine {

void TextMesh::Describe(Fields<TextMesh>& f) {
  f.Base<RendererComponent>();
  f("text", &TextMesh::text_)("font", &TextMesh::font_)("fontSize", &TextMesh::fontSize_)(
      "characterSize", &TextMesh::characterSize_)("lineSpacing", &TextMesh::lineSpacing_)("anchor", &TextMesh::anchor_)(
      "alignment", &TextMesh::alignment_)("richText", &TextMesh::richText_)("color", &TextMesh::color_);
}

void TextMesh::Draw(Renderer& renderer, const Affine2& worldToOutput) {
  if (color_.a <= 0) return;
  Affine2 m;
  if (LayOut(renderer, worldToOutput, m)) renderer.DrawText(layout_, m, color_);
}

// A text still transparent may fade in: it is laid out all the same.
void TextMesh::Prepare(Renderer& renderer, const Affine2& worldToOutput) {
  Affine2 m;
  LayOut(renderer, worldToOutput, m);
}

bool TextMesh::LayOut(Renderer& renderer, const Affine2& worldToOutput, Affine2& m) {
  const float em = emHeight();
  // Returns before `m` is written, so a caller must check the result before using it.
  if (text_.empty() || em <= 0) return false;
  m = worldToOutput * Affine2::FromMatrix(transform().localToWorldMatrix());
  const Font* font = font_ ? font_.get() : DefaultFont().get();
  TextLayoutInput in;
  in.font = font;
  in.text = text_;
  in.richText = richText_;
  in.fontSize = em;
  // Needs `m` already computed, as the raster size depends on the output scale.
  in.pixelSize = renderer.TextPixelSize(em, m);
  in.lineSpacing = lineSpacing_;
  in.horizontal = HorizontalWrapMode::Overflow;
  // Rows line up by `alignment`; the block sits on the origin by `anchor`.
  in.alignment = static_cast<TextAlignment>(VerticalIndex(anchor_) * 3 + static_cast<int>(alignment_));
  // The anchor is split: its vertical index times 3 plus the row alignment went in above (1 and
  // Right give 5), its horizontal index goes here.
  in.zeroWidthAnchor = HorizontalIndex(anchor_);
  layout_.Update(renderer.glyphs(), in);
  return true;
}

}  // namespace engine
