// A trail left behind a moving object: a point is added whenever the object
// has moved minVertexDistance since the last one, and each point fades out
// `time` seconds (game time) after it was added. Along the trail, from the
// object (0) to the oldest point (1), the width follows widthCurve x
// widthMultiplier and the colour colorGradient, times the material colour.
#pragma once

#include <vector>

#include "engine/math/curve.h"
#include "engine/render/renderer_component.h"

namespace engine {

class TrailRenderer : public RendererComponent {
 public:
  float time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds; }
  float minVertexDistance() const { return minVertexDistance_; }
  void SetMinVertexDistance(float d) { minVertexDistance_ = d; }
  float widthMultiplier() const { return widthMultiplier_; }
  void SetWidthMultiplier(float w) { widthMultiplier_ = w; }
  const AnimationCurve& widthCurve() const { return widthCurve_; }
  void SetWidthCurve(AnimationCurve c) { widthCurve_ = std::move(c); }
  const Gradient& colorGradient() const { return colorGradient_; }
  void SetColorGradient(Gradient g) { colorGradient_ = std::move(g); }
  // While false no points are added; the existing ones still fade.
  bool emitting() const { return emitting_; }
  void SetEmitting(bool on) { emitting_ = on; }

  // The material colour multiplies the whole trail.
  Color materialColor() const { return materialColor_; }
  void SetMaterialColor(Color c) { materialColor_ = c; }
  Color GetColor() const { return materialColor_; }
  void SetColor(Color c) { materialColor_ = c; }

  // Removes every point.
  void Clear();
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vector3 GetPosition(int index) const;

  void onEnable() override;
  void onLateFrame() override;
  void Draw(Renderer& renderer, const Affine2& worldToOutput) override;

  static void Describe(Fields<TrailRenderer>& f);

 private:
  struct Point {
    Vector3 position;
    double born;
  };
  void Sample();

  float time_ = 1;
  float minVertexDistance_ = 0.1f;
  float widthMultiplier_ = 0.1f;
  AnimationCurve widthCurve_ = AnimationCurve::Constant(0, 1, 1);
  Gradient colorGradient_;
  bool emitting_ = true;
  Color materialColor_ = Color::white();

  std::vector<Point> points_;  // oldest first
  std::vector<Vector2> scratchPoints_;
  std::vector<MeshVertex> scratchVertices_;
  std::vector<int> scratchIndices_;
};

}  // namespace engine
