// Special stages: jokes about the game and its world, and one stage whose
// outcome is a choice rather than aim.
//
//   Boss           a chat with the boss: the message box cycles through the
//                  candidate replies, 1.2 s each; the shot sends the one
//                  showing and the boss answers. Reply `poop` earns S, every
//                  other one C, wherever the shot landed
//   Rate           a store rating screen, graded on the rings under
//                  "AndroidRate" (shown on every platform)
//   MessageTarget  a message badge shot away (scaled to 0)
//   SkipTarget     a stage that is itself a skip button
//   ComingSoonDev  the last stage: the developer at work, the notice
//                  "NextStageComingSoon" shown only while no later stage exists
//   YoutubeVs      two rival channels; the shot subscribes to the one hit
//
// Only Boss changes the outcome; the others change what the stage shows.
// A missing named child is logged with the stage; the target then works
// without it (its target point falls back to its own position).
#pragma once

#include <optional>
#include <vector>

#include "engine/math/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/targets/target_behaviour.h"
#include "game/targets/timed_exposure_targets.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace Orvo::Animation {
class SpriteFrameAnimation;
}

namespace quorl {

// ---- Boss ----

// The cycle starts at each reset with reply 1 (reply 0 with a single one),
// then 2, 3, ... wrapping to 0. A hit stops it; the reply showing stays, its
// answer pops up in "Response" and the send button's flip book stops.
//
// Replies and answers pair by index. A boss with no reply, or with fewer
// answers than replies, is logged at onCreate, shows what it has and grades
// C: a broken chat never awards the top grade.
class Boss : public TargetBehaviour, public ExposureForecast {
 public:
  static constexpr float kChoiceSeconds = 1.2f;
  static constexpr float kResponsePopSeconds = 0.3f;
  static constexpr int poop = 2;  // the reply that earns S
  static constexpr float kReach = 0.45f;

  // Authored.
  std::vector<engine::Ref<engine::SceneObject>> editTextChoose;
  std::vector<engine::Ref<engine::SceneObject>> response;

  void onCreate() override;
  void OnPlayHit() override;
  Grade CalculateGrade() override;
  // The send button while the reply showing when a shot arrives would be
  // `poop`; nothing otherwise.
  std::optional<Exposure> ExposureAt(float secondsAhead) const override;

  int ChoiceCursor() const { return choiceCursor; }
  // The reply the cycle shows `elapsed` seconds after the reset.
  int ReplyAt(float elapsed) const;

  static void Describe(engine::Fields<Boss>& f);

 protected:
  void OnReset() override;
  void OnStop() override;

 private:
  engine::Routine Choose();
  void ShowOnly(const std::vector<engine::Ref<engine::SceneObject>>& objects, int index);
  bool IsWellFormed() const;

  int choiceCursor = 0;
  engine::RoutineHandle choose;
  engine::Ref<engine::SceneObject> responseTrans;
  engine::Ref<Orvo::Animation::SpriteFrameAnimation> sendButtonAnim;
  float cycleStartedAt = -1;
  bool choosing = false;
};

// ---- Rate ----

class Rate : public TargetBehaviour {
 public:
  void onCreate() override;
  static void Describe(engine::Fields<Rate>& f) { f.Base<TargetBehaviour>(); }

 protected:
  void OnReset() override;

 private:
  engine::Ref<engine::SceneObject> android;
  engine::Ref<engine::SceneObject> ios;
};

// ---- MessageTarget ----

class MessageTarget : public RemovableTarget {
 public:
  static constexpr float kShrinkSeconds = 0.15f;

  void onCreate() override;
  static void Describe(engine::Fields<MessageTarget>& f) { f.Base<RemovableTarget>(); }

 protected:
  void OnReset() override;
  // The badge shrinks away; the removeTarget objects stay.
  void OnRemove() override;

 private:
  engine::Ref<engine::SceneObject> messageBadgeTrans;
};

// ---- SkipTarget ----

class SkipTarget : public TargetBehaviour {
 public:
  static constexpr float kTargetShift = 1.5f;

  engine::Vector3 GetTargetPos() override;
  static void Describe(engine::Fields<SkipTarget>& f) { f.Base<TargetBehaviour>(); }

 protected:
  void OnReset() override;
};

// ---- ComingSoonDev ----

// The developer's place is recorded in the stage group's space: the last
// stage is created while it still slides in beside the screen.
class ComingSoonDev : public TargetBehaviour {
 public:
  static constexpr engine::Vector3 kBob{0, 0.025f, 0};
  static constexpr float kBobSeconds = 0.5f;
  static constexpr float kLightLow = 0.8f;
  static constexpr float kLightSeconds = 4.0f;

  void onCreate() override;
  void onStart() override;
  void onDisable() override;

  static void Describe(engine::Fields<ComingSoonDev>& f) { f.Base<TargetBehaviour>(); }

 protected:
  void OnReset() override;

 private:
  void KillTweens();

  engine::Ref<engine::SceneObject> devTrans;
  engine::Vector3 devInitPos{};
  engine::Ref<engine::SpriteRenderer> lightSprite;
};

// ---- YoutubeVs ----

class YoutubeVs : public TargetBehaviour {
 public:
  static constexpr float kButtonRise = 1.0f;
  static constexpr float kOwnRise = 0.7f;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void OnPlayHit() override;
  // Above the subscribe button of the channel the bullet hit, else above
  // the target itself.
  engine::Vector3 GetTargetPos() override;

  static void Describe(engine::Fields<YoutubeVs>& f) { f.Base<TargetBehaviour>(); }

 protected:
  void OnReset() override;

 private:
  // "Fizzo" or "Kappax" when the bullet hit one; else nothing.
  const engine::SceneObject* HitChannel() const;
  void Subscribe(bool fizzo);

  engine::Ref<Bullet> bullet;
  engine::Ref<engine::SceneObject> fizzoSubButton;
  engine::Ref<engine::SceneObject> kappaxSubButton;
  engine::Ref<engine::SceneObject> fizzoSubCompleteButton;
  engine::Ref<engine::SceneObject> kappaxSubCompleteButton;
};

}  // namespace quorl
