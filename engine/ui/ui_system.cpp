/*
 * Turns finger events into calls on pointer handlers and answers what UI lies under a screen
 * point. Downs and taps raycast through all scenes, take the topmost hit and climb its parents to
 * a handler; an up skips the raycast and goes to the handler that presses_ recorded at the down.
 * The mutable vectors are scratch space kept between raycasts, so even the const queries overwrite
 * them.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/scene/guard.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

// Returns the nearest handler, starting at o itself. Disabled or inactive components are passed
// over and the climb goes on; a null o gives null.
template <class Handler>
Component* FindHandler(SceneObject* o) {
  for (; o; o = o->parent())
    for (size_t i = 0; i < o->componentCount(); ++i) {
      Component* c = o->component(i);
      if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c)) return c;
    }
  return nullptr;
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine) {
  canvases_.reserve(16);
  hits_.reserve(64);
  results_.reserve(64);
  input_ = engine.Get<Input>();
  if (!input_) return;
  input_->SetUIRaycaster(this);
  downSub_ = input_->fingerDownAsObservable().Subscribe(
      [this](const Finger& f) { PointerDown(f.screenPosition(), f.index()); });
  upSub_ =
      input_->fingerUpAsObservable().Subscribe([this](const Finger& f) { PointerUp(f.screenPosition(), f.index()); });
  tapSub_ =
      input_->fingerTapAsObservable().Subscribe([this](const Finger& f) { Click(f.screenPosition(), f.index()); });
}

UISystem::~UISystem() {
  // Compares against the engine's current Input before touching it, because input_ may point to
  // one that is already gone. A raycaster installed by someone else is left in place.
  if (Input* in = engine_.Get<Input>(); in && in == input_ && in->uiRaycaster() == this) in->SetUIRaycaster(nullptr);
}

// An inactive object hides its whole subtree, while a disabled Canvas drops only itself and its
// children are still walked. Parents are numbered before children, so at equal sorting order a
// nested canvas ends up above.
void UISystem::CollectCanvases(SceneObject* o) const {
  if (!o->activeSelf()) return;
  if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) canvases_.push_back({c, walkOrder_++});
  for (size_t i = 0; i < o->childCount(); ++i) CollectCanvases(o->child(i));
}

void UISystem::Raycast(Vector2 screen, std::vector<RaycastResult>& out) const {
  out.clear();
  canvases_.clear();
  walkOrder_ = 0;
  for (size_t s = 0; s < engine_.sceneCount(); ++s) {
    const Scene* scene = engine_.scene(s);
    for (size_t r = 0; r < scene->rootCount(); ++r) CollectCanvases(scene->root(r));
  }
  // Topmost first: higher sorting order, then later in the scene.
  std::sort(canvases_.begin(), canvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
    if (a.canvas->sortingOrder() != b.canvas->sortingOrder())
      return a.canvas->sortingOrder() > b.canvas->sortingOrder();
    return a.order > b.order;
  });
  for (const CanvasEntry& e : canvases_) {
    hits_.clear();
    e.canvas->Raycast(screen, hits_);
    // Hits are read backwards because the last one drawn is the one on top.
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) out.push_back({it->graphic, it->graphic->sceneObject()});
  }
}

SceneObject* UISystem::RaycastTop(Vector2 screen) const {
  Raycast(screen, results_);
  return results_.empty() ? nullptr : results_.front().object;
}

bool UISystem::IsPointerOverUI(Vector2 screen) const { return RaycastTop(screen) != nullptr; }

void UISystem::PointerDown(Vector2 screen, int fingerId) {
  SceneObject* hit = RaycastTop(screen);
  // A finger has at most one recorded press; a new down replaces one whose up never came.
  std::erase_if(presses_, [fingerId](const Press& p) { return p.fingerId == fingerId; });
  if (!hit) return;
  PointerEventData e{screen, fingerId, hit};
  // Remember who takes the up before the down handler can change the tree.
  Ref<Component> upHandler = FindHandler<PointerUpHandler>(hit);
  if (Component* c = FindHandler<PointerDownHandler>(hit))
    CallGameCode(c, "OnPointerDown", [&] { dynamic_cast<PointerDownHandler*>(c)->OnPointerDown(e); });
  if (upHandler) presses_.push_back({fingerId, upHandler});
}

void UISystem::PointerUp(Vector2 screen, int fingerId) {
  auto it =
      std::find_if(presses_.begin(), presses_.end(), [fingerId](const Press& p) { return p.fingerId == fingerId; });
  if (it == presses_.end()) return;
  Ref<Component> target = it->upHandler;
  // Erased before the handler runs, since game code may change presses_ and invalidate the
  // iterator.
  presses_.erase(it);
  if (Component* c = target.get()) {
    // Reports the handler's own object, not whatever is under the finger at release.
    PointerEventData e{screen, fingerId, c->sceneObject()};
    CallGameCode(c, "OnPointerUp", [&] { dynamic_cast<PointerUpHandler*>(c)->OnPointerUp(e); });
  }
}

void UISystem::Click(Vector2 screen, int fingerId) {
  SceneObject* hit = RaycastTop(screen);
  if (!hit) return;
  if (Component* c = FindHandler<PointerClickHandler>(hit)) {
    PointerEventData e{screen, fingerId, hit};
    CallGameCode(c, "OnPointerClick", [&] { dynamic_cast<PointerClickHandler*>(c)->OnPointerClick(e); });
  }
}

UISystem& InstallUI(Engine& engine) {
  if (UISystem* ui = engine.Get<UISystem>()) return *ui;
  InstallInput(engine);
  return *engine.Add(std::make_unique<UISystem>(engine));
}

}  // namespace engine
