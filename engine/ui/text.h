// UI text: UTF-8 with rich-text colour spans (<color=#RRGGBBAA>...</color>),
// laid out inside its RectTransform. Untagged characters take color(); a
// span keeps its own colour and fades with color()'s alpha.
#pragma once

#include <memory>
#include <string>

#include "engine/render/font.h"
#include "engine/render/text.h"
#include "engine/render/text_alignment.h"
#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  Text();

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Null: the default font (DejaVu Sans with CJK fallback).
  const std::shared_ptr<const Font>& font() const { return font_; }
  void SetFont(std::shared_ptr<const Font> font) { font_ = std::move(font); }
  // Em height in canvas units.
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size; }
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment a) { alignment_ = a; }
  HorizontalWrapMode horizontalOverflow() const { return horizontal_; }
  void SetHorizontalOverflow(HorizontalWrapMode m) { horizontal_ = m; }
  VerticalWrapMode verticalOverflow() const { return vertical_; }
  void SetVerticalOverflow(VerticalWrapMode m) { vertical_ = m; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { lineSpacing_ = s; }
  bool supportRichText() const { return richText_; }
  void SetSupportRichText(bool on) { richText_ = on; }
  // Best fit: a text wider or taller than its rect (as wrapped) is drawn at
  // the largest size that fits, never below minFontSize (0: half fontSize).
  bool bestFit() const { return bestFit_; }
  void SetBestFit(bool on) { bestFit_ = on; }
  int minFontSize() const { return minFontSize_; }
  void SetMinFontSize(int size) { minFontSize_ = size; }
  // The size last drawn at (fontSize, or smaller after a best fit) and
  // whether the text fitted its rect there; for tools and tests.
  float drawnFontSize() const { return layout_.fittedFontSize(); }
  bool FitsRect();

  // The size the text wants (unwrapped width; height wrapped in the current
  // width), in canvas units; 0 without a renderer to measure with.
  float preferredWidth();
  float preferredHeight();

  void DrawGraphic(Renderer& renderer, const Affine2& toOutput, const Rect& rect) override;
  void PrepareGraphic(Renderer& renderer, const Affine2& toOutput, const Rect& rect) override;

  static void Describe(Fields<Text>& f);

 private:
  TextLayoutInput Input(const Rect& rect, int pixelSize) const;

  std::string text_;
  std::shared_ptr<const Font> font_;
  int fontSize_ = 40;
  TextAlignment alignment_ = TextAlignment::UpperLeft;
  HorizontalWrapMode horizontal_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode vertical_ = VerticalWrapMode::Overflow;
  float lineSpacing_ = 1;
  bool richText_ = true;
  bool bestFit_ = false;
  int minFontSize_ = 0;
  TextLayout layout_;
  TextLayout measure_;
};

}  // namespace engine
