// A pulsing hint over the current target's best-grade aim point (its
// GetSAim()): a dot and two crosses shown at each stage start for 6 s and
// hidden at the shot. A target without such a point shows nothing.
#pragma once

#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/game_behaviour.h"

namespace engine {
class SpriteRenderer;
}

namespace quorl {

class StageController;

class AimHelper : public GameBehaviour {
 public:
  static constexpr float kShowSeconds = 6;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void OnStageStart() override;
  void OnPlayShoot() override;
  void OnGameResume(bool isChangeStage) override;

  void Show();
  void Hide();

  // The transform the marker follows, or null while hidden.
  const engine::Transform* TrackedTransform() const;
  bool IsShowing() const { return static_cast<bool>(trackObject); }

 private:
  engine::Ref<engine::SceneObject> dot;
  engine::Ref<engine::SceneObject> verticalCross;
  engine::Ref<engine::SceneObject> horizontalCross;
  engine::Ref<engine::SpriteRenderer> dotSprite;
  engine::Ref<engine::SpriteRenderer> verticalCrossSprite;
  engine::Ref<engine::SpriteRenderer> horizontalCrossSprite;
  engine::Ref<StageController> stage;
  // The object whose transform is tracked (trackTrans), kept as a handle so
  // a destroyed target is never followed.
  engine::Ref<engine::SceneObject> trackObject;
};

}  // namespace quorl
