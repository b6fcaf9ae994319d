// Tests of the SDK: a headless world with the scripted ad network, the SDK's
// settings given as text, and the SDK installed. Start() loads the first
// scene (which runs the start-up hook); CompleteMediation() lets the network
// report that it is up.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/services/scripted_ad_network.h"
#include "engine/services/sdk_services.h"
#include "engine/testing/world.h"
#include "publisher/core/halcyx.h"
#include "publisher/core/register.h"

namespace Pellam::testing {

// A settings record with the three unit ids, the banner waiting, no billboard
// and no delay. `adSettings` and `record` are extra members of the ad settings
// and of the record; a member given there replaces the default one.
inline std::string JoinMembers(std::vector<std::pair<std::string, std::string>> defaults, const std::string& extra) {
  std::string out = extra;
  for (const auto& [key, value] : defaults) {
    if (extra.find("\"" + key + "\"") != std::string::npos) continue;
    if (!out.empty()) out += ", ";
    out += "\"" + key + "\": " + value;
  }
  return out;
}

inline std::string SettingsJson(const std::string& adSettings = "", const std::string& record = "") {
  const std::string ads = JoinMembers({{"AOS_IS_AdUnitID", "\"is-unit\""},
                                       {"AOS_RV_AdUnitID", "\"rv-unit\""},
                                       {"AOS_BN_AdUnitID", "\"bn-unit\""},
                                       {"showBannerOnLoad", "false"},
                                       {"initializeBillboardAdOnLoad", "false"}},
                                      adSettings);
  const std::string members =
      JoinMembers({{"initializeOnLaunch", "true"}, {"initializationDelay", "0"}, {"logLevel", "\"Debug\""}}, record);
  return R"({"type": "HalcyxSettings", "records": [{)" + members + R"(, "adSettings": {)" + ads + "}}]}";
}

struct SdkWorldOptions {
  // "" leaves the settings out; several documents may be given.
  std::vector<std::pair<std::string, std::string>> documents = {{"design/HalcyxSettings.json", SettingsJson()}};
  std::string dataDir;
  float dt = 0.05f;
};

class SdkWorld {
 public:
  explicit SdkWorld(SdkWorldOptions options = {}) {
    engine::Log::ClearLines();
    RegisterPellamTypes(registry);
    engine::testing::WorldOptions o;
    o.registry = &registry;
    o.dataDir = options.dataDir;
    o.dt = options.dt;
    world = std::make_unique<engine::testing::World>(o);
    engine::SdkServices::InstallScripted(world->engine(), network);
    for (const auto& [path, text] : options.documents)
      engine::Assets::Of(world->engine(), registry).AddSource(path, text);
    InstallSdk(world->engine());
  }

  // Loads the first scene (the start-up hook runs) and steps two frames.
  engine::Scene* Start() {
    engine::Scene* scene = world->LoadScene(R"({"name": "Game", "objects": [{"name": "Camera"}]})");
    world->Step(2);
    return scene;
  }
  // The network reports it is up; the dispatcher runs the rest next frame.
  void CompleteMediation() {
    network->CompleteInitialization();
    world->Step(1);
  }
  void StartAndInitialize() {
    Start();
    CompleteMediation();
  }

  void Step(int frames = 1) { world->Step(frames); }
  void StepSeconds(float seconds) { world->StepSeconds(seconds); }
  float now() const { return engine::Time::realtimeSinceStartup(); }
  engine::SdkServices& services() { return engine::SdkServices::Of(world->engine()); }

  // Steps until a call starting with `prefix` is recorded (beyond `already`);
  // the real time it came at, or -1.
  float StepUntilCall(const std::string& prefix, size_t already, float maxSeconds) {
    const float end = now() + maxSeconds;
    while (now() < end) {
      if (network->CountCalls(prefix) > already) return now();
      world->Step(1);
    }
    return network->CountCalls(prefix) > already ? now() : -1;
  }

  static int CountLines(const std::string& fragment) {
    const auto lines = engine::Log::Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
  }
  // The position of the first log line holding `fragment`, or -1.
  static int LineIndex(const std::string& fragment) {
    const auto lines = engine::Log::Lines();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(fragment) != std::string::npos) return static_cast<int>(i);
    return -1;
  }

  engine::ComponentRegistry registry;
  std::shared_ptr<engine::ScriptedAdNetwork> network = std::make_shared<engine::ScriptedAdNetwork>();
  std::unique_ptr<engine::testing::World> world;
};

}  // namespace Pellam::testing
