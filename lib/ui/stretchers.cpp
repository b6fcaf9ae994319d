/*
 * Resizes UI elements to a share of the canvas width and shifts them so that x stays in
 * proportion. Both components call Begin in onCreate, which records the rectangle, the x ratio and
 * whether stretching is allowed, and onStart goes on only if that is still valid. KeepPlace has to
 * follow the resize because it multiplies the ratio by the width it finds. ImageStretcher resizes
 * from a delayed routine, WidthStretcher directly in onStart.
 */
#include "lib/ui/stretchers.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "lib/test/logger.h"

namespace Orvo::UI {

namespace {
constexpr float kStretchDelay = 0.01f;
}

// ---- shared ----

bool ScreenWidthStretch::Begin(const engine::Component& element, const engine::CanvasScaler* scaler) {
  rectTrans = element.GetComponent<engine::RectTransform>();
  valid = scaler && scaler->uiScaleMode() == engine::CanvasScaler::ScaleMode::ScaleWithScreenSize &&
          scaler->matchWidthOrHeight() == 1.0f;
  // Only the scaler check logs; a missing rectangle makes Begin return false without a line.
  if (!valid) Test::Logger::Error(kMatchHeightError);
  valid = valid && rectTrans;
  if (!valid) return false;
  const float width = rectTrans->rect().width;
  // An x of 100 at width 400 gives 0.25. A zero width gives 0 instead of a division by zero.
  positionRatio = width != 0 ? rectTrans->transform().localPosition().x / width : 0;
  return true;
}

float ScreenWidthStretch::Scale(const engine::CanvasScaler& scaler) {
  const float s = scaler.transform().localScale().x;
  // CanvasWidth divides by this, so a zero or negative scale is replaced by 1.
  return s > 0 ? s : 1.0f;
}

float ScreenWidthStretch::ScreenWidth(const engine::Component& element) {
  const engine::Canvas* canvas = element.sceneObject()->GetComponentInParent<engine::Canvas>();
  // An element outside any canvas falls back to the global screen width.
  return canvas ? canvas->screenSize().x : static_cast<float>(engine::Screen::width());
}

float ScreenWidthStretch::CanvasWidth(const engine::Component& element, const engine::CanvasScaler& scaler) {
  return ScreenWidth(element) / Scale(scaler);
}

float ScreenWidthStretch::SpriteWidthMatch(const engine::Component& image, const engine::CanvasScaler& scaler,
                                           float* aspect) {
  const engine::Image* i = image.GetComponent<engine::Image>();
  const float referenceWidth = scaler.referenceResolution().x;
  // This return leaves `aspect` unwritten, so a caller must initialise it, as ImageStretcher does
  // with 0.
  if (!i || !i->sprite() || referenceWidth <= 0) return 0;
  const engine::Vector2 native = i->nativeSize();
  if (aspect) *aspect = native.x > 0 ? native.y / native.x : 0;
  return native.x / referenceWidth;
}

void ScreenWidthStretch::KeepPlace() {
  engine::RectTransform* rect = rectTrans.get();
  if (!rect) return;
  engine::Vector3 p = rect->transform().localPosition();
  p.x = positionRatio * rect->rect().width;
  rect->transform().SetLocalPosition(p);
}

// ---- ImageStretcher ----

void ImageStretcher::Describe(engine::Fields<ImageStretcher>& f) {
  f("scaler", &ImageStretcher::scaler);
  f("match", &ImageStretcher::match);
  f("isPixelPerfect", &ImageStretcher::isPixelPerfect);
}

void ImageStretcher::onCreate() {
  const engine::CanvasScaler* s = scaler.get();
  if (!stretch.Begin(*this, s)) return;
  // The sprite is used only if both parts are 0. A 540 x 270 sprite on a 1080 reference gives
  // match.x 0.5, aspect 0.5 and match.y 0.25.
  if (match == engine::Vector2{0, 0}) {
    float aspect = 0;
    match.x = ScreenWidthStretch::SpriteWidthMatch(*this, *s, &aspect);
    match.y = match.x * aspect;
  }
  // A reference width of 1080 at scale 1 covers 1080 pixels; on a 1200 pixel screen that turns
  // valid off and onStart starts no routine.
  if (isPixelPerfect)
    stretch.valid =
        s->referenceResolution().x * ScreenWidthStretch::Scale(*s) >= ScreenWidthStretch::ScreenWidth(*this);
}

void ImageStretcher::onStart() {
  if (stretch.valid) StartRoutine(Stretch());
}

engine::Routine ImageStretcher::Stretch() {
  co_await engine::WaitForSeconds(kStretchDelay);
  // Both refs are read after the wait, as either object may be gone by then.
  engine::RectTransform* rect = stretch.rectTrans.get();
  const engine::CanvasScaler* s = scaler.get();
  if (!rect || !s) co_return;
  const float canvasWidth = ScreenWidthStretch::CanvasWidth(*this, *s);
  rect->SetSizeWithCurrentAnchors(0, canvasWidth * match.x);
  rect->SetSizeWithCurrentAnchors(1, canvasWidth * match.y);
  stretch.KeepPlace();
}

// ---- WidthStretcher ----

void WidthStretcher::Describe(engine::Fields<WidthStretcher>& f) {
  f("scaler", &WidthStretcher::scaler);
  f("matchWidth", &WidthStretcher::matchWidth);
  f("isPixelPerfect", &WidthStretcher::isPixelPerfect);
}

void WidthStretcher::onCreate() {
  const engine::CanvasScaler* s = scaler.get();
  if (!stretch.Begin(*this, s)) return;
  if (matchWidth == 0) matchWidth = ScreenWidthStretch::SpriteWidthMatch(*this, *s);
}

void WidthStretcher::onStart() {
  engine::RectTransform* rect = stretch.rectTrans.get();
  const engine::CanvasScaler* s = scaler.get();
  if (!stretch.valid || !rect || !s) return;
  rect->SetSizeWithCurrentAnchors(0, ScreenWidthStretch::CanvasWidth(*this, *s) * matchWidth);
  stretch.KeepPlace();
}

}  // namespace Orvo::UI
