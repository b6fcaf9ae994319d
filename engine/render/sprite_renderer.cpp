/*
 * Places a sprite through its object's transform and hands it to the Renderer, once or as tiles.
 * Draw and Prepare share SpriteToOutput, so both work with the same matrix, while localBounds and
 * worldBounds work out the covered area separately and must agree with it on flips and size.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/scene/transform.h"

namespace engine {

void SpriteRenderer::Describe(Fields<SpriteRenderer>& f) {
  f.Base<RendererComponent>();
  f("sprite", &SpriteRenderer::sprite_)("color", &SpriteRenderer::color_)("flipX", &SpriteRenderer::flipX_)(
      "flipY", &SpriteRenderer::flipY_)("drawMode", &SpriteRenderer::drawMode_)("size", &SpriteRenderer::size_);
}

void SpriteRenderer::SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }

// In Simple mode size_ is kept but ignored, so switching back to Tiled brings it back.
Vector2 SpriteRenderer::size() const {
  if (drawMode_ == SpriteDrawMode::Tiled) return size_;
  return sprite_ ? sprite_->size : Vector2{};
}

Rect SpriteRenderer::localBounds() const {
  if (!sprite_) return {};
  const Vector2 s = size();
  Rect r{-sprite_->pivot.x * s.x, -sprite_->pivot.y * s.y, s.x, s.y};
  // Mirroring about the pivot swaps the two ends. With pivot.x 0.25 and width 4 the range -1 to 3
  // becomes -3 to 1.
  if (flipX_) r.x = -r.xMax();
  if (flipY_) r.y = -r.yMax();
  return r;
}

Rect SpriteRenderer::worldBounds() const {
  const Rect l = localBounds();
  const Affine2 m = Affine2::FromMatrix(transform().localToWorldMatrix());
  // All four corners are needed because rotation can make any of them the extreme one: a 1 x 1
  // square turned by 45 degrees has bounds about 1.41 wide. Without a sprite this collapses to a
  // point at the object's position.
  const Vector2 c[4] = {m.Apply({l.x, l.y}), m.Apply({l.xMax(), l.y}), m.Apply({l.xMax(), l.yMax()}),
                        m.Apply({l.x, l.yMax()})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector2& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Affine2 SpriteRenderer::SpriteToOutput(const Affine2& worldToOutput) const {
  Affine2 m = worldToOutput * Affine2::FromMatrix(transform().localToWorldMatrix());
  // The flip is multiplied on the right so that it acts first, in sprite space, where the pivot is
  // the origin. On the left it would mirror the output instead.
  if (flipX_ || flipY_) m = m * Affine2::Scaling({flipX_ ? -1.0f : 1.0f, flipY_ ? -1.0f : 1.0f});
  return m;
}

void SpriteRenderer::Draw(Renderer& renderer, const Affine2& worldToOutput) {
  if (!sprite_ || color_.a <= 0) return;
  const Affine2 m = SpriteToOutput(worldToOutput);
  if (drawMode_ == SpriteDrawMode::Tiled) {
    renderer.DrawSpriteTiled(sprite_, m, color_, size_);
  } else {
    renderer.DrawSprite(sprite_, m, color_);
  }
}

// Tiles share the sprite's mesh and the scale of its texts.
void SpriteRenderer::Prepare(Renderer& renderer, const Affine2& worldToOutput) {
  // Unlike Draw, this does not skip a fully transparent colour, so a sprite about to fade in is
  // prepared too.
  if (sprite_) renderer.PrepareSprite(sprite_, SpriteToOutput(worldToOutput));
}

void SpriteMask::Describe(Fields<SpriteMask>& f) { f("sprite", &SpriteMask::sprite_); }

}  // namespace engine
