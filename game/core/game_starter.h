// Starts the game when the scene opens, behind a full-screen fade.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace quorl {

class Game;

class GameStarter : public engine::Component {
 public:
  static constexpr float kFadeDuration = 0.7f;

  engine::Ref<engine::SceneObject> startTransitionImage;  // authored: carries a UI image

  void OnInject(engine::Injector& injector) override;
  void onStart() override;

  static void Describe(engine::Fields<GameStarter>& f) {
    f("startTransitionImage", &GameStarter::startTransitionImage);
  }

 private:
  void OnTransitionEnd();

  engine::Ref<Game> game;
};

}  // namespace quorl
