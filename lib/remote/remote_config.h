// The game's store of remote values over the engine's remote settings: each
// authored key with its default, answered three ways:
//   GetUpdated*Value(key)  this launch's fetched value; absent until a fetch
//                          completed (a key the fetch lacks reads false, 0,
//                          0.0 or "", not its default);
//   GetLast*Value(key)     the value kept from the previous launch; absent when
//                          the previous launch kept no such key;
//   GetDefault*Value(key)  the authored default, always.
// Keys are compared exactly and the first entry of an array wins. A key that
// is not in the arrays logs "There is no key" (tag "[ Remote ]") and answers
// absent.
//
// RemoteId() names the configuration variant: "default", then the fetched
// "remoteId" (the empty string when the fetch has none), unless ForceRemoteId
// pinned it.
//
// The store binds itself to the service on first use, whichever comes first:
// its own onCreate or a call through Instance() from a component created
// before it. A fetch that completed before that is applied at binding, so no
// fetch of this launch is lost. Last values come from the document the
// previous launch kept, never from this launch's fetch.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reactive/reactive.h"
#include "engine/scene/fields.h"
#include "lib/persistence/singleton.h"

namespace engine {
class RemoteDocument;
class RemoteSettings;
}  // namespace engine

namespace Orvo::Third {

// One authored key: `value` holds the fetched (or, in the last-value arrays,
// the kept) value.
template <class T>
struct RemoteConfigRecord {
  std::string key;
  T value{};
  T defaultValue{};

  static void Describe(engine::Fields<RemoteConfigRecord>& f) {
    f("key", &RemoteConfigRecord::key);
    f("value", &RemoteConfigRecord::value);
    f("defaultValue", &RemoteConfigRecord::defaultValue);
  }
};
using BoolRemoteConfig = RemoteConfigRecord<bool>;
using IntRemoteConfig = RemoteConfigRecord<int>;
using FloatRemoteConfig = RemoteConfigRecord<float>;
using StringRemoteConfig = RemoteConfigRecord<std::string>;

class RemoteConfig : public Orvo::Pattern::Singleton<RemoteConfig> {
 public:
  // Authored.
  std::string remoteId = "default";
  std::vector<BoolRemoteConfig> boolConfigs;
  std::vector<IntRemoteConfig> intConfigs;
  std::vector<FloatRemoteConfig> floatConfigs;
  std::vector<StringRemoteConfig> stringConfigs;

  // Copies of the arrays made at binding, holding the previous launch's values.
  std::vector<BoolRemoteConfig> lastBoolConfigs;
  std::vector<IntRemoteConfig> lastIntConfigs;
  std::vector<FloatRemoteConfig> lastFloatConfigs;
  std::vector<StringRemoteConfig> lastStringConfigs;

  bool isUpdated = false;
  bool isForceRemoteId = false;

  const std::string& RemoteId();
  bool IsUpdated();

  std::optional<bool> GetUpdatedBoolValue(std::string_view key);
  std::optional<int> GetUpdatedIntValue(std::string_view key);
  std::optional<float> GetUpdatedFloatValue(std::string_view key);
  std::optional<std::string> GetUpdatedStringValue(std::string_view key);

  bool HasLast(std::string_view key);
  std::optional<bool> GetLastBoolValue(std::string_view key);
  std::optional<int> GetLastIntValue(std::string_view key);
  std::optional<float> GetLastFloatValue(std::string_view key);
  std::optional<std::string> GetLastStringValue(std::string_view key);

  std::optional<bool> GetDefaultBoolValue(std::string_view key);
  std::optional<int> GetDefaultIntValue(std::string_view key);
  std::optional<float> GetDefaultFloatValue(std::string_view key);
  std::optional<std::string> GetDefaultStringValue(std::string_view key);

  void ForceRemoteId(std::string_view id);
  // The handler of the service's update notification: takes the fetched
  // values (and the remote id, unless forced).
  void HandleRemoteUpdate();

  void onCreate() override;

  static void Describe(engine::Fields<RemoteConfig>& f);

 private:
  // Once: last values, the subscription, and a fetch already completed.
  void Bind();
  engine::RemoteSettings& Service();

  bool bound_ = false;
  engine::Subscription updateSubscription_;
};

}  // namespace Orvo::Third
