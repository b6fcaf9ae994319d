/*
 * Loads the engagement settings, installs the local services in the engine and serves them at the
 * end of each frame. InstallLocal builds the three services from the settings, and Of falls back
 * to it with default settings when none are installed. OnEndOfFrame then passes the notifications
 * that have fallen due to the toast presenter.
 */
#include "engine/services/engage_services.h"

#include "engine/log/log.h"
#include "engine/services/config_reader.h"

namespace engine {

void EngageSettings::Describe(Fields<EngageSettings>& f) {
  f("signInSucceeds", &EngageSettings::signInSucceeds);
  f("reportsSucceed", &EngageSettings::reportsSucceed);
  f("notificationDelayScale", &EngageSettings::notificationDelayScale);
}

EngageSettings EngageSettings::FromFile(const std::string& path) {
  EngageSettings settings;
  if (path.empty()) return settings;
  std::string text;
  if (!ReadTextFile(path, text)) {
    Log::Warningf("[ Services ] cannot read {}: every service works", path);
    return settings;
  }
  std::vector<AssetError> errors;
  // Parsed into a second object, so a file that fails halfway leaves none of its values in the
  // defaults returned below.
  EngageSettings read;
  if (!ReadConfig(text, path, read, errors) || !errors.empty()) {
    Log::Warningf("[ Services ] {}: every service works",
                  errors.empty() ? path + ": not JSON" : errors.front().ToString());
    return settings;
  }
  return read;
}

EngageServices& EngageServices::Of(Engine& engine) {
  if (EngageServices* s = engine.Get<EngageServices>()) return *s;
  return InstallLocal(engine);
}

EngageServices& EngageServices::InstallLocal(Engine& engine, EngageSettings settings) {
  EngageServices* s = engine.Get<EngageServices>();
  // A second install reuses the object already added and replaces its services, so a toast
  // presenter set earlier is kept.
  if (!s) s = engine.Add(std::make_unique<EngageServices>());
  const std::string& dir = engine.config().dataDir;
  s->settings = settings;
  s->notifications = std::make_shared<LocalNotifications>(dir, engine, settings.notificationDelayScale);
  s->games = std::make_shared<LocalGamesService>(
      engine, dir, GamesServiceSettings{settings.signInSucceeds, settings.reportsSucceed});
  s->share = std::make_shared<LocalShareSheet>(engine, dir);
  return *s;
}

void EngageServices::OnEndOfFrame() {
  // Comes before the early return, so an open toast is still updated when there is no
  // notifications service.
  if (toast_) toast_->Update();
  if (!notifications) return;
  // A real service shows them whether or not anyone looks: without a
  // presenter (headless) they simply arrive.
  for (const PendingNotification& n : notifications->TakeDue()) {
    Log::Infof("[ Notifications ] #{} \"{}\" arrived", n.id, n.title);
    if (toast_) toast_->PresentToast(n);
  }
}

}  // namespace engine
