// The game's analytics facades.
//
// Orvo::Analysis::Analytics passes named events with one integer value to
// its logger. The logger attached at creation writes them through the
// engine's analytics service (events.jsonl); with none attached, LogEvent
// does nothing and IsInitialized() is false.
//
// Orvo::Third::AppEventsManager sends the social network's app events (an
// integer value or a parameter map) through the engine's social service
// (events.jsonl). Its initialisation and visibility callbacks are offered for
// a social SDK that reports them; nothing wires them up at start.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/services/events_log.h"
#include "lib/persistence/singleton.h"

namespace Orvo::Analysis {

class IEventLoggable {
 public:
  virtual ~IEventLoggable() = default;
  virtual bool IsInitialized() = 0;
  virtual void LogEvent(std::string_view eventName, int value) = 0;
};

// Writes through the running engine's analytics service.
class ServiceEventLogger final : public IEventLoggable {
 public:
  bool IsInitialized() override;
  void LogEvent(std::string_view eventName, int value) override;
};

class Analytics final : public Orvo::Pattern::Singleton<Analytics> {
 public:
  std::shared_ptr<IEventLoggable> logger = std::make_shared<ServiceEventLogger>();

  void LogEvent(std::string_view eventName, int value);
  bool IsInitialized();

  static void Describe(engine::Fields<Analytics>&) {}
};

}  // namespace Orvo::Analysis

namespace Orvo::Third {

class AppEventsManager : public Orvo::Pattern::Singleton<AppEventsManager> {
 public:
  virtual bool IsInitialized();
  virtual void LogEvent(std::string_view eventName, int value);
  virtual void LogEvent(std::string_view eventName, const engine::EventParameters& parameters);

  // The social SDK's callbacks.
  void OnSocialInitialized();
  // Hidden: game time holds at 0 until shown again.
  void OnHideGame(bool isGameShown);

  void onDestroy() override;

  static void Describe(engine::Fields<AppEventsManager>&) {}
};

}  // namespace Orvo::Third
