/*
 * Carries a remote value to scene objects as an active state. The lifecycle hooks and the waiting
 * routine all end in Apply, which asks the subclass for TargetState and sets the answer on the
 * targets. BoolValue and StringValue supply the conditions behind that answer.
 */
#include "lib/remote/remote_activator.h"

#include "lib/remote/remote_config.h"
#include "lib/util/util.h"

namespace Orvo::Third {

void RemoteSwitch::Describe(engine::Fields<RemoteSwitch>& f) {
  f("target", &RemoteSwitch::target);
  f("key", &RemoteSwitch::key);
}

void RemoteSwitch::onCreate() { ApplyIfUpdated(); }

void RemoteSwitch::onStart() { ApplyIfUpdated(); }

void RemoteSwitch::onEnable() { Orvo::Util::Util::StartRoutineSingleton(*this, waitRoutine_, WaitForFetchThenApply()); }

namespace {
bool StoreIsUpdated() {
  RemoteConfig* store = RemoteConfig::Instance();
  return store && store->IsUpdated();
}
}  // namespace

// The store is asked before the first wait, so one that is already updated is applied without a
// 1.5 s delay. A null Instance() counts as not updated and keeps the loop going.
engine::Routine RemoteSwitch::WaitForFetchThenApply() {
  while (!StoreIsUpdated()) co_await engine::WaitForSecondsRealtime(recheckSeconds);
  Apply();
}

void RemoteSwitch::ApplyIfUpdated() {
  if (StoreIsUpdated()) Apply();
}

void RemoteSwitch::Apply() {
  const std::optional<bool> state = TargetState();
  // Absent must not pass for false, which would switch the targets off.
  if (!state) return;
  for (const auto& t : target)
    if (engine::SceneObject* object = t.get()) object->SetActive(*state);
}

std::optional<bool> RemoteSwitch::BoolValue() const {
  RemoteConfig* store = RemoteConfig::Instance();
  if (!store) return std::nullopt;
  return store->IsUpdated() ? store->GetUpdatedBoolValue(key) : store->GetDefaultBoolValue(key);
}

std::optional<std::string> RemoteSwitch::StringValue() const {
  RemoteConfig* store = RemoteConfig::Instance();
  if (!store) return std::nullopt;
  return store->IsUpdated() ? store->GetUpdatedStringValue(key) : store->GetDefaultStringValue(key);
}

void StringRemoteActivator::Describe(engine::Fields<StringRemoteActivator>& f) {
  f.Base<RemoteSwitch>();
  f("match", &StringRemoteActivator::match);
}

std::optional<bool> StringRemoteActivator::ActivateCondition() {
  const std::optional<std::string> value = StringValue();
  if (!value) return std::nullopt;
  return *value == match;
}

}  // namespace Orvo::Third
