// The reload timer's minutes and seconds, each on a two-digit display
// (PositiveIntTextAggregator on the same object). The timer is the one on
// "RestReloadTime", the displays' grandparent; they follow its change
// callbacks from onCreate on, so the first display already shows.
#pragma once

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace Orvo::Scheduler {
class Timer;
}
namespace Orvo::UI {
class PositiveIntTextAggregator;
}

namespace quorl {

// What both displays share: the aggregator, the timer, and the subscription.
class ReloadTimeDisplay : public engine::Component {
 public:
  void onCreate() override;

 protected:
  virtual engine::Observable<int> Part(const Orvo::Scheduler::Timer& timer) const = 0;

 private:
  void Show(int value);

  engine::Ref<Orvo::UI::PositiveIntTextAggregator> textAggregator;
  engine::Subscription changeDisposable;
};

class ReloadMinute : public ReloadTimeDisplay {
 public:
  static void Describe(engine::Fields<ReloadMinute>&) {}

 protected:
  engine::Observable<int> Part(const Orvo::Scheduler::Timer& timer) const override;
};

class ReloadSecond : public ReloadTimeDisplay {
 public:
  static void Describe(engine::Fields<ReloadSecond>&) {}

 protected:
  engine::Observable<int> Part(const Orvo::Scheduler::Timer& timer) const override;
};

}  // namespace quorl
