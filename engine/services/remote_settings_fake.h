// Scripted remote settings for tests: a test says what the previous launch
// kept and when a fetch completes, with which document.
//
//   auto& remote = engine::FakeRemoteSettings::Install(world.engine());
//   remote.SetLastLaunch(R"({"stageDesign_v1": 1})");
//   remote.CompleteFetch(R"({"remoteId": "B", "stageDesign_v1": 0})");  // now
//   remote.PostFetch(R"({...})");  // at step 3 of the next frame, as a real fetch arrives
#pragma once

#include <string_view>

#include "engine/services/remote_settings.h"

namespace engine {

class FakeRemoteSettings final : public RemoteSettings {
 public:
  // Installs a fake as the engine's remote settings (before anything reads them).
  static FakeRemoteSettings& Install(Engine& engine);

  // Documents are JSON text; one that does not parse fails the call with a log
  // line and changes nothing (returns false).
  bool SetLastLaunch(std::string_view json);
  bool CompleteFetch(std::string_view json);
  void PostFetch(std::string_view json);
  // A fetch that failed: nothing changes, nobody is notified.
  void FailFetch() { SetFetchState(FetchState::Failed); }

  // Fetch() only counts; the test decides when the fetch completes.
  void Fetch() override {
    ++fetchCount;
    SetFetchState(FetchState::Fetching);
  }
  int fetchCount = 0;
};

}  // namespace engine
