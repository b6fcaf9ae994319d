// The engagement stand-ins of a run: the games service, the reminders and
// the share sheet in the data folder, with the settings named by
// --services, and the screens they show (the games service's overlay in
// every run, the reminder toast in a window: a click on it brings the game
// back).
#pragma once

#include <memory>
#include <string>

namespace engine {
class Engine;
class GamesOverlay;
}  // namespace engine

namespace quorl::app {
class ReminderToast;
}

namespace quorl::app {

class EngageSetup {
 public:
  EngageSetup(engine::Engine& engine, const std::string& settingsFile, bool headless);
  ~EngageSetup();
  EngageSetup(const EngageSetup&) = delete;
  EngageSetup& operator=(const EngageSetup&) = delete;

 private:
  engine::Engine& engine_;
  std::unique_ptr<engine::GamesOverlay> gamesOverlay_;
  std::unique_ptr<ReminderToast> toast_;  // in a window
};

}  // namespace quorl::app
