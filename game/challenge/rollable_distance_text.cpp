/*
 * Drives a text counter from events. A target change sets the number at once, a shot rolls it to
 * 0, and a rifle change only alters the speed that later rolls use. A play start schedules the
 * delayed return to the distance. The injected sources are optional: each is subscribed to only if
 * it was resolved.
 */
#include "game/challenge/rollable_distance_text.h"

#include <algorithm>
#include <cmath>

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "game/core/rifle.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_target.h"
#include "game/rifles/rifle_saver.h"
#include "game/shooting/sniper.h"
#include "lib/tween/tweeners.h"

namespace quorl {

namespace {
constexpr const char* kResetDistance = "ResetDistance";
constexpr float kDefaultSpeed = 100;
}  // namespace

void RollableDistanceText::OnInject(engine::Injector& injector) {
  GameBehaviour::OnInject(injector);
  stage = injector.Resolve<StageController>();
  sniper = injector.Resolve<Sniper>();
  rifleSaver = injector.Resolve<RifleSaver>();
}

void RollableDistanceText::onCreate() {
  textCounter = GetComponent<Orvo::Tween::TextCounter>();
  if (!textCounter)
    engine::Log::Warningf("[ RollableDistanceText ] no TextCounter on \"{}\"; the distance is not shown",
                          sceneObject()->path());
  if (stage) {
    targetChangeDisposable =
        stage->targetChangeAsObservable().Subscribe([this](StageTarget* target) { OnTargetChange(target); });
    // A target announced before this read-out was created still shows.
    if (StageTarget* target = stage->Target()) OnTargetChange(target);
  }
  if (sniper) shootAnimStartDisposable = sniper->shootAnimStartAsObservable().Subscribe([this] { Roll(); });
  if (rifleSaver) {
    // Without a saved rifle record the speed stays at its initial 100 until a rifle change
    // arrives.
    if (const Rifle* rifle = rifleSaver->SavedCurrentRifleRecord()) SetBulletSpeed(static_cast<float>(rifle->speed));
    rifleChangeDisposable = rifleSaver->savedCurrentRifleChangeStreamAsObservable().Subscribe(
        [this](const Rifle* rifle) { SetBulletSpeed(static_cast<float>(rifle->speed)); });
  }
}

void RollableDistanceText::SetBulletSpeed(float speedPercent) { bulletSpeedPercent = speedPercent; }

float RollableDistanceText::RollDuration(float timeDistance) const {
  // A broken speed would divide by zero or carry NaN past std::max.
  const float speed = std::isfinite(bulletSpeedPercent) && bulletSpeedPercent > 0 ? bulletSpeedPercent : kDefaultSpeed;
  // A figure of 2.6 at speed 100 gives 2.6 x 1 x 5/13 = 1 s; at speed 200 it gives 0.5 s.
  const float d = timeDistance * (kDefaultSpeed / speed) * kFlightScale;
  // The finite check is needed because std::max returns its first argument when that is NaN.
  return std::isfinite(d) ? std::max(d, kMinRollDuration) : kMinRollDuration;
}

int RollableDistanceText::CurrentDistance() const {
  const StageTarget* target = stage ? stage->Target() : nullptr;
  return target ? target->Info().MDistance() : 0;
}

void RollableDistanceText::OnTargetChange(StageTarget* target) {
  Orvo::Tween::TextCounter* counter = textCounter.get();
  if (!counter) return;
  // Stopped before the new number is set, so a roll still running cannot count over it.
  counter->Stop();
  counter->Set(target ? target->Info().MDistance() : 0);
}

void RollableDistanceText::Roll() {
  Orvo::Tween::TextCounter* counter = textCounter.get();
  const StageTarget* target = stage ? stage->Target() : nullptr;
  // Without a target there is no distance to roll from, so the shown number stays.
  if (!counter || !target) return;
  const TargetInfo info = target->Info();
  counter->Play(info.MDistance(), 0, RollDuration(info.TimeDistance()));
}

void RollableDistanceText::OnPlayStart() {
  // A new play start within the second restarts the wait instead of leaving an earlier reset
  // queued.
  CancelInvoke(kResetDistance);
  Invoke(kResetDistance, 1.0f, [this] { ResetDistance(); });
}

void RollableDistanceText::ResetDistance() {
  Orvo::Tween::TextCounter* counter = textCounter.get();
  if (!counter) return;
  counter->Stop();
  counter->Set(CurrentDistance());
}

void RollableDistanceText::OnGameResume(bool isChangeStage) {
  if (!isChangeStage) return;
  // Only the roll ends here; the number is left for OnTargetChange or ResetDistance to set.
  if (Orvo::Tween::TextCounter* counter = textCounter.get()) counter->Stop();
}

}  // namespace quorl
