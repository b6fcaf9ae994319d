/*
 * Hands stage and custom events to the trackers kept in the running engine's TrackerState.
 * RegisterTrackers() has to run first, since until then the list is empty and an event reaches
 * nobody. The attribution tracker starts out closed and opens once Halcyx is initialized; events
 * before that are dropped with a warning, not queued, apart from the markers for stages 10, 20 and
 * 30. LogCustomEvent() turns its map into the engine's parameter list and then shares the path of
 * LogEvent().
 */
#include "publisher/events/event_tracker.h"

#include <fmt/format.h>

#include "engine/services/sdk_services.h"
#include "publisher/core/halcyx.h"
#include "publisher/core/halcyx_logger.h"
#include "publisher/events/tracker_state.h"

namespace Pellam {

namespace {
engine::AttributionService& Attribution() { return *engine::SdkServices::Of(engine::Engine::Current()).attribution; }
constexpr const char* kNotInitialized = "Event Tracker is NOT initialized!";
}  // namespace

// The first caller creates the state and gives it to the engine; later callers find that same
// object.
TrackerState& TrackerState::Current() {
  engine::Engine& e = engine::Engine::Current();
  if (TrackerState* s = e.Get<TrackerState>()) return *s;
  return *e.Add(std::make_unique<TrackerState>());
}

// ---- registry ----

std::vector<std::shared_ptr<IEventTracker>>& EventTracker::_eventTrackers() { return TrackerState::Current().trackers; }

void EventTracker::RegisterTrackers() {
  auto& trackers = _eventTrackers();
  // Without this a second call would leave two trackers, and each event would be sent twice.
  trackers.clear();
  trackers.push_back(std::make_shared<AttributionEventTracker>());
  // The SDK carries no tracker for the analytics service: the warning tells
  // whoever integrates it that these events reach attribution alone. The
  // game's own analytics facades (Orvo::Analysis) write through the engine's
  // service and are not concerned.
  HalcyxLogger::Warn(
      "The SDK has no analytics tracker in this build: its stage and custom events go to the attribution service "
      "only.");
  for (const auto& t : std::vector(trackers)) t->Initialize();
}

// Each call walks a copy, so a tracker may register or drop trackers; an
// exception from one tracker ends the walk and goes to the caller.
void EventTracker::TryStage(int stageNum, const std::string& stageName) {
  for (const auto& t : std::vector(_eventTrackers())) t->TryStage(stageNum, stageName);
}

void EventTracker::ClearStage(int stageNum, const std::string& stageName) {
  for (const auto& t : std::vector(_eventTrackers())) t->ClearStage(stageNum, stageName);
}

void EventTracker::LogCustomEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters) {
  for (const auto& t : std::vector(_eventTrackers())) t->LogCustomEvent(eventName, parameters);
}

void EventTracker::LogEvent(const std::string& eventName, const engine::EventParameters& parameters) {
  for (const auto& t : std::vector(_eventTrackers())) t->LogEvent(eventName, parameters);
}

// ---- attribution tracker ----

void AttributionEventTracker::Initialize() {
  if (!Halcyx::isInitialized()) {
    // One pending callback is enough: further calls before the SDK starts end here and add no
    // second one.
    if (waitingForSdk_) return;
    waitingForSdk_ = true;
    // The callback can outlive the tracker, for instance when RegisterTrackers() clears the list,
    // so it must not hold a bare `this`. The tracker has to be owned by a shared_ptr, or this
    // pointer is empty and the callback does nothing.
    std::weak_ptr<AttributionEventTracker> self = weak_from_this();
    Halcyx::AddOnHalcyxInitialized([self] {
      if (auto t = self.lock()) {
        t->waitingForSdk_ = false;
        t->Initialize();
      }
    });
    return;
  }
  if (_isInitialized) {
    HalcyxLogger::Info("Event Tracker is already initialized!");
    return;
  }
  HalcyxLogger::Info("Initialize Event Tracker");
  _isInitialized = true;
}

void AttributionEventTracker::TryStage(int stageNum, const std::string& stageName) {
  if (!_isInitialized) {
    HalcyxLogger::Warn(kNotInitialized);
    return;
  }
  HalcyxLogger::Info(fmt::format("TryStage: {} ({})", stageNum, stageName));
  Attribution().TrackEvent("Try", {{"stageName", stageName}, {"stageNum", int64_t{stageNum}}});
}

void AttributionEventTracker::ClearStage(int stageNum, const std::string& stageName) {
  // Stands before the check on purpose of order: clearing stage 20 too early still sends "Stage20"
  // but no "Clear", while stage 11 after the start sends "Clear" alone.
  if (stageNum == 10 || stageNum == 20 || stageNum == 30) Attribution().TrackEvent(fmt::format("Stage{}", stageNum));
  if (!_isInitialized) {
    HalcyxLogger::Warn(kNotInitialized);
    return;
  }
  HalcyxLogger::Info(fmt::format("ClearStage: {} ({})", stageNum, stageName));
  Attribution().TrackEvent("Clear", {{"stageName", stageName}, {"stageNum", int64_t{stageNum}}});
}

namespace {
// The event and its keys, one per line; values may identify the player.
std::string DescribeKeys(const std::string& eventName, const engine::EventParameters& parameters) {
  std::string text = "Event: " + eventName;
  for (const auto& [key, value] : parameters) text += "\n" + key + " : (value not logged)";
  return text;
}
}  // namespace

void AttributionEventTracker::LogCustomEvent(const std::string& eventName,
                                             const std::map<std::string, std::string>& parameters) {
  engine::EventParameters converted;
  // The map yields its keys in sorted order, so "item" comes before "player" however the caller
  // wrote them. Values stay text, even numeric ones.
  for (const auto& [key, value] : parameters) converted.push_back({key, value});
  LogEvent(eventName, converted);
}

void AttributionEventTracker::LogEvent(const std::string& eventName, const engine::EventParameters& parameters) {
  if (!_isInitialized) {
    HalcyxLogger::Warn(kNotInitialized);
    return;
  }
  // A bare name cannot be sent this way; the stage markers have no parameters either, but call
  // TrackEvent() directly.
  if (parameters.empty()) {
    HalcyxLogger::Info(eventName + " is logged without any parameters; nothing is sent.");
    return;
  }
  Attribution().TrackEvent(eventName, parameters);
  HalcyxLogger::Info(DescribeKeys(eventName, parameters));
}

}  // namespace Pellam
