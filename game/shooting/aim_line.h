// One line of the sniper scope. While it aims it swings about its centre
// `aim` in an endless series of segments, each out to a random point on the
// positive side and back, then on the negative side and back, shaped by the
// sway curves; a tap (handled by the Scope) freezes it where it is and plays
// the lock animation. The horizontal line moves along y, the vertical one
// along x; which axis moves is only a matter of the `sway` vector.
//
// A segment starts at the centre, moves along its displacement by
// curve(progress) and ends on the first step at which progress passes 1.
// The first segment after StartAiming() starts at progress 0.8, so it lasts
// 0.2 x duration. Every segment waits at least one frame, and a line whose
// duration is not positive (a stage without sway) stands at its centre until
// it is stopped: no series can spin within one frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/stage.h"

namespace engine {
class SpriteRenderer;
}

namespace quorl {

class AimLine : public engine::Component {
 public:
  // Authored; the scope writes sway, aim and duration per stage.
  engine::Vector2 sway{};
  engine::Vector2 swayRandom{};
  engine::Vector2 aim{};
  engine::AnimationCurve positiveSwayCurve;
  engine::AnimationCurve negativeSwayCurve;
  engine::AnimationCurve lockCurve;
  float duration = 1;
  std::string aimSound = "aim";

  void onCreate() override;
  void onLateFrame() override;

  // Begins a fresh series at full width; nothing while the object is inactive.
  void StartAiming();
  // Stops where the line is; nothing while the object is inactive.
  void StopAiming();
  // Stops and puts the line back where it was drawn in `frame`, so a lock
  // lands where the player saw the line when the finger went down rather
  // than where it moved in the frames since. Returns that position.
  engine::Vector2 StopAimingAsShownIn(int64_t frame);
  void PlayHorizontalLockAnim();
  void PlayVerticalLockAnim();

  float GetOriginDuration() const { return originDuration; }
  float GetOriginSwayDistance() const { return originSwayDistance; }
  engine::Vector2 GetOriginSway() const { return originSway; }
  void SetSprite(const SpritePtr& sprite);
  engine::SpriteRenderer* spriteRenderer() const { return spriteRendererRef.get(); }

  // Read-only state for tools and the autoplay bot.
  bool IsSwaying() const;
  // Locked by the scope since the last StartAiming().
  bool IsLocked() const { return locked; }
  // World (x, y) of the line.
  engine::Vector2 CurrentPosition() const;
  // World (x, y) of the line as drawn in `frame` (its place at the end of
  // that frame), remembered for the last kShownFrames frames of this series:
  // an older frame (before the series or no longer kept) gives the oldest one
  // kept, a frame not drawn yet the current position.
  engine::Vector2 PositionInFrame(int64_t frame) const;
  static constexpr size_t kShownFrames = 32;  // more than a tap may last
  // The current segment: its displacement from the centre and progress.
  engine::Vector2 SegmentSway() const { return randomSway; }
  float SegmentProgress() const { return progress; }

  static void Describe(engine::Fields<AimLine>& f);

 private:
  enum class Segment { ToAimPosition, ToPositive, ToNegative };

  engine::Routine Aiming();
  // Sets up one segment (picks its displacement, puts the line at the centre).
  void BeginSegment(Segment kind);
  // One step of the running segment; true when it has ended.
  bool StepSegment(bool firstStep);
  void PlayLockAnim(bool horizontal);
  void PlaceAt(engine::Vector2 p);
  void RememberShown();

  struct Shown {
    int64_t frame = 0;
    engine::Vector2 position{};
  };

  float originDuration = 0;
  engine::Vector2 originSway{};
  float originSwayDistance = 0;
  engine::Ref<engine::SpriteRenderer> spriteRendererRef;

  engine::RoutineHandle aimingRoutine;
  bool locked = false;
  // State of the running segment.
  engine::Vector2 randomSway{};
  float progress = 0;
  const engine::AnimationCurve* curve = nullptr;
  engine::Vector2 startPos{};
  engine::Vector2 delta{};
  float timeSinceStartTween = 0;
  // Drawn positions of the series, a ring: `shown[(shownHead + i) % N]`.
  std::array<Shown, kShownFrames> shown{};
  size_t shownHead = 0;
  size_t shownCount = 0;
};

}  // namespace quorl
