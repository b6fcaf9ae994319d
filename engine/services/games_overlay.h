// What the games-service stand-in's screens look like: a full-screen card
// above the game (in the persistent scene, so it survives a scene change)
// listing the player's achievements with their progress, or the
// leaderboards with best and last scores, and a "Close" button. The card
// takes every tap while open. The game's time is not held: on a phone the
// service's screen is another app in front of the game, which pauses it.
#pragma once

#include "engine/scene/ref.h"
#include "engine/services/games_service.h"

namespace engine {

class Engine;
class SceneObject;

class GamesOverlay final : public GamesScreenPresenter {
 public:
  static constexpr int kOrder = 29000;  // under the ad overlay

  explicit GamesOverlay(Engine& engine) : engine_(engine) {}
  ~GamesOverlay() override;

  void PresentAchievements(const GamesServiceState& state) override;
  void PresentLeaderboards(const GamesServiceState& state, const std::string& leaderboardId) override;

  SceneObject* open() const { return open_.get(); }
  void Close();

 private:
  // The card with its title and close button; returns the list's rectangle.
  SceneObject* OpenCard(const char* title);

  Engine& engine_;
  Ref<SceneObject> open_;
};

}  // namespace engine
