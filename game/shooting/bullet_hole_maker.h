// Every shot of a stage leaves a trace ("BulletHoleMaker"). A hit leaves a
// hole on the target (pool "BulletHole") and a puff of dust in front of the
// scene (pool "Dust", at z - 5); a miss only the dust. Each shot's aim point
// is also recorded relative to the target, and when the result panel shows,
// all of them go onto the result's target paper around its printed mark: the
// earlier shots as faint holes (alpha 0.5, a random turn, a random scale from
// 0.8 to InGameScaler::scale(), the equipped rifle's picture), the final shot
// as the full hole (alpha 1, no turn, scale InGameScaler::scale(), the
// picture the scene hole had). The number of shots is then saved as the
// stage's clear bullet count ("clearBulletNum" + id, the smallest kept).
//
// The scene hole lives from the hit until the result shows (or the stage
// restarts); the paper holes and the record until the next stage start or
// target change (which a retry and every new stage make).
//
// Hole pictures: `defaultSprite` is the equipped rifle's hole. A target whose
// hole is the shared default ("img_hole") shows it; any other target shows
// its own. The authored picture is kept for ResetDefaultSprite. Until the
// rifle injector sets it, onCreate takes the saved rifle's hole.
//
// A pool that is missing hands out nothing: that hole or dust is left out,
// and the shot, the result and the saved count go on.
#pragma once

#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/reactive/reactive.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/stage.h"
#include "game/shooting/bullet_hole_recorder.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace Orvo::Pool {
class ObjectPool;
class PoolContainer;
}  // namespace Orvo::Pool

namespace quorl {

class StageController;
class StageTarget;
class TargetPaper;
class UIFlow;
class RifleSaver;

class BulletHoleMaker : public BulletHoleRecorder {
 public:
  static inline const std::string kBulletHolePool = "BulletHole";
  static inline const std::string kDustPool = "Dust";
  static constexpr float kDustDepth = -5;  // in front of the scene
  static constexpr float kFaintAlpha = 0.5f;
  static constexpr float kFaintMinScale = 0.8f;

  // Authored.
  engine::Ref<Orvo::Pool::ObjectPool> uiBulletHolePool;
  SpritePtr defaultSprite;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void OnStageStart() override;

  void MakeTargetBulletHole(engine::Vector3 to, engine::Vector2 targetPos) override;
  void MakeDefaultBulletHole(engine::Vector3 to, engine::Vector2 targetPos) override;
  int GetRelativeVectorCount() const { return static_cast<int>(relativeVectors.size()); }
  // Draws every recorded shot on the target paper (the result panel's show
  // does this, then saves the count).
  void MakeUIBulletHole();
  void ResetDefaultSprite() { defaultSprite = defaultSpriteCache; }

  // The scene hole now shown, or null.
  engine::SceneObject* BulletHole() const { return bulletHole.get(); }
  // The paper holes now shown, in shot order.
  const std::vector<engine::Ref<engine::SceneObject>>& UIBulletHoles() const { return uiBulletHoles; }
  const std::vector<engine::Vector2>& RelativeVectors() const { return relativeVectors; }

  static void Describe(engine::Fields<BulletHoleMaker>& f);

 private:
  void OnTargetChange();
  void OnResultUIActive();
  void ClearUIBulletHole();
  void ClearBulletHole();
  void RecordShot(engine::Vector3 to, engine::Vector2 targetPos);
  void MakeDust(engine::Vector3 to);
  void PlaceUIBulletHole(engine::Vector3 screenPoint, bool finalShot);
  void SaveClearBulletNum();
  // The current target's own hole, or defaultSprite when it uses the shared
  // default (or there is no target).
  SpritePtr TargetHoleSprite() const;

  engine::Ref<StageController> stage;
  engine::Ref<Orvo::Pool::PoolContainer> pool;
  engine::Ref<TargetPaper> targetPaper;
  engine::Ref<UIFlow> uiFlow;
  engine::Ref<RifleSaver> rifleSaver;
  engine::Ref<engine::Camera> mainCam;

  SpritePtr defaultSpriteCache;
  engine::Ref<engine::SceneObject> bulletHole;
  std::vector<engine::Ref<engine::SceneObject>> uiBulletHoles;
  std::vector<engine::Vector2> relativeVectors;
  engine::Subscription targetChangeDisposable;
  engine::Subscription resultUIShowDisposable;
};

}  // namespace quorl
