// Everything the SDK's static classes remember, held by the running engine
// (so every engine, and every test, starts clean) and reached from the main
// thread only.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/engine.h"
#include "engine/scene/ref.h"
#include "engine/services/ad_services.h"
#include "publisher/core/callbacks.h"
#include "publisher/core/main_thread_dispatcher.h"

namespace Pellam {

class HalcyxSettings;

enum class InitializationStatus : uint8_t { NotInitialized = 0, Initializing = 1, Initialized = 2 };

// Written on the mediation thread while privacy is prepared, read on the
// main thread: one lock around the pair.
class PrivacyState {
 public:
  std::string ccpaString() const;
  bool hasAttConsent() const;
  void SetCcpaString(std::string value);
  void SetHasAttConsent(bool value);

 private:
  mutable std::mutex mutex_;
  std::string ccpa_;
  bool hasAttConsent_ = true;
};

class SdkState final : public engine::System {
 public:
  static SdkState& Of(engine::Engine& engine);
  static SdkState& Current() { return Of(engine::Engine::Current()); }

  std::shared_ptr<DispatchQueue> queue = std::make_shared<DispatchQueue>();
  engine::Ref<MainThreadDispatcher> dispatcher;
  std::shared_ptr<PrivacyState> privacy = std::make_shared<PrivacyState>();

  // The settings lookup runs once per engine.
  bool settingsLookedUp = false;
  HalcyxSettings* settings = nullptr;

  InitializationStatus status = InitializationStatus::NotInitialized;
  Callbacks<> onHalcyxInitialized;
  uint64_t revenueSubscriptions[3] = {0, 0, 0};
  engine::Ref<engine::SceneObject> attributionObject;

  // MediationEvents: [format][kind].
  Callbacks<const engine::AdEvent&> mediationEvents[3][7];
};

}  // namespace Pellam
