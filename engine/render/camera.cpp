/*
 * Maps world points to logical screen pixels and back for an orthographic view, and registers the
 * camera with a renderer while it is enabled. Both point conversions go through one affine map,
 * built afresh on each call from the transform, the orthographic size and the screen size, so
 * there is no cached matrix to invalidate.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {
// A camera outside a scene, or in a scene without an engine, falls back to the current renderer.
// The result can be null, so callers check it.
Renderer* RendererOf(const Component& c) {
  Scene* s = c.scene();
  return s && s->engine() ? s->engine()->Get<Renderer>() : CurrentRenderer();
}
}  // namespace

void Camera::Describe(Fields<Camera>& f) {
  f("orthographicSize", &Camera::orthographicSize_)("backgroundColor", &Camera::backgroundColor_)(
      "depth", &Camera::depth_)("cullingMask", &Camera::cullingMask_)("isMainCamera", &Camera::isMainCamera_);
}

Vector3 Camera::position() const { return transform().position(); }
void Camera::SetPosition(Vector3 p) { transform().SetPosition(p); }

float Camera::pixelsPerUnit() const {
  const Renderer* r = RendererOf(*this);
  const float h = static_cast<float>(r ? r->screenHeight() : Screen::height());
  // Half the screen height covers orthographicSize units: 1920 / (2 x 9.6) = 100. A zero or
  // negative size gives 1 instead of a division by zero or a flipped picture.
  return orthographicSize_ > 1e-6f ? h / (2.0f * orthographicSize_) : 1.0f;
}

Affine2 Camera::WorldToScreen() const {
  const Renderer* r = RendererOf(*this);
  const float w = static_cast<float>(r ? r->screenWidth() : Screen::width());
  const float h = static_cast<float>(r ? r->screenHeight() : Screen::height());
  const Vector3 p = transform().position();
  // The camera's roll about z; its scale does not zoom.
  const Vector3 xAxis = transform().rotation() * Vector3{1, 0, 0};
  const float roll = std::atan2(xAxis.y, xAxis.x) * kRad2Deg;
  const float ppu = pixelsPerUnit();
  // Applied right to left: the camera moves to the origin, its roll is undone, units become
  // pixels, and the origin goes to the screen's middle. At 100 pixels per unit on 1080 x 1920, a
  // point one unit right of an unrolled camera lands at (640, 960).
  return Affine2::Translation({w * 0.5f, h * 0.5f}) * Affine2::Scaling({ppu, ppu}) * Affine2::Rotation(-roll) *
         Affine2::Translation({-p.x, -p.y});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector2 s = WorldToScreen().Apply(world.xy());
  return {s.x, s.y, world.z - transform().position().z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Vector2 w = WorldToScreen().Inverse().Apply(screen.xy());
  return {w.x, w.y, screen.z + transform().position().z};
}

Camera* Camera::main() {
  if (Renderer* r = CurrentRenderer()) return r->mainCamera();
  if (!Engine::HasCurrent()) return nullptr;
  // No renderer installed: look through the scenes.
  Engine& e = Engine::Current();
  Camera* first = nullptr;
  for (size_t i = 0; i < e.sceneCount(); ++i)
    for (Camera* c : e.scene(i)->AllComponents<Camera>(false)) {
      if (!c->enabled()) continue;
      if (c->isMainCamera()) return c;
      // Kept as the fallback while the search goes on for one marked main.
      if (!first) first = c;
    }
  return first;
}

void Camera::onEnable() {
  if (Renderer* r = RendererOf(*this)) r->AddCamera(this);
}

void Camera::onDisable() {
  if (Renderer* r = RendererOf(*this)) r->RemoveCamera(this);
}

}  // namespace engine
