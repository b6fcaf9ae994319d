// Text drawn in the world, sorted with the sprites.
//
// The em height in world units is characterSize x fontSize / 100 (with the
// default camera, fontSize is then the height in screen pixels at the
// reference resolution). `anchor` is the point of the text block that sits on
// the transform's origin; `alignment` lines the rows up inside the block.
#pragma once

#include <memory>
#include <string>

#include "engine/render/font.h"
#include "engine/render/renderer_component.h"
#include "engine/render/text.h"
#include "engine/render/text_alignment.h"

namespace engine {

enum class TextMeshAlignment { Left, Center, Right };

template <>
struct EnumInfo<TextMeshAlignment> {
  static constexpr EnumEntry entries[] = {{"Left", 0}, {"Center", 1}, {"Right", 2}};
};

class TextMesh : public RendererComponent {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Null: the default font.
  const std::shared_ptr<const Font>& font() const { return font_; }
  void SetFont(std::shared_ptr<const Font> font) { font_ = std::move(font); }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size; }
  float characterSize() const { return characterSize_; }
  void SetCharacterSize(float s) { characterSize_ = s; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { lineSpacing_ = s; }
  TextAlignment anchor() const { return anchor_; }
  void SetAnchor(TextAlignment a) { anchor_ = a; }
  TextMeshAlignment alignment() const { return alignment_; }
  void SetAlignment(TextMeshAlignment a) { alignment_ = a; }
  bool richText() const { return richText_; }
  void SetRichText(bool on) { richText_ = on; }

  Color color() const { return color_; }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }

  // The em height in world units.
  float emHeight() const { return characterSize_ * static_cast<float>(fontSize_) / 100.0f; }

  void Draw(Renderer& renderer, const Affine2& worldToOutput) override;
  void Prepare(Renderer& renderer, const Affine2& worldToOutput) override;

  static void Describe(Fields<TextMesh>& f);

 private:
  std::string text_;
  std::shared_ptr<const Font> font_;
  int fontSize_ = 50;
  float characterSize_ = 1;
  float lineSpacing_ = 1;
  TextAlignment anchor_ = TextAlignment::MiddleCenter;
  TextMeshAlignment alignment_ = TextMeshAlignment::Center;
  bool richText_ = true;
  Color color_ = Color::white();
  // Lays the text out for drawing through `worldToOutput`; false when there
  // is nothing to draw. `toOutput` maps layout units to output pixels.
  bool LayOut(Renderer& renderer, const Affine2& worldToOutput, Affine2& toOutput);

  TextLayout layout_;
};

}  // namespace engine
