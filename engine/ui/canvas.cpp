/*
 * Fits a canvas root to the screen and walks the objects below it depth first to draw, prepare or
 * hit-test them. Each of these passes runs DriveRoot first, so it works with the current screen
 * size. Drawing and preparing share Place to decide which objects to visit, while raycasting makes
 * the same checks itself. Masks are pushed before an object's children and popped after them, as
 * polygons for drawing and as RectTransforms for raycasting.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void CanvasScaler::Describe(Fields<CanvasScaler>& f) {
  f("uiScaleMode", &CanvasScaler::mode_)("referenceResolution", &CanvasScaler::referenceResolution_)(
      "matchWidthOrHeight", &CanvasScaler::match_)("scaleFactor", &CanvasScaler::scaleFactor_)(
      "referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit_);
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
  if (mode_ == ScaleMode::ConstantPixelSize) return scaleFactor_ > 0 ? scaleFactor_ : 1.0f;
  // Falling back to 1 keeps the logarithms finite and spares DriveRoot a division by zero.
  if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  const float logW = std::log2(screen.x / referenceResolution_.x);
  const float logH = std::log2(screen.y / referenceResolution_.y);
  // Blending logarithms makes opposite ratios cancel: a screen twice as wide and half as high as
  // the reference, at match 0.5, gives logs 1 and -1 and a scale of 1, where a plain average would
  // give 1.25.
  return std::exp2(Mathf::LerpUnclamped(logW, logH, Mathf::Clamp01(match_)));
}

void Canvas::Describe(Fields<Canvas>& f) { f("sortingOrder", &Canvas::sortingOrder_); }

Vector2 Canvas::screenSize() const {
  Scene* s = scene();
  // CurrentRenderer is asked only when there is no owning engine; if neither route yields a
  // renderer, Screen supplies the size.
  const Renderer* r = s && s->engine() ? s->engine()->Get<Renderer>() : CurrentRenderer();
  if (r) return {static_cast<float>(r->screenWidth()), static_cast<float>(r->screenHeight())};
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  return scaler && scaler->enabled() ? scaler->ScaleFor(screenSize()) : 1.0f;
}

float Canvas::referencePixelsPerUnit() const {
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  // Unlike scaleFactor, this uses the scaler even while it is disabled.
  return scaler ? scaler->referencePixelsPerUnit() : 100.0f;
}

void Canvas::DriveRoot() {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const Vector2 screen = screenSize();
  const float s = scaleFactor();
  const Vector2 half{0.5f, 0.5f};
  // Each setter runs only on a real difference, so repeated calls on an unchanged screen write
  // nothing.
  if (rt->anchorMin() != half) rt->SetAnchorMin(half);
  if (rt->anchorMax() != half) rt->SetAnchorMax(half);
  if (rt->pivot() != half) rt->SetPivot(half);
  // Size is in canvas units: a 540x960 screen at scale 0.5 gets 1080x1920, which the local scale
  // below shrinks back to the screen's pixels.
  const Vector2 size = screen / s;
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
  if (rt->anchoredPosition() != screen * 0.5f) rt->SetAnchoredPosition(screen * 0.5f);
  const Vector3 scale{s, s, 1};
  if (transform().localScale() != scale) transform().SetLocalScale(scale);
}

void Canvas::OnInject(Injector&) {
  DriveRoot();
  maskStack_.reserve(8);
  maskRects_.reserve(8);
  clipScratch_.reserve(8);
}

void Canvas::onCreate() {
  // DriveRoot does nothing without a RectTransform, so one is added first.
  if (!GetComponent<RectTransform>()) sceneObject()->AddComponent<RectTransform>();
  DriveRoot();
}

void Canvas::onEnable() { DriveRoot(); }

namespace {
bool IsOtherCanvas(const SceneObject* o, const Canvas* self) {
  const Canvas* c = o->GetComponent<Canvas>();
  // A disabled nested canvas doesn't count, so its objects are walked as part of this one.
  return c && c != self && c->enabled();
}
Mask* EnabledMask(const SceneObject* o) {
  Mask* m = o->GetComponent<Mask>();
  return m && m->enabled() ? m : nullptr;
}
}  // namespace

// With masks A and B on the stack, a normal graphic is clipped to A and B together, an inverted
// one to A without B. The region points into maskStack_, so it must be built anew after a push or
// pop.
ClipRegion Canvas::ClipFor(bool inverted) {
  ClipRegion r;
  const int n = static_cast<int>(maskStack_.size());
  if (n == 0) return r;
  r.intersect = maskStack_.data();
  r.intersectCount = inverted ? n - 1 : n;
  if (inverted) {
    r.exclude = &maskStack_[static_cast<size_t>(n - 1)];
    r.excludeCount = 1;
  }
  return r;
}

void Canvas::DrawOverlay(Renderer& renderer) {
  DriveRoot();
  maskStack_.clear();
  DrawObject(renderer, sceneObject());
  // Keeps the last graphic's clip from applying to whatever is drawn next.
  renderer.ClearClip();
}

bool Canvas::Place(Renderer& renderer, SceneObject* o, Placed& out) {
  if (!o->activeSelf()) return false;
  if (o != sceneObject() && IsOtherCanvas(o, this)) return false;  // it draws itself
  out.rt = o->GetComponent<RectTransform>();
  if (out.rt) out.rt->Sync();
  out.mask = EnabledMask(o);
  out.toOutput = renderer.screenToOutput() * Affine2::FromMatrix(o->transform().localToWorldMatrix());
  out.rect = out.rt ? out.rt->rect() : Rect{};
  return true;
}

Graphic* Canvas::Placed::Drawn(Component* c) const {
  auto* g = c->enabled() ? dynamic_cast<Graphic*>(c) : nullptr;
  // A mask with showMaskGraphic off hides the graphics on its own object only; its children are
  // still visited.
  return g && !(mask && !mask->showMaskGraphic()) ? g : nullptr;
}

void Canvas::DrawObject(Renderer& renderer, SceneObject* o) {
  Placed at;
  if (!Place(renderer, o, at)) return;
  for (size_t i = 0; i < o->componentCount(); ++i) {
    Graphic* g = at.Drawn(o->component(i));
    if (!g) continue;
    renderer.SetClip(ClipFor(g->invertMask()));
    g->DrawGraphic(renderer, at.toOutput, at.rect);
  }
  bool pushed = false;
  // Pushed after the object's own graphics are drawn, so a mask clips its children but not itself.
  if (at.mask && at.rt) {
    const Rect& rect = at.rect;
    ConvexPolygon p;
    p.Add(at.toOutput.Apply({rect.x, rect.y}));
    p.Add(at.toOutput.Apply({rect.xMax(), rect.y}));
    p.Add(at.toOutput.Apply({rect.xMax(), rect.yMax()}));
    p.Add(at.toOutput.Apply({rect.x, rect.yMax()}));
    p.Normalize();  // a mask of no area keeps its (empty) polygon: nothing inside shows
    maskStack_.push_back(p);
    pushed = true;
  }
  for (size_t i = 0; i < o->childCount(); ++i) DrawObject(renderer, o->child(i));
  if (pushed) maskStack_.pop_back();
}

void Canvas::PrepareOverlay(Renderer& renderer, std::vector<PreparedWork>& out) {
  DriveRoot();
  PrepareObject(renderer, sceneObject(), out);
}

// Each piece of work copies the matrix and rect, since at is gone once this call returns. The
// graphic is held by bare pointer and must still exist when the work runs.
void Canvas::PrepareObject(Renderer& renderer, SceneObject* o, std::vector<PreparedWork>& out) {
  Placed at;
  if (!Place(renderer, o, at)) return;
  for (size_t i = 0; i < o->componentCount(); ++i)
    if (Graphic* g = at.Drawn(o->component(i)))
      out.push_back(
          {g, [g, toOutput = at.toOutput, rect = at.rect](Renderer& r) { g->PrepareGraphic(r, toOutput, rect); }});
  for (size_t i = 0; i < o->childCount(); ++i) PrepareObject(renderer, o->child(i), out);
}

bool Canvas::InsideMasks(Vector2 p, bool inverted) const {
  const size_t n = maskRects_.size();
  for (size_t i = 0; i < n; ++i) {
    const bool inside = maskRects_[i]->ContainsWorldPoint(p);
    // Only the innermost mask is flipped; the point must still lie inside all the outer ones.
    if (inverted && i + 1 == n) return !inside;
    if (!inside) return false;
  }
  return true;
}

void Canvas::Raycast(Vector2 screen, std::vector<Hit>& out) {
  DriveRoot();
  maskRects_.clear();
  int order = 0;
  RaycastObject(sceneObject(), screen, out, order);
}

void Canvas::RaycastObject(SceneObject* o, Vector2 p, std::vector<Hit>& out, int& order) {
  if (!o->activeSelf()) return;
  if (o != sceneObject() && IsOtherCanvas(o, this)) return;
  RectTransform* rt = o->GetComponent<RectTransform>();
  if (rt) rt->Sync();
  for (size_t i = 0; i < o->componentCount(); ++i) {
    Component* c = o->component(i);
    if (!c->enabled()) continue;
    auto* g = dynamic_cast<Graphic*>(c);
    if (!g || !g->raycastTarget()) continue;
    // Counted before the hit test, so a graphic's order doesn't depend on which point is tested.
    ++order;
    if (rt && rt->ContainsWorldPoint(p) && InsideMasks(p, g->invertMask())) out.push_back({g, order});
  }
  const Mask* mask = EnabledMask(o);
  // As in drawing, the mask goes on after its own graphics are tested, so it limits hits on its
  // children only.
  if (mask && rt) maskRects_.push_back(rt);
  for (size_t i = 0; i < o->childCount(); ++i) RaycastObject(o->child(i), p, out, order);
  if (mask && rt) maskRects_.pop_back();
}

}  // namespace engine
