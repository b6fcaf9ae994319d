/*
 * Installs the local engagement services for one run and links them to the objects that show them
 * on screen. The constructor builds the services from the settings file, then hands them plain
 * pointers to an overlay and, in a window, to a toast. This class owns both, so its destructor
 * takes the pointers back before they are destroyed.
 */
#include "app/engage_setup.h"

#include "engine/engine.h"
#include "engine/render/desktop_toast.h"
#include "engine/render/renderer.h"
#include "engine/services/engage_services.h"
#include "engine/services/games_overlay.h"

namespace quorl::app {

namespace {
constexpr float kToastSeconds = 5;
}

// A reminder that arrives while the game runs (in front or minimized).
class ReminderToast final : public engine::ToastPresenter {
 public:
  ReminderToast(engine::Engine& engine, engine::Renderer& renderer) : toast(engine, renderer) {}
  void PresentToast(const engine::PendingNotification& n) override { toast.Show(n.title, n.message, kToastSeconds); }
  void Update() override { toast.Update(); }
  engine::DesktopToast toast;
};

EngageSetup::EngageSetup(engine::Engine& engine, const std::string& settingsFile, bool headless) : engine_(engine) {
  engine::EngageServices& services =
      engine::EngageServices::InstallLocal(engine, engine::EngageSettings::FromFile(settingsFile));
  gamesOverlay_ = std::make_unique<engine::GamesOverlay>(engine);
  if (auto* games = dynamic_cast<engine::LocalGamesService*>(services.games.get()))
    games->SetPresenter(gamesOverlay_.get());
  // Without a renderer, or in a headless run, no toast is made and the presenter is left alone.
  if (engine::Renderer* renderer = engine.Get<engine::Renderer>(); renderer && !headless) {
    toast_ = std::make_unique<ReminderToast>(engine, *renderer);
    services.SetToastPresenter(toast_.get());
  }
}

EngageSetup::~EngageSetup() {
  auto* services = engine_.Get<engine::EngageServices>();
  // The engine may no longer have the services; then there is nothing to detach from.
  if (!services) return;
  services->SetToastPresenter(nullptr);
  if (auto* games = dynamic_cast<engine::LocalGamesService*>(services->games.get())) games->SetPresenter(nullptr);
}

}  // namespace quorl::app
