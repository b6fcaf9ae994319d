// The full-screen surface ("TapToShoot") whose first tap starts the first
// stage: a tap off the UI while the game is not paused is emitted once, and
// the surface then destroys its own object.
#pragma once

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Finger;
}

namespace quorl {

class Game;

class TapToShootScreenButton : public engine::Component {
 public:
  void OnInject(engine::Injector& injector) override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  engine::Observable<> tapAsObservable() const { return tapStream.AsObservable(); }
  bool HasTapped() const { return tapped; }

 private:
  void OnTap(const engine::Finger& finger);

  engine::Ref<Game> game;
  engine::EventStream<> tapStream;
  engine::Subscription tapDisposable;
  bool tapped = false;
};

}  // namespace quorl
