// Authored tweens: one tween (TweenAnimation) or one path (TweenPath)
// described in the scene and attached to the object it animates.
//
//   {"type": "TweenAnimation", "kind": "LocalRotate", "endValue": [0, 0, 360],
//    "rotateMode": "FullTurns", "duration": 2, "ease": "Linear", "loops": -1}
//   {"type": "TweenPath", "waypoints": [[3, 1, 0], [6, 0, 0]], "pathType": "CatmullRom",
//    "duration": 4, "loops": -1, "loopType": "Yoyo"}
//
// The tween is made when it is first needed (auto-play at onStart, or the
// first call below) from the fields as they are then. It drives the object's
// transform, so killing the transform's tweens kills it too; every call
// below then makes it again. Restart and Rewind after a kill first put the
// animated property back where it was when the tween was first made, so a
// restarted animation always plays the same.
//
// Auto-kill is off by default: authored animations are played, paused,
// rewound and restarted many times over.
#pragma once

#include <vector>

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {

// What TweenAnimation and TweenPath share: timing and the controls.
class AuthoredTween : public Component {
 public:
  float duration = 1;
  float delay = 0;
  Ease ease = Ease::Default;
  AnimationCurve curve;  // with keys, the ease
  int loops = 1;         // -1: for ever
  LoopType loopType = LoopType::Restart;
  bool relative = false;
  bool unscaled = false;
  bool autoPlay = true;
  bool autoKill = false;

  static void Describe(Fields<AuthoredTween>& f);

  void Play();
  void Pause();
  // From the beginning, delay included.
  void Restart();
  // To the beginning, paused.
  void Rewind();
  void Complete();
  void Kill();
  void PlayForward();
  void PlayBackwards();
  bool IsPlaying() const { return tween_.IsPlaying(); }
  // The live tween, or an inactive handle.
  Tween tween() const { return tween_; }

  void onStart() override;
  void onDestroy() override;

 protected:
  // Makes the tween (playing) from the current state; an inactive handle
  // when it cannot.
  virtual Tween Make() = 0;
  virtual void SaveOrigin() = 0;
  virtual void RestoreOrigin() = 0;

 private:
  // The live tween, made when there is none.
  Tween Ensure(bool restoreOrigin);

  Tween tween_;
  bool made_ = false;
};

class TweenAnimation : public AuthoredTween {
 public:
  enum class Kind : int {
    LocalMove = 0,
    Move = 1,
    LocalRotate = 2,
    Rotate = 3,
    Scale = 4,
    Color = 5,
    Fade = 6,
    PunchPosition = 7,
    PunchScale = 8,
    PunchRotation = 9,
    ShakePosition = 10,
    ShakeRotation = 11,
  };

  Kind kind = Kind::LocalMove;
  // Position, Euler angles, scale, punch, or shake strength.
  Vector3 endValue{};
  engine::Color endColor = engine::Color::white();  // Color
  float endAlpha = 1;                               // Fade
  RotateMode rotateMode = RotateMode::Fastest;
  int vibrato = 10;
  float elasticity = 1;
  float randomness = 90;
  bool snapping = false;
  bool fadeOut = true;

  static void Describe(Fields<TweenAnimation>& f);

 protected:
  Tween Make() override;
  void SaveOrigin() override;
  void RestoreOrigin() override;

 private:
  bool BindColor(ColorAccess& out) const;

  Vector3 originLocalPosition_{};
  Vector3 originPosition_{};
  Quaternion originLocalRotation_{};
  Vector3 originScale_{1, 1, 1};
  engine::Color originColor_{};
  bool hasOriginColor_ = false;
};

class TweenPath : public AuthoredTween {
 public:
  // In the parent's space; the path starts where the object is.
  std::vector<Vector3> waypoints;
  PathType pathType = PathType::Linear;

  static void Describe(Fields<TweenPath>& f);

 protected:
  Tween Make() override;
  void SaveOrigin() override;
  void RestoreOrigin() override;

 private:
  Vector3 originLocalPosition_{};
};

template <>
struct EnumInfo<TweenAnimation::Kind> {
  static constexpr EnumEntry entries[] = {
      {"LocalMove", 0},  {"Move", 1},          {"LocalRotate", 2},    {"Rotate", 3},
      {"Scale", 4},      {"Color", 5},         {"Fade", 6},           {"PunchPosition", 7},
      {"PunchScale", 8}, {"PunchRotation", 9}, {"ShakePosition", 10}, {"ShakeRotation", 11},
  };
};

}  // namespace engine
