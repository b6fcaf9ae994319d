/*
 * Drives the RemoteSettings base by hand: scripted JSON goes through the real parser and then into
 * the same two entry points a real service uses. Text that fails to parse leaves the fetch state
 * as it was, so a fetch begun with Fetch() stays in flight.
 */
#include "engine/services/remote_settings_fake.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/log/log.h"

namespace engine {

namespace {
std::optional<RemoteDocument> ParseScripted(std::string_view json) {
  std::string error;
  std::optional<RemoteDocument> document = RemoteDocument::Parse(json, "scripted", error);
  if (!document) Log::Error("[ FakeRemoteSettings ] " + error);
  return document;
}
}  // namespace

FakeRemoteSettings& FakeRemoteSettings::Install(Engine& engine) {
  if (engine.Get<RemoteSettings>())
    Log::Error("[ FakeRemoteSettings ] remote settings are installed already: install the fake before the first read");
  return *static_cast<FakeRemoteSettings*>(engine.Add<RemoteSettings>(std::make_unique<FakeRemoteSettings>()));
}

bool FakeRemoteSettings::SetLastLaunch(std::string_view json) {
  std::optional<RemoteDocument> document = ParseScripted(json);
  // Qualified because the method of the same name here hides the base one.
  if (document) RemoteSettings::SetLastLaunch(*std::move(document));
  return document.has_value();
}

bool FakeRemoteSettings::CompleteFetch(std::string_view json) {
  std::optional<RemoteDocument> document = ParseScripted(json);
  if (document) ApplyFetched(*std::move(document));
  return document.has_value();
}

void FakeRemoteSettings::PostFetch(std::string_view json) {
  // The text is copied since the view may not outlive this call; a parse error shows up only when
  // the job runs.
  Engine::Current().Post([this, text = std::string(json)] { CompleteFetch(text); });
}

}  // namespace engine
