/*
 * Builds screens out of scene objects in code. AddCanvas makes the root, AddRect adds a child
 * object below it or below another rectangle's object, and AddImage and AddText put a component on
 * the rectangle's own object.
 */
#include "engine/services/overlay_ui.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::overlay {

SceneObject* AddCanvas(Scene& scene, const char* name, int order) {
  SceneObject* root = scene.CreateObject(name);
  root->AddComponent<RectTransform>();
  root->AddComponent<CanvasScaler>();
  root->AddComponent<Canvas>()->SetSortingOrder(order);
  return root;
}

RectTransform* AddRect(SceneObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 offset,
                       Vector2 size) {
  SceneObject* o = parent->CreateChild(name);
  auto* rt = o->AddComponent<RectTransform>();
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  // With a centred pivot the offset moves the middle and the size grows both sides evenly: a span
  // of 400 between the anchors with size 20 gives 420.
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(offset);
  return rt;
}

Image* AddImage(RectTransform* rt, Color color) {
  auto* image = rt->sceneObject()->AddComponent<Image>();
  image->SetColor(color);
  return image;
}

Text* AddText(RectTransform* rt, std::string text, int size, Color color) {
  auto* t = rt->sceneObject()->AddComponent<Text>();
  t->SetText(std::move(text));
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(TextAlignment::MiddleCenter);
  // Keeps a label from taking presses meant for what lies under it.
  t->SetRaycastTarget(false);
  return t;
}

}  // namespace engine::overlay
