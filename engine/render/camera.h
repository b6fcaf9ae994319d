// An orthographic camera looking down the z axis at the XY plane.
//
// The visible height is 2 x orthographicSize world units; the width follows
// the screen's aspect ratio. Screen points are logical pixels with the origin
// at the bottom-left (engine::Screen); z of a screen point is the distance in
// front of the camera, so the two conversions are inverse to each other.
#pragma once

#include "engine/math/math.h"
#include "engine/render/geometry.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color c) { backgroundColor_ = c; }
  // Cameras draw in increasing depth; the lowest clears the screen.
  int depth() const { return depth_; }
  void SetDepth(int d) { depth_ = d; }
  // Layers this camera draws (bit n = layer n).
  int cullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }
  bool isMainCamera() const { return isMainCamera_; }

  // The camera's world position (its transform's).
  Vector3 position() const;
  void SetPosition(Vector3 p);

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // Screen pixels per world unit.
  float pixelsPerUnit() const;
  // World XY -> logical screen pixels.
  Affine2 WorldToScreen() const;

  // The enabled camera marked main, else the first enabled camera; null when none.
  static Camera* main();

  void onEnable() override;
  void onDisable() override;

  static void Describe(Fields<Camera>& f);

 private:
  float orthographicSize_ = 9.6f;  // 100 pixels per unit on a 1920-pixel-high screen
  Color backgroundColor_{0.19f, 0.30f, 0.47f, 1};
  int depth_ = 0;
  int cullingMask_ = -1;
  bool isMainCamera_ = false;
};

}  // namespace engine
