// The UI's input side: the raycast that tells whether a screen point is over
// the UI (for Finger::IsOverUI), and the delivery of the input system's
// finger events to pointer handlers (buttons).
//
// Raycast rules: every active, enabled Graphic with raycastTarget whose
// rectangle holds the point (and that no enclosing Mask cuts away) is hit,
// however transparent; canvases with a higher sortingOrder are above, then
// later canvases in scene order; inside a canvas later-drawn graphics are
// above. A finger down goes to the first pointer-down handler from the
// topmost hit up through its parents, its up to the handler that took the
// down, and a tap to the first click handler from the topmost hit upwards.
#pragma once

#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/ref.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer.h"

namespace engine {

class Graphic;

struct RaycastResult {
  Graphic* graphic = nullptr;
  SceneObject* object = nullptr;
};

class UISystem final : public System, public UIRaycaster {
 public:
  explicit UISystem(Engine& engine);
  ~UISystem() override;

  // Hits under a screen point, topmost first.
  void Raycast(Vector2 screen, std::vector<RaycastResult>& out) const;
  // The topmost hit's object, or null.
  SceneObject* RaycastTop(Vector2 screen) const;
  bool IsPointerOverUI(Vector2 screen) const override;

  // Finger events (the input system's streams call these).
  void PointerDown(Vector2 screen, int fingerId);
  void PointerUp(Vector2 screen, int fingerId);
  void Click(Vector2 screen, int fingerId);

 private:
  struct CanvasEntry {
    Canvas* canvas;
    uint32_t order;
  };
  struct Press {
    int fingerId;
    Ref<Component> upHandler;
  };
  void CollectCanvases(SceneObject* o) const;

  Engine& engine_;
  Input* input_ = nullptr;
  Subscription downSub_, upSub_, tapSub_;
  std::vector<Press> presses_;
  mutable std::vector<CanvasEntry> canvases_;
  mutable std::vector<Canvas::Hit> hits_;
  mutable std::vector<RaycastResult> results_;
  mutable uint32_t walkOrder_ = 0;
};

// Adds the UI system (and the input system, when missing) to the engine and
// connects them; a second call returns the first.
UISystem& InstallUI(Engine& engine);

}  // namespace engine
