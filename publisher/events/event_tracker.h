// The SDK's event trackers: stage and custom events fanned out to every
// registered tracker. The one tracker is AttributionEventTracker, which sends
// to the attribution service once the SDK has started:
//   TryStage   -> "Try" {stageName, stageNum}
//   ClearStage -> "Stage10" / "Stage20" / "Stage30" first (whatever the
//                 state), then "Clear" {stageName, stageNum}
//   LogCustomEvent / LogEvent -> the event with its parameters; the log
//                 names the keys only (values may identify the player).
// Main thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/events_log.h"

namespace Pellam {

class IEventTracker {
 public:
  virtual ~IEventTracker() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize() = 0;
  virtual void TryStage(int stageNum, const std::string& stageName) = 0;
  virtual void ClearStage(int stageNum, const std::string& stageName) = 0;
  virtual void LogCustomEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters) = 0;
  virtual void LogEvent(const std::string& eventName, const engine::EventParameters& parameters) = 0;
};

class AttributionEventTracker final : public IEventTracker,
                                      public std::enable_shared_from_this<AttributionEventTracker> {
 public:
  bool IsInitialized() const override { return _isInitialized; }
  void Initialize() override;
  void TryStage(int stageNum, const std::string& stageName) override;
  void ClearStage(int stageNum, const std::string& stageName) override;
  void LogCustomEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters) override;
  void LogEvent(const std::string& eventName, const engine::EventParameters& parameters) override;

 private:
  bool _isInitialized = false;
  bool waitingForSdk_ = false;
};

class EventTracker {
 public:
  // The start-up hook: registers the attribution tracker, warns once that
  // the SDK has no analytics tracker in this build, and initialises all.
  static void RegisterTrackers();
  static void TryStage(int stageNum, const std::string& stageName);
  static void ClearStage(int stageNum, const std::string& stageName);
  static void LogCustomEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters);
  static void LogEvent(const std::string& eventName, const engine::EventParameters& parameters);

  static std::vector<std::shared_ptr<IEventTracker>>& _eventTrackers();
};

}  // namespace Pellam
