// The measurement services the publisher SDK and the game's facades talk to:
// attribution, the social network's app events and analytics. The local
// implementations append each event to the EventsLog (events.jsonl); the
// keys they are started with and the user id they are given are never
// written. Calls may come from any thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/events_log.h"

namespace engine {

// One ad-revenue report as the attribution service takes it.
struct AdRevenueRecord {
  std::string adPlatform;
  std::string currency;
  double revenue = 0;
  std::string adUnitId;
  std::string networkName;
  std::string placement;
  std::string adType;
};

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  virtual void Initialize(const std::string& apiKey, const std::string& secretKey) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void SetCustomUserId(const std::string& userId) = 0;
  virtual void RegisterAdNetworkAttribution() = 0;
  virtual void TrackEvent(std::string_view name, const EventParameters& parameters = {}) = 0;
  virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
};

class SocialService {
 public:
  virtual ~SocialService() = default;
  virtual bool IsInitialized() const = 0;
  // `done` runs when the SDK is up (or failed: IsInitialized() tells).
  virtual void Initialize(std::function<void()> done) = 0;
  virtual void ActivateApp() = 0;
  // "LDU" with country and state (limited data use), or no options at all.
  virtual void SetDataProcessingOptions(const std::string& options, int country, int state) = 0;
  virtual void LogAppEvent(std::string_view name, const EventParameters& parameters = {}) = 0;
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual bool IsInitialized() const = 0;
  virtual void LogEvent(std::string_view name, int value) = 0;
};

class LocalAttribution final : public AttributionService {
 public:
  explicit LocalAttribution(std::shared_ptr<EventsLog> events) : events_(std::move(events)) {}
  void Initialize(const std::string& apiKey, const std::string& secretKey) override;
  bool IsInitialized() const override { return initialized_; }
  void SetCustomUserId(const std::string& userId) override;
  void RegisterAdNetworkAttribution() override;
  void TrackEvent(std::string_view name, const EventParameters& parameters = {}) override;
  void TrackAdRevenue(const AdRevenueRecord& record) override;

 private:
  std::shared_ptr<EventsLog> events_;
  std::atomic<bool> initialized_{false};
};

class LocalSocial final : public SocialService {
 public:
  explicit LocalSocial(std::shared_ptr<EventsLog> events) : events_(std::move(events)) {}
  bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void()> done) override;
  void ActivateApp() override;
  void SetDataProcessingOptions(const std::string& options, int country, int state) override;
  void LogAppEvent(std::string_view name, const EventParameters& parameters = {}) override;

  // Makes Initialize fail (throws), as a broken SDK does.
  bool failInitialize = false;

 private:
  std::shared_ptr<EventsLog> events_;
  std::atomic<bool> initialized_{false};
};

class LocalAnalytics final : public AnalyticsService {
 public:
  explicit LocalAnalytics(std::shared_ptr<EventsLog> events) : events_(std::move(events)) {}
  bool IsInitialized() const override { return true; }
  void LogEvent(std::string_view name, int value) override;

 private:
  std::shared_ptr<EventsLog> events_;
};

}  // namespace engine
