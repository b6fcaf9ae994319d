// The ads through the real loop: a headless world with the scripted ad
// network and the publisher SDK installed, and a scene with the sound player
// (effects and music channels), "Ads" (the facade and its adapter),
// "ResultInterstitalShower", "UIInterstitalShower" and
// "InterstitialController", plus whatever objects a test adds. The SDK is up
// and its interstitial and rewarded ads are created when the constructor
// returns; none is loaded yet.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/services/remote_settings_fake.h"
#include "engine/services/scripted_ad_network.h"
#include "engine/services/sdk_services.h"
#include "engine/testing/world.h"
#include "game/ads/ads.h"
#include "game/ads/ads_adapter.h"
#include "game/ads/interstitial_controller.h"
#include "game/ads/interstitial_showers.h"
#include "game/ads/register.h"
#include "lib/engage/engage_register.h"
#include "lib/sound/sound_player.h"
#include "lib/sound/sound_register.h"
#include "publisher/core/halcyx.h"
#include "publisher/core/register.h"
#include "publisher/core/sdk_test_world.h"

namespace quorl::testing {

struct AdsWorldOptions {
  // The ad manager's minimum seconds between interstitials.
  float interstitialInterval = 30;
  std::string showOnTry = "[3, 2]";
  int showOnTime = -60;
  std::string pattern = "[true, false]";
  // More objects for the scene, as JSON members of its object list.
  std::string extraObjects;
};

class AdsWorld {
 public:
  using Kind = engine::AdEvent::Kind;
  using Format = engine::AdFormat;

  explicit AdsWorld(const AdsWorldOptions& options = {}) {
    engine::Log::ClearLines();
    Pellam::RegisterPellamTypes(registry);
    Orvo::Sound::RegisterSoundComponents(registry);
    Orvo::Application::RegisterEngageComponents(registry);
    RegisterAdsComponents(registry);
    engine::testing::WorldOptions o;
    o.registry = &registry;
    world = std::make_unique<engine::testing::World>(o);
    engine::Engine& e = world->engine();
    engine::SdkServices::InstallScripted(e, network);
    remote = &engine::FakeRemoteSettings::Install(e);
    const std::string interval = "\"interstitialInterval\": " + std::to_string(options.interstitialInterval);
    engine::Assets::Of(e, registry).AddSource("design/HalcyxSettings.json", Pellam::testing::SettingsJson(interval));
    Pellam::InstallSdk(e);
    world->LoadScene(SceneJson(options));
    world->Step(2);
    network->CompleteInitialization();
    world->StepUntil([this] { return network->CountCalls("LoadAd REWARDED") > 0; }, 1200);
    ads = Find<Orvo::Third::Ads>("Ads");
    adapter = Find<Orvo::Third::AdsAdapter>("Ads");
    player = Find<Orvo::Sound::SoundPlayer>("SoundPlayer");
    tries = Find<Orvo::Third::TryInterstitialShower>("ResultInterstitalShower");
    times = Find<Orvo::Third::TimeInterstitialShower>("ResultInterstitalShower");
    pattern = Find<Orvo::Third::PatternInterstitialShower>("UIInterstitalShower");
    controller = Find<InterstitialController>("InterstitialController");
    audio = e.Get<engine::Audio>();
  }

  template <class T>
  static T* Find(const char* objectName) {
    engine::SceneObject* o = engine::Scene::FindIncludingInactive(objectName);
    return o ? o->GetComponent<T>() : nullptr;
  }

  void Step(int frames = 1) { world->Step(frames); }
  void StepSeconds(float seconds) { world->StepSeconds(seconds); }
  float now() const { return engine::Time::realtimeSinceStartup(); }
  // Steps on until `seconds` after start-up (nothing when already past).
  void StepTo(float seconds) {
    if (now() < seconds) StepSeconds(seconds - now());
  }

  // The network has an ad of the format ready (told on the main thread next frame).
  void Load(Format format) {
    network->AnswerLoad(format, true);
    Step();
  }
  // The network reports the end of the shown ad; the adapter hears it next frame.
  void End(Format format, Kind kind) {
    network->Deliver(kind, format);
    Step();
  }
  // A granted reward, then the close, as the network reports them.
  void Reward() {
    network->Deliver(Kind::RewardReceived, Format::Rewarded);
    network->Deliver(Kind::Hidden, Format::Rewarded);
    Step();
  }
  size_t Shown(Format format) const {
    return network->CountCalls(format == Format::Interstitial ? "ShowAd INTER" : "ShowAd REWARDED");
  }
  // Analytics events of this name in events.jsonl.
  int Events(const std::string& name) const {
    const auto lines = engine::SdkServices::Of(world->engine()).events->Lines();
    const std::string needle = "\"name\":\"" + name + "\"";
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
  }

  engine::ComponentRegistry registry;
  std::shared_ptr<engine::ScriptedAdNetwork> network = std::make_shared<engine::ScriptedAdNetwork>();
  engine::FakeRemoteSettings* remote = nullptr;
  std::unique_ptr<engine::testing::World> world;
  Orvo::Third::Ads* ads = nullptr;
  Orvo::Third::AdsAdapter* adapter = nullptr;
  Orvo::Sound::SoundPlayer* player = nullptr;
  Orvo::Third::TryInterstitialShower* tries = nullptr;
  Orvo::Third::TimeInterstitialShower* times = nullptr;
  Orvo::Third::PatternInterstitialShower* pattern = nullptr;
  InterstitialController* controller = nullptr;
  engine::Audio* audio = nullptr;

 private:
  static std::string SceneJson(const AdsWorldOptions& o) {
    return R"({"name": "Game", "objects": [
      {"name": "SoundPlayer", "components": [{"type": "SoundPlayer", "effectAudioSource": "effects",
                                              "bgmAudioSource": "music"}]},
      {"name": "Ads", "components": [{"type": "Ads"}, {"type": "AdsAdapter"}]},
      {"name": "ResultInterstitalShower", "components": [
        {"type": "TryInterstitialShower", "key": "result", "showOnTry": )" +
           o.showOnTry + R"(},
        {"type": "TimeInterstitialShower", "key": "result_time", "showOnTime": )" +
           std::to_string(o.showOnTime) + R"(}]},
      {"name": "UIInterstitalShower", "components": [
        {"type": "RemotePatternInterstitialShower", "key": "uiPattern", "show": )" +
           o.pattern + R"(}]},
      {"name": "InterstitialController", "components": [{"type": "InterstitialController"}]})" +
           (o.extraObjects.empty() ? "" : ", " + o.extraObjects) + "]}";
  }
};

}  // namespace quorl::testing
