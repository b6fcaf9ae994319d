// The parts of Util that reach the renderer, the UI and physics.
#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "lib/test/logger.h"
#include "lib/util/util.h"

namespace Orvo::Util {

namespace {

// The engine system that caches the world width per engine.
class WorldWidthCache final : public engine::System {
 public:
  // Zero means not measured yet. A call made while there is no camera leaves it at zero, so the
  // next call to WorldWidth measures again.
  float width = 0;
};

// World point of a screen point through the main camera; the origin when
// there is no camera.
engine::Vector3 ScreenToWorld(float x, float y) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return {};
  return cam->ScreenToWorldPoint({x, y, 10});
}

}  // namespace

void Util::ResetAnchoredPosition(engine::RectTransform& t) { t.SetAnchoredPosition({0, 0}); }

void Util::SetAnchoredPositionX(engine::RectTransform& t, float x) {
  engine::Vector2 p = t.anchoredPosition();
  p.x = x;
  t.SetAnchoredPosition(p);
}

void Util::SetAnchoredPositionY(engine::RectTransform& t, float y) {
  engine::Vector2 p = t.anchoredPosition();
  p.y = y;
  t.SetAnchoredPosition(p);
}

void Util::ResetAnchoredXWithTarget(engine::RectTransform& trans, const engine::RectTransform& target, float pivot) {
  // Uses the gap between the two pivots as a share of the target's width. With a width of 200, a
  // target pivot of 0.5 and a wanted pivot of 0, x becomes 100.
  SetAnchoredPositionX(trans, target.rect().width * (target.pivot().x - pivot));
}

void Util::SetAlpha(engine::SpriteRenderer& renderer, float alpha) {
  renderer.SetColor(GetAlphaBlended(renderer.color(), alpha));
}

void Util::SetAlpha(engine::Image& image, float alpha) { image.SetColor(GetAlphaBlended(image.color(), alpha)); }

void Util::SetAlpha(engine::Text& text, float alpha) { text.SetColor(GetAlphaBlended(text.color(), alpha)); }

void Util::SetNativeSize(engine::Image& image, engine::RectTransform& imageTrans, float max) {
  if (!image.sprite()) return;
  const engine::Vector2 native = image.nativeSize();
  const float longer = std::max(native.x, native.y);
  image.SetNativeSize();
  // Shrinks only when the longer side reaches max, and keeps the proportions: a 400x200 sprite
  // with max 100 ends up 100x50. The check against zero keeps an empty sprite from dividing by
  // zero when max is zero or less.
  if (longer >= max && longer > 0) imageTrans.SetSizeDelta(native * (max / longer));
}

void Util::UpdatePivot(const engine::Image& image, engine::RectTransform& imageTrans) {
  const auto& sprite = image.sprite();
  if (!sprite) return;
  const engine::Vector2 pixels = sprite->pixelSize();
  // The size is a divisor below, so a sprite without pixels leaves the pivot as it was.
  if (pixels.x <= 0 || pixels.y <= 0) return;
  const engine::Vector2 pivotPixels = sprite->pivotPixels();
  // Turns the pivot from pixels into a fraction of the sprite: (16, 32) on a 64x32 sprite gives
  // (0.25, 1).
  imageTrans.SetPivot({pivotPixels.x / pixels.x, pivotPixels.y / pixels.y});
}

void Util::Match(const engine::SpriteRenderer& sprite, engine::BoxCollider2D& collider) {
  const engine::Vector3 local = sprite.transform().localPosition();
  collider.SetOffset({local.x, local.y});
  const engine::Rect bounds = sprite.worldBounds();
  collider.SetSize({bounds.width, bounds.height});
}

void Util::DrawDebugRect(const engine::Rect& rect, const engine::Color& color) {
  // No debug overlay in this build: the rectangle goes to the log.
  Orvo::Test::Logger::Debug(fmt::format("rect ({}, {}) {}x{} RGBA {} {} {} {}", rect.x, rect.y, rect.width, rect.height,
                                        color.r, color.g, color.b, color.a),
                            "[ Util ]");
}

float Util::WorldWidth() {
  engine::Engine& e = engine::Engine::Current();
  auto* cache = e.Get<WorldWidthCache>();
  if (!cache) cache = e.Add(std::make_unique<WorldWidthCache>());
  // Doubling the right edge gives the full width only for a camera centred on x = 0: an edge at 5
  // means a width of 10. Once stored, the value stays, so a later change of zoom or screen size
  // does not show up in it.
  if (cache->width == 0) cache->width = 2 * ScreenToWorld(static_cast<float>(engine::Screen::width()), 0).x;
  return cache->width;
}

// Relies on the main camera being centred on the world origin, so one corner describes the whole
// screen. With the bottom-left corner at (-5, -9) and a padding of 1, the halves are 4 and 8 and
// the result is (-4, -8, 8, 16).
engine::Rect Util::GetWorldBoundary(float padding) {
  // The right edge as minus the world x of the screen's bottom-left corner.
  const engine::Vector3 corner = ScreenToWorld(0, 0);
  const float halfWidth = -corner.x - padding;
  const float halfHeight = -corner.y - padding;
  return {-halfWidth, -halfHeight, 2 * halfWidth, 2 * halfHeight};
}

engine::Rect Util::GetWorldBoundary(float paddingTop, float paddingBottom, float paddingRight, float paddingLeft) {
  const engine::Vector3 corner = ScreenToWorld(0, 0);
  const float width = -2 * corner.x - paddingLeft - paddingRight;
  const float height = -2 * corner.y - paddingTop - paddingBottom;
  // Uneven padding moves the centre away from the larger side. With the corner at (-5, -9), left
  // 3, right 1, top 2 and bottom 0, the centre is (1, -1) and the size 6x16, so the rectangle runs
  // from -2 to 4 across and from -9 to 7 up.
  const engine::Vector2 centre{(paddingLeft - paddingRight) / 2, (paddingBottom - paddingTop) / 2};
  return {centre.x - width / 2, centre.y - height / 2, width, height};
}

void Util::Stop(engine::Rigidbody2D& body) {
  // Both velocities are cleared before the switch, so the kinematic body starts with no motion
  // left over.
  body.SetVelocity({0, 0});
  body.SetAngularVelocity(0);
  body.SetBodyType(engine::Rigidbody2D::BodyType::Kinematic);
}

// Undoes Stop. The body turns dynamic first, so the velocities are given to a body that already
// moves freely.
void Util::Pop(engine::Rigidbody2D& body, engine::Vector2 velocity, float angularVelocity) {
  body.SetBodyType(engine::Rigidbody2D::BodyType::Dynamic);
  body.SetVelocity(velocity);
  body.SetAngularVelocity(angularVelocity);
}

}  // namespace Orvo::Util
