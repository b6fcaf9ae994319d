// A queue of tasks handled after a delay of real time, on the component's own
// routine. Tasks are handled in booking order, each no earlier than its own
// time: a later booking with a shorter delay waits for the ones before it.
// Slots are recycled once the queue has run empty, so a steady rhythm of
// bookings allocates nothing after the first round. Deactivating the object
// ends the routine; the next Book restarts it and the queue is kept.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/time/time.h"

namespace Orvo::ScheduledTask {

template <class T>
class ScheduledTasker : public engine::Component {
 public:
  struct ScheduledTask {
    T task{};
    float targetRealTime = 0;
  };

  // Slots reserved at the first booking.
  int startCapacity = 8;

  // Handles `task` once `delay` seconds of real time have passed.
  void Book(T task, float delay) {
    ScheduledTask& slot = CreateScheduledTask();
    slot.task = std::move(task);
    slot.targetRealTime = engine::Time::realtimeSinceStartup() + delay;
    if (!process && isActiveAndEnabled()) process = StartRoutine(Process());
  }
  // Drops every booked task.
  void Clear() {
    if (process) StopRoutine(process);
    process = {};
    ResetCursor();
  }
  int PendingCount() const { return lastTaskCursor - handleTaskCursor; }

 protected:
  virtual void HandleTask(T task) = 0;
  void onDisable() override { process = {}; }

 private:
  engine::Routine Process() {
    while (handleTaskCursor < lastTaskCursor) {
      co_await engine::NextFrame();
      while (handleTaskCursor < lastTaskCursor && IsTimeToHandle(recyclableScheduledTasks[handleTaskCursor])) {
        T task = std::move(recyclableScheduledTasks[handleTaskCursor].task);
        ++handleTaskCursor;
        HandleTask(std::move(task));
      }
    }
    ResetCursor();
    process = {};
  }
  bool IsTaskFull() const { return static_cast<size_t>(lastTaskCursor) >= recyclableScheduledTasks.size(); }
  bool IsTimeToHandle(const ScheduledTask& task) const {
    return engine::Time::realtimeSinceStartup() >= task.targetRealTime;
  }
  ScheduledTask& CreateScheduledTask() {
    if (recyclableScheduledTasks.empty())
      recyclableScheduledTasks.reserve(static_cast<size_t>(std::max(startCapacity, 1)));
    if (IsTaskFull()) recyclableScheduledTasks.emplace_back();
    return recyclableScheduledTasks[static_cast<size_t>(lastTaskCursor++)];
  }
  void ResetCursor() {
    lastTaskCursor = 0;
    handleTaskCursor = 0;
  }

  std::vector<ScheduledTask> recyclableScheduledTasks;
  int lastTaskCursor = 0;
  int handleTaskCursor = 0;
  engine::RoutineHandle process;
};

}  // namespace Orvo::ScheduledTask
