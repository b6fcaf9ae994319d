/*
 * Records where an object has been and draws it as a ribbon of triangles. Each late frame Sample
 * drops expired points from the front of points_ and may append the current position at the back.
 * Draw leaves that list alone: it walks it from newest to oldest and builds the mesh in scratch
 * buffers whose storage is reused between draws.
 */
#include "engine/render/trail_renderer.h"

#include <cmath>

#include "engine/render/renderer.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace engine {

void TrailRenderer::Describe(Fields<TrailRenderer>& f) {
  f.Base<RendererComponent>();
  f("time", &TrailRenderer::time_)("minVertexDistance", &TrailRenderer::minVertexDistance_)(
      "widthMultiplier", &TrailRenderer::widthMultiplier_)("widthCurve", &TrailRenderer::widthCurve_)(
      "colorGradient", &TrailRenderer::colorGradient_)("emitting", &TrailRenderer::emitting_)(
      "materialColor", &TrailRenderer::materialColor_);
}

void TrailRenderer::Clear() { points_.clear(); }

// Index 0 is the oldest point; an index out of range gives the zero vector.
Vector3 TrailRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? points_[static_cast<size_t>(index)].position : Vector3{};
}

void TrailRenderer::onEnable() {
  points_.reserve(256);
  scratchPoints_.reserve(256);
  scratchVertices_.reserve(512);
  scratchIndices_.reserve(1536);
}

void TrailRenderer::Sample() {
  const double now = Time::time();
  // Drop the points that have lived their time (kept in order of birth).
  size_t expired = 0;
  while (expired < points_.size() && now - points_[expired].born >= time_) ++expired;
  if (expired > 0) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));
  // Comes after the expiry step, so a trail that has stopped emitting still runs out.
  if (!emitting_) return;
  const Vector3 p = transform().position();
  if (points_.empty() || Vector3::Distance(points_.back().position, p) >= minVertexDistance_)
    points_.push_back({p, now});
}

void TrailRenderer::onLateFrame() { Sample(); }

void TrailRenderer::Draw(Renderer& renderer, const Affine2& m) {
  // The strip runs from the object (newest) back to the oldest point.
  scratchPoints_.clear();
  // The newest stored point can lag by up to minVertexDistance, so the object's own position leads
  // the strip. It is left out when it coincides with that point, which would make an empty
  // segment.
  if (emitting_ && isActiveAndEnabled()) {
    const Vector3 p = transform().position();
    if (points_.empty() || Vector3::Distance(points_.back().position, p) > 1e-5f) scratchPoints_.push_back(p.xy());
  }
  for (size_t i = points_.size(); i-- > 0;) scratchPoints_.push_back(points_[i].position.xy());
  const size_t n = scratchPoints_.size();
  if (n < 2) return;
  float total = 0;
  for (size_t i = 1; i < n; ++i) total += Vector2::Distance(scratchPoints_[i - 1], scratchPoints_[i]);
  // Also keeps the division by `total` below from being by zero.
  if (total <= 1e-6f) return;
  scratchVertices_.clear();
  scratchIndices_.clear();
  float along = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) along += Vector2::Distance(scratchPoints_[i - 1], scratchPoints_[i]);
    const float t = along / total;
    // Inner points take their direction from both neighbours; an end point stands in for its
    // missing one.
    const Vector2 prev = scratchPoints_[i > 0 ? i - 1 : i];
    const Vector2 next = scratchPoints_[i + 1 < n ? i + 1 : i];
    Vector2 d = next - prev;
    const float len = d.magnitude();
    // When the neighbours coincide there is no direction, so a fixed one avoids dividing by zero.
    d = len > 1e-9f ? d / len : Vector2{1, 0};
    const Vector2 normal{-d.y, d.x};
    const float half = widthCurve_.Evaluate(t) * widthMultiplier_ * 0.5f;
    const Color c = colorGradient_.Evaluate(t) * materialColor_;
    const Vector2 p = scratchPoints_[i];
    scratchVertices_.push_back({p + normal * half, c});
    scratchVertices_.push_back({p - normal * half, c});
    if (i > 0) {
      // Each point owns two vertices, so point 1 gives a = 0, b = 2 and the triangles 0, 1, 3 and
      // 0, 3, 2.
      const int a = static_cast<int>(2 * (i - 1)), b = static_cast<int>(2 * i);
      scratchIndices_.insert(scratchIndices_.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
  }
  renderer.DrawMesh(scratchVertices_.data(), static_cast<int>(scratchVertices_.size()), scratchIndices_.data(),
                    static_cast<int>(scratchIndices_.size()), m, Color::white());
}

}  // namespace engine
