// Plugs the publisher SDK into the app: the platform stand-ins (the
// simulated ad network from --ad-network FILE, every request filling
// without one; events.jsonl and consent.json in the data folder), the
// window's ad overlay, and the SDK's start-up hooks, which run after the
// first scene has loaded. With `demoInterstitial`, an interstitial is shown
// as soon as it may be after that many real seconds (to see the overlay).
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Engine;
class AdOverlay;
}  // namespace engine

namespace quorl::app {

class PublisherSdk {
 public:
  PublisherSdk(engine::Engine& engine, const std::string& adNetworkFile, const std::string& langCode, bool headless,
               std::optional<float> demoInterstitial = std::nullopt);
  ~PublisherSdk();
  PublisherSdk(const PublisherSdk&) = delete;
  PublisherSdk& operator=(const PublisherSdk&) = delete;

 private:
  engine::Engine& engine_;
  std::unique_ptr<engine::AdOverlay> overlay_;
};

}  // namespace quorl::app
