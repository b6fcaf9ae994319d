// A screen-space canvas: its object's RectTransform covers the whole screen,
// and everything below it is drawn on top of the world in hierarchy order
// (parents before children, siblings in order). World units under a canvas
// are screen pixels; one canvas unit is scaleFactor() pixels.
//
// A CanvasScaler on the canvas object sets scaleFactor from the screen size:
// with ScaleWithScreenSize, the reference resolution scaled to match the
// screen's width (matchWidthOrHeight 0), its height (1) or a mix in between
// (blended logarithmically, so 0.5 of a 2x wider screen scales by sqrt(2)).
// Canvases draw by sortingOrder, then scene order; keep them at the root.
#pragma once

#include <vector>

#include "engine/render/geometry.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace engine {

class RectTransform;
class Graphic;
class Mask;

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode() const { return mode_; }
  void SetUiScaleMode(ScaleMode m) { mode_ = m; }
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; }
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m) { match_ = m; }
  // The scale used as is with ConstantPixelSize.
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float s) { scaleFactor_ = s; }
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }

  // The canvas scale for a screen of this size.
  float ScaleFor(Vector2 screen) const;

  static void Describe(Fields<CanvasScaler>& f);

 private:
  ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution_{1080, 1920};
  float match_ = 0;
  float scaleFactor_ = 1;
  float referencePixelsPerUnit_ = 100;
};

template <>
struct EnumInfo<CanvasScaler::ScaleMode> {
  static constexpr EnumEntry entries[] = {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}};
};

class Canvas : public Component, public ScreenOverlay {
 public:
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  float referencePixelsPerUnit() const;
  // The screen, in pixels.
  Vector2 screenSize() const;
  // Puts the root RectTransform over the screen at the current scale.
  void DriveRoot();

  struct Hit {
    Graphic* graphic;
    int order;  // draw order inside the canvas
  };
  // Raycast targets under a screen point, in draw order (topmost last).
  void Raycast(Vector2 screen, std::vector<Hit>& out);

  int overlayOrder() const override { return sortingOrder_; }
  void DrawOverlay(Renderer& renderer) override;
  // Puts the root over the screen (as injection does) and appends a piece
  // of work per graphic a draw would show.
  void PrepareOverlay(Renderer& renderer, std::vector<PreparedWork>& out) override;

  void OnInject(Injector&) override;
  void onCreate() override;
  void onEnable() override;

  static void Describe(Fields<Canvas>& f);

 private:
  // Where the walk of a draw (or its preparation) finds an object.
  struct Placed {
    RectTransform* rt = nullptr;
    const Mask* mask = nullptr;
    Affine2 toOutput;
    Rect rect;
    // The component as a graphic this object draws, else null.
    Graphic* Drawn(Component* c) const;
  };
  // False when the walk passes the object by (inactive, or under its own canvas).
  bool Place(Renderer& renderer, SceneObject* o, Placed& out);
  void DrawObject(Renderer& renderer, SceneObject* o);
  void PrepareObject(Renderer& renderer, SceneObject* o, std::vector<PreparedWork>& out);
  void RaycastObject(SceneObject* o, Vector2 p, std::vector<Hit>& out, int& order);
  bool InsideMasks(Vector2 p, bool inverted) const;
  ClipRegion ClipFor(bool inverted);

  int sortingOrder_ = 0;
  std::vector<ConvexPolygon> maskStack_;         // output pixels, while drawing
  std::vector<const RectTransform*> maskRects_;  // while raycasting
  std::vector<ConvexPolygon> clipScratch_;
};

}  // namespace engine
