/*
 * Keeps a stage's shots as offsets from the target and turns them into holes. MakeTargetBulletHole
 * and MakeDefaultBulletHole add to relativeVectors while the stage is played; OnResultUIActive
 * reads that record first to fill the paper and then to save the count. A stage start or target
 * change empties it together with the paper holes, so neither may come between the last shot and
 * the result.
 */
#include "game/shooting/bullet_hole_maker.h"

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_saver.h"
#include "game/results/ui_flow.h"
#include "game/rifles/rifle_saver.h"
#include "game/shooting/target_paper.h"
#include "game/targets/in_game_scaler.h"
#include "lib/pool/object_pool.h"
#include "lib/pool/pool.h"
#include "lib/util/util.h"

namespace quorl {

using Orvo::Util::Util;

void BulletHoleMaker::Describe(engine::Fields<BulletHoleMaker>& f) {
  f("uiBulletHolePool", &BulletHoleMaker::uiBulletHolePool);
  f("defaultSprite", &BulletHoleMaker::defaultSprite);
}

void BulletHoleMaker::OnInject(engine::Injector& injector) {
  BulletHoleRecorder::OnInject(injector);
  stage = injector.Resolve<StageController>();
  pool = injector.Resolve<Orvo::Pool::PoolContainer>();
  targetPaper = injector.Resolve<TargetPaper>();
  uiFlow = injector.Resolve<UIFlow>();
  rifleSaver = injector.Resolve<RifleSaver>();
}

void BulletHoleMaker::onCreate() {
  mainCam = engine::Camera::main();
  if (stage)
    targetChangeDisposable = stage->targetChangeAsObservable().Subscribe([this](StageTarget*) { OnTargetChange(); });
  if (uiFlow) resultUIShowDisposable = uiFlow->resultUIShowAsObservable().Subscribe([this] { OnResultUIActive(); });
  // Cached before the rifle's hole replaces it; any later, ResetDefaultSprite would only bring
  // back the rifle's picture.
  defaultSpriteCache = defaultSprite;
  // Stands in for the rifle injector, which sets the equipped rifle's hole.
  if (const Rifle* rifle = rifleSaver ? rifleSaver->SavedCurrentRifleRecord() : nullptr)
    if (rifle->bulletHole) defaultSprite = rifle->bulletHole;
  // Room for a long stage of misses, so recording allocates nothing.
  relativeVectors.reserve(32);
  uiBulletHoles.reserve(32);
}

void BulletHoleMaker::OnStageStart() {
  ClearUIBulletHole();
  ClearBulletHole();
}

void BulletHoleMaker::OnTargetChange() {
  ClearUIBulletHole();
  ClearBulletHole();
}

// PlaceUIBulletHole moved the holes under the paper, so each goes back under its pool before it is
// switched off. Refs whose object is gone are skipped. The shot record is emptied too, after which
// GetRelativeVectorCount gives 0.
void BulletHoleMaker::ClearUIBulletHole() {
  engine::SceneObject* home = uiBulletHolePool ? uiBulletHolePool->sceneObject() : nullptr;
  for (const auto& hole : uiBulletHoles) {
    engine::SceneObject* o = hole.get();
    if (!o) continue;
    if (home) o->SetParent(home, false);
    o->SetActive(false);
  }
  uiBulletHoles.clear();
  relativeVectors.clear();
}

void BulletHoleMaker::ClearBulletHole() {
  if (engine::SceneObject* o = bulletHole.get()) o->SetActive(false);
  bulletHole = nullptr;
}

void BulletHoleMaker::RecordShot(engine::Vector3 to, engine::Vector2 targetPos) {
  // An aim at (2, 0.6) with the target at (0.5, 1) is stored as (1.5, -0.4).
  relativeVectors.push_back({to.x - targetPos.x, to.y - targetPos.y});
}

void BulletHoleMaker::MakeDust(engine::Vector3 to) {
  if (pool) pool->GetObject(kDustPool, {to.x, to.y, to.z + kDustDepth});
}

void BulletHoleMaker::MakeTargetBulletHole(engine::Vector3 to, engine::Vector2 targetPos) {
  // Recorded before the pool is asked, so the shot counts even when no hole comes back.
  RecordShot(to, targetPos);
  engine::SceneObject* hole = pool ? pool->GetObject(kBulletHolePool, to) : nullptr;
  if (hole) {
    if (auto* sprite = hole->GetComponent<engine::SpriteRenderer>()) sprite->SetSprite(TargetHoleSprite());
    // One scene hole at a time: a second hit before the result replaces it.
    if (engine::SceneObject* previous = bulletHole.get(); previous && previous != hole) previous->SetActive(false);
    // If the pool hands the same object out again, it must not be switched off as the previous
    // hole, hence the previous != hole test.
    bulletHole = hole;
    Util::SetLocalScale(hole->transform(), InGameScaler::scale());
  }
  MakeDust(to);
}

void BulletHoleMaker::MakeDefaultBulletHole(engine::Vector3 to, engine::Vector2 targetPos) {
  RecordShot(to, targetPos);
  MakeDust(to);
}

SpritePtr BulletHoleMaker::TargetHoleSprite() const {
  const StageTarget* target = stage ? stage->Target() : nullptr;
  const Stage* data = target ? target->GetStageData() : nullptr;
  if (!data || data->target.IsDefaultBulletHole() || !data->target.bulletHole) return defaultSprite;
  return data->target.bulletHole;
}

void BulletHoleMaker::OnResultUIActive() {
  MakeUIBulletHole();
  ClearBulletHole();
  // The count is taken from relativeVectors, which the two calls above leave filled.
  SaveClearBulletNum();
}

void BulletHoleMaker::MakeUIBulletHole() {
  engine::SceneObject* mark = targetPaper ? targetPaper->GetTargetMarkTrans() : nullptr;
  engine::Camera* cam = mainCam ? mainCam.get() : engine::Camera::main();
  if (!mark || !cam || !uiBulletHolePool) {
    engine::Log::Warning("[ BulletHoleMaker ] no target paper mark, camera or UI hole pool: the paper stays blank");
    return;
  }
  // The mark's position is in screen pixels. It is taken into the world, the world offset is
  // added, and the sum is projected back, so the holes spread at the camera's current zoom: at 100
  // pixels a unit, (1.5, -0.4) lands 150 right of and 40 below the mark.
  const engine::Vector3 m = cam->ScreenToWorldPoint(mark->transform().position());
  // With no shots this wraps to the largest size_t, but the loop then never runs.
  const size_t last = relativeVectors.size() - 1;
  for (size_t i = 0; i < relativeVectors.size(); ++i) {
    const engine::Vector2 v = relativeVectors[i];
    PlaceUIBulletHole(cam->WorldToScreenPoint({m.x + v.x, m.y + v.y, 0}), i == last);
  }
}

// Call it only after MakeUIBulletHole's checks: uiBulletHolePool and targetPaper are used here
// without a test of their own.
void BulletHoleMaker::PlaceUIBulletHole(engine::Vector3 screenPoint, bool finalShot) {
  const engine::Quaternion turn = engine::Quaternion::Euler(0, 0, engine::Random::Range(0.0f, 360.0f));
  engine::SceneObject* hole = uiBulletHolePool->Take({screenPoint.x, screenPoint.y, 0}, turn);
  if (!hole) return;
  float s = InGameScaler::scale();
  auto* image = hole->GetComponent<engine::Image>();
  if (image) {
    if (finalShot) {
      image->SetSprite(TargetHoleSprite());
      hole->transform().SetRotation(engine::Quaternion::identity());
      Util::SetAlpha(*image, 1);
    } else {
      image->SetSprite(defaultSprite);
      Util::SetAlpha(*image, kFaintAlpha);
      s = engine::Random::Range(kFaintMinScale, InGameScaler::scale());
    }
    if (auto* rect = hole->GetComponent<engine::RectTransform>()) {
      // The size comes from the sprite, so this must follow SetSprite.
      image->SetNativeSize();
      Util::UpdatePivot(*image, *rect);
    }
  }
  // z stays 1: a flat scale would make the hole's matrix singular.
  hole->transform().SetLocalScale({s, s, 1});
  if (engine::SceneObject* root = targetPaper->GetUIBulletHolesRoot()) hole->SetParent(root, true);
  uiBulletHoles.emplace_back(hole);
}

void BulletHoleMaker::SaveClearBulletNum() {
  // A result without a shot saves nothing: as the smallest count is kept, a 0 would beat any real
  // one.
  if (!stageSaver || relativeVectors.empty()) return;
  // The shots, not the holes drawn: a hole a missing pool left out still
  // counts, so the stored best is never made smaller than the truth.
  stageSaver->SaveClearBulletNumber(stageSaver->SavedCurrentStageID(), GetRelativeVectorCount());
}

}  // namespace quorl
