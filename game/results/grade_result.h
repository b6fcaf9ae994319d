// The result panel's grade: the letter of this try's grade (as recorded at
// the hit) on success, the miss mark otherwise. Each time the panel shows,
// the badge container "GradeResultMedal" drops in from 200 units above its
// authored place over 0.5 s.
#pragma once

#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/stage.h"

namespace engine {
class Image;
class RectTransform;
class SceneObject;
}  // namespace engine

namespace quorl {

class ChallengeBullet;
class GradeSaver;

class GradeResult : public engine::Component {
 public:
  static constexpr float kMedalDrop = 200;
  static constexpr float kMedalDropDuration = 0.5f;

  // Authored.
  engine::Ref<engine::Image> abcdSprite;
  engine::Ref<engine::SceneObject> miss;
  std::vector<SpritePtr> successABCD;  // indexed by Grade: S, A, B, C

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void onEnable() override;

  const std::string& RemoteGradeMode() const { return remoteGradeMode; }

  static void Describe(engine::Fields<GradeResult>& f);

 private:
  void DropMedal();
  void ShowGrade();

  engine::Ref<ChallengeBullet> challengeBullet;
  engine::Ref<GradeSaver> gradeSaver;
  engine::Ref<engine::RectTransform> gradeResultMedalTrans;
  engine::Vector2 originGradeResultMedalPos{};
  std::string remoteGradeMode;
};

}  // namespace quorl
