/*
 * Feeds a timer's minute and second streams into text displays. On creation the shared base finds
 * its aggregator and the timer two levels up, asks the subclass through Part which stream to
 * follow, and passes each value on to Show.
 */
#include "game/challenge/reload_displays.h"

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "lib/timer/timer.h"
#include "lib/ui/positive_int_text_aggregator.h"

namespace quorl {

namespace {
constexpr const char* kTimerObject = "RestReloadTime";

// The name is checked as well as the depth, so a Timer on some other grandparent is not picked up
// by mistake.
Orvo::Scheduler::Timer* GrandparentTimer(engine::SceneObject* self) {
  engine::SceneObject* parent = self ? self->parent() : nullptr;
  engine::SceneObject* grandparent = parent ? parent->parent() : nullptr;
  if (!grandparent || grandparent->name() != kTimerObject) return nullptr;
  return grandparent->GetComponent<Orvo::Scheduler::Timer>();
}
}  // namespace

void ReloadTimeDisplay::onCreate() {
  textAggregator = GetComponent<Orvo::UI::PositiveIntTextAggregator>();
  Orvo::Scheduler::Timer* timer = GrandparentTimer(sceneObject());
  if (!timer || !textAggregator) {
    engine::Log::Warningf("[ {} ] \"{}\" needs a PositiveIntTextAggregator and the Timer of its grandparent \"{}\"",
                          TypeName(), sceneObject()->path(), kTimerObject);
    // Leaves without a subscription, so Show is not called.
    return;
  }
  changeDisposable = Part(*timer).Subscribe([this](int value) { Show(value); });
}

void ReloadTimeDisplay::Show(int value) {
  if (auto* aggregator = textAggregator.get()) aggregator->SetText(value);
}

engine::Observable<int> ReloadMinute::Part(const Orvo::Scheduler::Timer& timer) const {
  return timer.onChangeMinuteAsObservable();
}

engine::Observable<int> ReloadSecond::Part(const Orvo::Scheduler::Timer& timer) const {
  return timer.onChangeSecondAsObservable();
}

}  // namespace quorl
