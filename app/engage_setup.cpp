#include "app/engage_setup.h"

#include "engine/engine.h"
#include "engine/services/engage_services.h"
#include "engine/services/games_overlay.h"

namespace quorl::app {

EngageSetup::EngageSetup(engine::Engine& engine, const std::string& settingsFile, bool /*headless*/) : engine_(engine) {
  engine::EngageServices& services =
      engine::EngageServices::InstallLocal(engine, engine::EngageSettings::FromFile(settingsFile));
  gamesOverlay_ = std::make_unique<engine::GamesOverlay>(engine);
  if (auto* games = dynamic_cast<engine::LocalGamesService*>(services.games.get()))
    games->SetPresenter(gamesOverlay_.get());
}

EngageSetup::~EngageSetup() {
  if (auto* services = engine_.Get<engine::EngageServices>())
    if (auto* games = dynamic_cast<engine::LocalGamesService*>(services->games.get())) games->SetPresenter(nullptr);
}

}  // namespace quorl::app
