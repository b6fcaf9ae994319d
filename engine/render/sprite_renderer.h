// SpriteRenderer draws a sprite at its object's transform; SpriteMask limits
// where masked renderers show (inside or outside the mask's sprite).
#pragma once

#include <memory>

#include "engine/render/renderer_component.h"
#include "engine/render/sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Tiled };

template <>
struct EnumInfo<SpriteDrawMode> {
  static constexpr EnumEntry entries[] = {{"Simple", 0}, {"Tiled", 1}};
};

class SpriteRenderer : public RendererComponent {
 public:
  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite);

  // Multiplies the sprite's colours; alpha fades it.
  Color color() const { return color_; }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }

  // Mirrors about the pivot.
  bool flipX() const { return flipX_; }
  void SetFlipX(bool f) { flipX_ = f; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool f) { flipY_ = f; }

  // Tiled: the sprite repeats over size() (world units before the transform's
  // scale), the tile grid aligned on the pivot. Simple: size() is the sprite's.
  SpriteDrawMode drawMode() const { return drawMode_; }
  void SetDrawMode(SpriteDrawMode m) { drawMode_ = m; }
  Vector2 size() const;
  void SetSize(Vector2 s) { size_ = s; }

  // The drawn area in local units (relative to the object's origin) and its
  // world-space bounding box.
  Rect localBounds() const;
  Rect worldBounds() const;

  void Draw(Renderer& renderer, const Affine2& worldToOutput) override;
  void Prepare(Renderer& renderer, const Affine2& worldToOutput) override;

  static void Describe(Fields<SpriteRenderer>& f);

 private:
  Affine2 SpriteToOutput(const Affine2& worldToOutput) const;

  std::shared_ptr<const Sprite> sprite_;
  Color color_ = Color::white();
  bool flipX_ = false;
  bool flipY_ = false;
  SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
  Vector2 size_{0, 0};
};

// The mask's area is its sprite's shapes (an image sprite masks its whole
// rectangle). Renderers with maskInteraction VisibleInsideMask show only
// inside some enabled mask; VisibleOutsideMask only outside all of them.
class SpriteMask : public Component {
 public:
  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }

  static void Describe(Fields<SpriteMask>& f);

 private:
  std::shared_ptr<const Sprite> sprite_;
};

}  // namespace engine
