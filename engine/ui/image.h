// A sprite stretched over its RectTransform (or a plain rectangle without a
// sprite).
#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
  // Fit the sprite's aspect ratio inside the rectangle instead of stretching.
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }

  // Sprite pixels per canvas unit: the sprite's pixelsPerUnit over the
  // canvas's reference pixels per unit (100).
  float pixelsPerUnit() const;
  // The sprite's size in canvas units: its pixel size / pixelsPerUnit().
  Vector2 nativeSize() const;
  // Sizes the RectTransform to nativeSize() (anchors collapse to anchorMin).
  void SetNativeSize();

  void DrawGraphic(Renderer& renderer, const Affine2& toOutput, const Rect& rect) override;
  void PrepareGraphic(Renderer& renderer, const Affine2& toOutput, const Rect& rect) override;

  static void Describe(Fields<Image>& f);

 private:
  // Where the sprite is drawn inside `rect` (narrower or lower to keep its aspect).
  Rect DrawnRect(const Rect& rect) const;
  std::shared_ptr<const Sprite> sprite_;
  bool preserveAspect_ = false;
};

}  // namespace engine
