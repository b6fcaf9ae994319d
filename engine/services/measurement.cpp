/*
 * Turns each measurement call that gets through into one record in the shared EventsLog, filed
 * under attribution, social or analytics. Initialize sets an atomic flag that IsInitialized reads,
 * but the event methods do not look at it, so events sent before the start are recorded too.
 * Analytics has no start step.
 */
#include "engine/services/measurement.h"

#include <stdexcept>

namespace engine {

// ---- attribution ----

void LocalAttribution::Initialize(const std::string&, const std::string&) {
  // The keys only start the service; they are never written.
  initialized_ = true;
  events_->Append("attribution", "initialize");
}

void LocalAttribution::SetCustomUserId(const std::string& userId) {
  // Only whether an id was given is recorded: "" gives hasUserId false.
  events_->Append("attribution", "setCustomUserId", {{"hasUserId", !userId.empty()}});
}

void LocalAttribution::RegisterAdNetworkAttribution() { events_->Append("attribution", "registerAdNetwork"); }

void LocalAttribution::TrackEvent(std::string_view name, const EventParameters& parameters) {
  events_->Append("attribution", name, parameters);
}

void LocalAttribution::TrackAdRevenue(const AdRevenueRecord& r) {
  events_->Append("attribution", "adRevenue",
                  {{"adPlatform", r.adPlatform},
                   {"currency", r.currency},
                   {"revenue", r.revenue},
                   {"adUnitId", r.adUnitId},
                   {"networkName", r.networkName},
                   {"placement", r.placement},
                   {"adType", r.adType}});
}

// ---- social ----

void LocalSocial::Initialize(std::function<void()> done) {
  // Thrown before the flag, the record and the callback, so a failed start leaves no trace and
  // done does not run.
  if (failInitialize) throw std::runtime_error("social SDK could not start");
  initialized_ = true;
  events_->Append("social", "initialize");
  // Runs inside this call, after the flag is set, so the callback already sees IsInitialized()
  // true.
  if (done) done();
}

void LocalSocial::ActivateApp() { events_->Append("social", "activateApp"); }

void LocalSocial::SetDataProcessingOptions(const std::string& options, int country, int state) {
  events_->Append("social", "dataProcessingOptions",
                  {{"options", options}, {"country", int64_t{country}}, {"state", int64_t{state}}});
}

void LocalSocial::LogAppEvent(std::string_view name, const EventParameters& parameters) {
  events_->Append("social", name, parameters);
}

// ---- analytics ----

void LocalAnalytics::LogEvent(std::string_view name, int value) {
  events_->Append("analytics", name, {{"value", int64_t{value}}});
}

}  // namespace engine
