/*
 * Creates the SDK's state on an engine's first request and returns that same object afterwards,
 * and guards the privacy values with a mutex.
 */
#include "publisher/core/sdk_state.h"

namespace Pellam {

SdkState& SdkState::Of(engine::Engine& engine) {
  if (SdkState* s = engine.Get<SdkState>()) return *s;
  return *engine.Add(std::make_unique<SdkState>());
}

std::string PrivacyState::ccpaString() const {
  // Returns a copy, so the caller holds no reference into a string another thread may replace.
  std::lock_guard lock(mutex_);
  return ccpa_;
}

bool PrivacyState::hasAttConsent() const {
  std::lock_guard lock(mutex_);
  return hasAttConsent_;
}

void PrivacyState::SetCcpaString(std::string value) {
  std::lock_guard lock(mutex_);
  ccpa_ = std::move(value);
}

void PrivacyState::SetHasAttConsent(bool value) {
  std::lock_guard lock(mutex_);
  hasAttConsent_ = value;
}

}  // namespace Pellam
