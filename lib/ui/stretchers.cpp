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

bool ScreenWidthStretch::MatchesHeight(const engine::CanvasScaler* scaler) {
  const bool matches = scaler && scaler->uiScaleMode() == engine::CanvasScaler::ScaleMode::ScaleWithScreenSize &&
                       scaler->matchWidthOrHeight() == 1.0f;
  if (!matches) Test::Logger::Error(kMatchHeightError);
  return matches;
}

float ScreenWidthStretch::Scale(const engine::CanvasScaler& scaler) {
  const float s = scaler.transform().localScale().x;
  return s > 0 ? s : 1.0f;
}

float ScreenWidthStretch::ScreenWidth(const engine::Component& component) {
  const engine::Canvas* canvas = component.sceneObject()->GetComponentInParent<engine::Canvas>();
  return canvas ? canvas->screenSize().x : static_cast<float>(engine::Screen::width());
}

float ScreenWidthStretch::SpriteWidthMatch(const engine::Component& image, const engine::CanvasScaler& scaler,
                                           float* aspect) {
  const engine::Image* i = image.GetComponent<engine::Image>();
  const float referenceWidth = scaler.referenceResolution().x;
  if (!i || !i->sprite() || referenceWidth <= 0) return 0;
  const engine::Vector2 native = i->nativeSize();
  if (aspect) *aspect = native.x > 0 ? native.y / native.x : 0;
  return native.x / referenceWidth;
}

float ScreenWidthStretch::PositionRatio(const engine::RectTransform& rect) {
  const float width = rect.rect().width;
  return width != 0 ? rect.transform().localPosition().x / width : 0;
}

void ScreenWidthStretch::PlaceAtRatio(engine::RectTransform& rect, float positionRatio) {
  engine::Vector3 p = rect.transform().localPosition();
  p.x = positionRatio * rect.rect().width;
  rect.transform().SetLocalPosition(p);
}

// ---- ImageStretcher ----

void ImageStretcher::Describe(engine::Fields<ImageStretcher>& f) {
  f("scaler", &ImageStretcher::scaler);
  f("match", &ImageStretcher::match);
  f("isPixelPerfect", &ImageStretcher::isPixelPerfect);
}

void ImageStretcher::onCreate() {
  rectTrans = GetComponent<engine::RectTransform>();
  const engine::CanvasScaler* s = scaler.get();
  valid = rectTrans && ScreenWidthStretch::MatchesHeight(s);
  if (!valid) return;
  positionRatio = ScreenWidthStretch::PositionRatio(*rectTrans);
  if (match == engine::Vector2{0, 0}) {
    float aspect = 0;
    match.x = ScreenWidthStretch::SpriteWidthMatch(*this, *s, &aspect);
    match.y = match.x * aspect;
  }
  if (isPixelPerfect)
    valid = s->referenceResolution().x * ScreenWidthStretch::Scale(*s) >= ScreenWidthStretch::ScreenWidth(*this);
}

void ImageStretcher::onStart() {
  if (valid) StartRoutine(Stretch());
}

engine::Routine ImageStretcher::Stretch() {
  co_await engine::WaitForSeconds(kStretchDelay);
  engine::RectTransform* rect = rectTrans.get();
  const engine::CanvasScaler* s = scaler.get();
  if (!rect || !s) co_return;
  const float canvasWidth = ScreenWidthStretch::ScreenWidth(*this) / ScreenWidthStretch::Scale(*s);
  rect->SetSizeWithCurrentAnchors(0, canvasWidth * match.x);
  rect->SetSizeWithCurrentAnchors(1, canvasWidth * match.y);
  ScreenWidthStretch::PlaceAtRatio(*rect, positionRatio);
}

// ---- WidthStretcher ----

void WidthStretcher::Describe(engine::Fields<WidthStretcher>& f) {
  f("scaler", &WidthStretcher::scaler);
  f("matchWidth", &WidthStretcher::matchWidth);
  f("isPixelPerfect", &WidthStretcher::isPixelPerfect);
}

void WidthStretcher::onCreate() {
  rectTrans = GetComponent<engine::RectTransform>();
  const engine::CanvasScaler* s = scaler.get();
  valid = rectTrans && ScreenWidthStretch::MatchesHeight(s);
  if (!valid) return;
  positionRatio = ScreenWidthStretch::PositionRatio(*rectTrans);
  if (matchWidth == 0) matchWidth = ScreenWidthStretch::SpriteWidthMatch(*this, *s);
}

void WidthStretcher::onStart() {
  engine::RectTransform* rect = rectTrans.get();
  const engine::CanvasScaler* s = scaler.get();
  if (!valid || !rect || !s) return;
  const float canvasWidth = ScreenWidthStretch::ScreenWidth(*this) / ScreenWidthStretch::Scale(*s);
  rect->SetSizeWithCurrentAnchors(0, canvasWidth * matchWidth);
  ScreenWidthStretch::PlaceAtRatio(*rect, positionRatio);
}

}  // namespace Orvo::UI
