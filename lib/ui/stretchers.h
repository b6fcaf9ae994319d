// Stretching UI images to the screen's width, for a canvas whose scaler
// matches the screen height exactly (matchWidthOrHeight 1, scaling with the
// screen size): on a wider or narrower phone the canvas keeps its height, and
// these keep an image at the same fraction of the width.
//
// With any other scaler both log "Image Stretcher is only works for canvas
// scaler match height" and leave the element at its authored size.
//
// Let scale be the canvas's scale (its object's x scale) and W the screen
// width in pixels; W / scale is the canvas width.
//
// ImageStretcher: size = (W / scale x match.x, W / scale x match.y), at the
// first routine step after 0.01 s of game time. A `match` of (0, 0) is taken
// from the sprite: match.x = sprite width / reference width, match.y keeps
// the sprite's aspect. With isPixelPerfect it only stretches when the
// reference width at this scale covers the screen (it never blows an image up
// past its pixels).
// WidthStretcher: width = W / scale x matchWidth at onStart, height kept; a
// matchWidth of 0 is the sprite width over the reference width.
// Both keep the element's x at the same fraction of its width
// (positionRatio, taken at creation).
#pragma once

#include "engine/math/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class CanvasScaler;
class RectTransform;
}  // namespace engine

namespace Orvo::UI {

// What both stretchers share: the check of the scaler, the element's
// rectangle and its kept x position, and the screen width in canvas units.
class ScreenWidthStretch {
 public:
  static inline const char* kMatchHeightError = "Image Stretcher is only works for canvas scaler match height";

  // At creation: takes the element's rectangle and its x ratio; false (and
  // the error line) unless the scaler matches the height exactly.
  bool Begin(const engine::Component& element, const engine::CanvasScaler* scaler);
  // W / scale, the screen width in canvas units.
  static float CanvasWidth(const engine::Component& element, const engine::CanvasScaler& scaler);
  // The scaler object's x scale (1 without one).
  static float Scale(const engine::CanvasScaler& scaler);
  // The screen width in pixels.
  static float ScreenWidth(const engine::Component& element);
  // The sprite's native width over the reference width (0 without a sprite).
  static float SpriteWidthMatch(const engine::Component& image, const engine::CanvasScaler& scaler,
                                float* aspect = nullptr);
  // Puts the element's x back at its ratio of the (new) width.
  void KeepPlace();

  engine::Ref<engine::RectTransform> rectTrans;
  float positionRatio = 0;
  bool valid = false;
};

class ImageStretcher : public engine::Component {
 public:
  // Authored.
  engine::Ref<engine::CanvasScaler> scaler;
  engine::Vector2 match{0, 0};
  bool isPixelPerfect = true;

  void onCreate() override;
  void onStart() override;
  bool IsValid() const { return stretch.valid; }

  static void Describe(engine::Fields<ImageStretcher>& f);

 private:
  engine::Routine Stretch();

  ScreenWidthStretch stretch;
};

class WidthStretcher : public engine::Component {
 public:
  // Authored.
  engine::Ref<engine::CanvasScaler> scaler;
  float matchWidth = 0;
  bool isPixelPerfect = true;  // kept for the scene files; not consulted

  void onCreate() override;
  void onStart() override;

  static void Describe(engine::Fields<WidthStretcher>& f);

 private:
  ScreenWidthStretch stretch;
};

}  // namespace Orvo::UI
