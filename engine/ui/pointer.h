// Pointer events of the UI. A component on a UI object implements the
// handlers it wants; an event goes to the first object, from the topmost
// raycast hit up through its parents, that has an active, enabled component
// handling that event. A pointer up goes to whatever took the pointer down.
#pragma once

#include "engine/math/math.h"

namespace engine {

class SceneObject;

struct PointerEventData {
  Vector2 position;  // screen pixels, origin bottom-left
  int fingerId = 0;
  SceneObject* target = nullptr;  // the object the raycast hit (valid during the call)
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};

}  // namespace engine
