// The base of every stage target and its small trait classes.
//
// A stage group's child "Target" carries one TargetBehaviour. When it becomes
// enabled it subscribes to the stage controller's target changes and makes
// itself the current target; every enabled target whose stage id equals the
// announced one resets (the comparison is by id, so the outgoing stage's
// target, still enabled during the pan, ignores the incoming one). When it is
// disabled it stops (OnStop) and unsubscribes.
//
// The current target answers the shot's questions: IsHitCondition() (the
// colliders on layer 8 being the other half), GetTargetPos() (the point the
// result screen centres on and bullet holes are recorded against),
// CalculateGrade() (the strict ring test of its GradePoint against the
// scope's locked aim) and GetSAim() (the bullseye AimHelper marks).
//
// Trait classes, each adding one reusable behaviour:
//   StaticTarget               every default
//   FixedPositionTarget        target point = own position + fix
//   AimPositionTarget          target point = scope's aim + fix
//   HitPositionTarget          target point = scope's aim
//   TargetPosAdjustableTarget  target point = the authored `target` object
//   SpriteChangableTarget      shows `hit` on hit, `normal` on reset
//   SoundingTarget             plays `soundName` on hit
//   RemovableTarget            hides `removeTarget` on hit, shows it on reset
//   PositionMemorableTarget    stores where it was hit under `prefMemoryKey`
//   RememberableTarget         shows objects where earlier stages were hit
//   ChosenTarget               shows what an earlier stage chose
//   ChoosableTarget            stores the name of what the shot hit
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/reactive/reactive.h"
#include "engine/render/sprite.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/game_behaviour.h"
#include "game/core/stage.h"
#include "game/core/stage_target.h"
#include "game/results/grade.h"
#include "lib/persistence/serializable_vector3.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace quorl {

class StageController;
class Scope;
class Bullet;
class GradePoint;

class TargetBehaviour : public GameBehaviour, public StageTarget {
 public:
  // Authored: the stage this target belongs to. Its id is written by the
  // stage controller.
  Stage* stageData = nullptr;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

  virtual bool IsHitCondition() { return true; }
  // The target's own world position.
  engine::Vector3 GetTargetPos() override;
  // S without a GradePoint; else the first ring (S, A, B) whose radius is
  // strictly greater than the XY distance from the bullseye to the aim, else C.
  virtual Grade CalculateGrade();
  // The bullseye; null without a GradePoint.
  virtual engine::Transform* GetSAim();

  Stage* GetStageData() const override { return stageData; }
  engine::Component& TargetComponent() override { return *this; }
  // Makes this target the controller's current one.
  void InjectTarget();
  void OnTargetChange(StageTarget* target);

  static void Describe(engine::Fields<TargetBehaviour>& f);

 protected:
  // Back to the authored local position (stageData.target.position).
  virtual void OnReset();
  virtual void OnStop() {}

  bool IsThisTargetClear() const;
  // The scope's locked aim point; the origin (logged once) without a scope.
  engine::Vector3 AimPoint();
  GradePoint* gradePoint() const { return gradePoint_.get(); }
  // Grades and marks against `point` instead of the one found at onCreate.
  void SetGradePoint(GradePoint* point);

  engine::Ref<StageController> stage;
  engine::Ref<Scope> scope;

 private:
  engine::Ref<GradePoint> gradePoint_;
  engine::Subscription onTargetChangedisposable;
  bool reportedNoScope = false;
};

class StaticTarget : public TargetBehaviour {
 public:
  static void Describe(engine::Fields<StaticTarget>& f) { f.Base<TargetBehaviour>(); }
};

class FixedPositionTarget : public TargetBehaviour {
 public:
  engine::Vector3 fix{};  // authored

  engine::Vector3 GetTargetPos() override;
  static void Describe(engine::Fields<FixedPositionTarget>& f);
};

class AimPositionTarget : public TargetBehaviour {
 public:
  engine::Vector3 fix{};  // authored

  engine::Vector3 GetTargetPos() override;
  static void Describe(engine::Fields<AimPositionTarget>& f);
};

class HitPositionTarget : public TargetBehaviour {
 public:
  engine::Vector3 GetTargetPos() override;
  static void Describe(engine::Fields<HitPositionTarget>& f) { f.Base<TargetBehaviour>(); }
};

class TargetPosAdjustableTarget : public TargetBehaviour {
 public:
  // Authored; without it the target point is the target's own position.
  engine::Ref<engine::SceneObject> target;

  engine::Vector3 GetTargetPos() override;
  static void Describe(engine::Fields<TargetPosAdjustableTarget>& f);
};

class SpriteChangableTarget : public TargetBehaviour {
 public:
  // Authored.
  engine::Ref<engine::SpriteRenderer> changeSpriteRenderer;
  SpritePtr normal;
  SpritePtr hit;

  void OnPlayHit() override;
  static void Describe(engine::Fields<SpriteChangableTarget>& f);

 protected:
  void OnReset() override;

 private:
  void Show(const SpritePtr& sprite);
};

class SoundingTarget : public TargetBehaviour {
 public:
  std::string soundName;  // authored

  void OnPlayHit() override;
  static void Describe(engine::Fields<SoundingTarget>& f);
};

class RemovableTarget : public TargetBehaviour {
 public:
  std::vector<engine::Ref<engine::SceneObject>> removeTarget;  // authored

  void OnPlayHit() override;
  static void Describe(engine::Fields<RemovableTarget>& f);

 protected:
  void OnReset() override;
  // Hides every object of removeTarget.
  virtual void OnRemove();
};

class PositionMemorableTarget : public TargetBehaviour {
 public:
  std::string prefMemoryKey;  // authored

  // Stores the hit's offset from the target (aim minus own world position).
  void OnPlayHit() override;
  void LeaveMemory(const Orvo::SerializableVector3& offset);
  static void Describe(engine::Fields<PositionMemorableTarget>& f);

 protected:
  // The offset stored under `key`; (0, 0, 0) when absent, empty or corrupt
  // (corrupt is logged).
  engine::Vector3 Remember(std::string_view key) const;
};

class RememberableTarget : public PositionMemorableTarget {
 public:
  struct Rememberable {
    std::string prefKey;                         // written by an earlier PositionMemorableTarget
    engine::Ref<engine::SceneObject> transform;  // shown at the remembered place
    static void Describe(engine::Fields<Rememberable>& f);
  };

  std::vector<Rememberable> rememberable;  // authored

  void OnInject(engine::Injector& injector) override;
  // The object the bullet hit, else the target itself.
  engine::Vector3 GetTargetPos() override;
  static void Describe(engine::Fields<RememberableTarget>& f);

 protected:
  void OnReset() override;

 private:
  // Hides every remembered object, then shows each at its remembered local
  // position divided by InGameScaler::scale().
  void RememberTargets();

  engine::Ref<Bullet> bullet;
};

class ChosenTarget : public TargetBehaviour {
 public:
  struct ChosenInfo {
    std::string prefValue;  // the name of the object shot in the choosing stage
    SpritePtr sprite;
    engine::Vector3 pos{};
    static void Describe(engine::Fields<ChosenInfo>& f);
  };
  struct Chosen {
    std::string chosenPrefKey;  // written by an earlier ChoosableTarget
    std::string defaultPrefValue;
    engine::Ref<engine::SpriteRenderer> chosenRenderer;
    std::vector<ChosenInfo> info;
    static void Describe(engine::Fields<Chosen>& f);
  };

  std::vector<Chosen> chosen;  // authored

  static void Describe(engine::Fields<ChosenTarget>& f);

  // The position of the option of `entry` whose prefValue equals `prefValue`
  // (ordinal, case-sensitive), or -1. Only the entry's own options count.
  static int IndexOf(const Chosen& entry, std::string_view prefValue);

 protected:
  void OnReset() override;
  // For each entry: the stored choice (its default when the key is absent)
  // on its renderer. A stored value matching none of the entry's options is
  // logged and shows the default value's option, else option 0.
  void ShowChosen();

 private:
  void ShowEntry(const Chosen& entry, size_t entryIndex);
};

class ChoosableTarget : public TargetBehaviour {
 public:
  // Authored.
  std::string choosePrefKey;
  std::string defaultPrefValue;

  void OnInject(engine::Injector& injector) override;
  // Stores the name of the object the bullet hit, or defaultPrefValue.
  void OnPlayHit() override;
  // The object the bullet hit, else the target itself.
  engine::Vector3 GetTargetPos() override;
  static void Describe(engine::Fields<ChoosableTarget>& f);

 private:
  engine::Ref<Bullet> bullet;
};

// "stage 12 ("/StageController/Stage12/Target")": where a target's log
// lines point the author to (stage 0 without stage data).
std::string TargetPlace(const TargetBehaviour& target);

// Logs a fault of a target's authoring (a missing child, an empty list) as a
// warning naming its stage and object, with what the target does instead:
// `[ Tag ] stage 12 ("Stage12/Target"): no "Wave"; the target stays still`.
void LogTargetProblem(const TargetBehaviour& target, std::string_view tag, std::string_view problem,
                      std::string_view consequence = {});

// What a mover without one of its parts does instead.
inline constexpr std::string_view kTargetStaysStill = "the target stays still";

// How far below a target FindTargetPart looks.
enum class PartDepth {
  Children,     // its direct children only
  Descendants,  // every object below it, depth first
};

// The object named `name` below `target`, or null. A missing one is logged
// through LogTargetProblem as `no child named "Name"`, with `consequence`:
//   shadow = FindTargetPart(*this, "Ball", "Shadow");
//   hand = FindTargetPart(*this, "Monster", "Hand", "it cannot wave", PartDepth::Children);
engine::SceneObject* FindTargetPart(const TargetBehaviour& target, std::string_view tag, std::string_view name,
                                    std::string_view consequence = {}, PartDepth depth = PartDepth::Descendants);

}  // namespace quorl
