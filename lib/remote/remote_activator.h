// Components that switch scene objects on or off by a remote value, without
// code: an activator sets its targets active when its condition holds (and
// inactive when not), a deactivator sets them inactive when its condition
// holds.
//
// The condition reads the key's fetched value once the store has completed a
// fetch (RemoteConfig::IsUpdated), else the key's default. It is applied at
// onCreate and onStart when a fetch has completed, and by a routine started at
// every onEnable that looks every 1.5 s of real time until a fetch has
// completed and then applies once. So until the first fetch the targets keep
// their authored state; a later fetch reaches them at the next enabling.
//
// A key missing from the store's arrays gives no value: the store logs
// "There is no key" and the targets stay as they are. Empty targets are
// skipped.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace Orvo::Third {

// What activators and deactivators share: the targets, the key and when
// they apply.
class RemoteSwitch : public engine::Component {
 public:
  // Authored.
  std::vector<engine::Ref<engine::SceneObject>> target;
  std::string key;

  static constexpr float recheckSeconds = 1.5f;

  void onCreate() override;
  void onStart() override;
  void onEnable() override;

  static void Describe(engine::Fields<RemoteSwitch>& f);

 protected:
  // The active state the targets get; nullopt leaves them as they are.
  virtual std::optional<bool> TargetState() = 0;
  // The key's value by the store's rule: fetched once updated, else the default.
  std::optional<bool> BoolValue() const;
  std::optional<std::string> StringValue() const;

 private:
  void ApplyIfUpdated();
  void Apply();
  engine::Routine WaitForFetchThenApply();

  engine::RoutineHandle waitRoutine_;
};

class RemoteActivator : public RemoteSwitch {
 public:
  bool IsActivateCondition() { return ActivateCondition().value_or(false); }

 protected:
  virtual std::optional<bool> ActivateCondition() = 0;
  std::optional<bool> TargetState() override { return ActivateCondition(); }
};

class RemoteDeactivator : public RemoteSwitch {
 public:
  bool IsDeactivateCondition() { return DeactivateCondition().value_or(false); }

 protected:
  virtual std::optional<bool> DeactivateCondition() = 0;
  std::optional<bool> TargetState() override {
    const std::optional<bool> hide = DeactivateCondition();
    return hide ? std::optional<bool>(!*hide) : std::nullopt;
  }
};

// Active when the bool value of `key` is true.
class BoolRemoteActivator : public RemoteActivator {
 public:
  static void Describe(engine::Fields<BoolRemoteActivator>& f) { f.Base<RemoteSwitch>(); }

 protected:
  std::optional<bool> ActivateCondition() override { return BoolValue(); }
};

// Active when the string value of `key` equals `match` exactly.
class StringRemoteActivator : public RemoteActivator {
 public:
  std::string match;
  static void Describe(engine::Fields<StringRemoteActivator>& f);

 protected:
  std::optional<bool> ActivateCondition() override;
};

// Inactive when the bool value of `key` is true.
class BoolRemoteDeactivator : public RemoteDeactivator {
 public:
  static void Describe(engine::Fields<BoolRemoteDeactivator>& f) { f.Base<RemoteSwitch>(); }

 protected:
  std::optional<bool> DeactivateCondition() override { return BoolValue(); }
};

}  // namespace Orvo::Third
