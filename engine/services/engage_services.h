// The engagement stand-ins held by the running engine: local notifications,
// the games service and the share sheet, with the settings they read.
// Reach them as EngageServices::Of(engine): the local implementations are
// installed on first use (the app installs them first with the settings
// file named on its command line); tests install fakes in their place.
//
// The settings file (quorl --services FILE) is a JSON object; every member is
// optional and the defaults make everything work:
//
//   {"signInSucceeds": true,          // the games service's sign-in
//    "reportsSucceed": true,          // achievement and score reports
//    "notificationDelayScale": 1.0}   // below 1: reminders arrive sooner (a demo)
//
// A broken file is logged with what was wrong and the defaults are used.
//
// Each frame's end hands the notifications that have fallen due to the
// toast presenter when one is set (a window: a desktop toast for 5 s), and
// drops them otherwise.
#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/scene/fields.h"
#include "engine/services/games_service.h"
#include "engine/services/local_notifications.h"
#include "engine/services/share_sheet.h"

namespace engine {

struct EngageSettings {
  bool signInSucceeds = true;
  bool reportsSucceed = true;
  double notificationDelayScale = 1;

  static void Describe(Fields<EngageSettings>& f);
  // The defaults when `path` is "" or the file is unusable (logged).
  static EngageSettings FromFile(const std::string& path);
};

// Shows a notification that has arrived (the desktop toast).
class ToastPresenter {
 public:
  virtual ~ToastPresenter() = default;
  virtual void PresentToast(const PendingNotification& notification) = 0;
  // Once per frame, shown or not (a toast closes itself when its time is up).
  virtual void Update() {}
};

class EngageServices final : public System {
 public:
  EngageSettings settings;
  std::shared_ptr<LocalNotifications> notifications;
  std::shared_ptr<GamesService> games;
  std::shared_ptr<ShareSheet> share;

  void OnEndOfFrame() override;
  void SetToastPresenter(ToastPresenter* presenter) { toast_ = presenter; }

  static EngageServices& Of(Engine& engine);
  // The file-backed stand-ins in the engine's data folder.
  static EngageServices& InstallLocal(Engine& engine, EngageSettings settings = {});

 private:
  ToastPresenter* toast_ = nullptr;
};

}  // namespace engine
