// The aiming hint ("Tap anywhere to stop the line"): shown only while a line
// sways in front of the player - not on the title, behind the tutorial, over
// the transition board (the camera still on its way to the stage), over the
// result panel or while paused. It turns the text on its object on and off
// (the object stays active, so it keeps watching).
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class Camera;
class Text;
}  // namespace engine

namespace quorl {

class Game;
class Scope;

class AimHint : public engine::Component {
 public:
  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void onLateFrame() override;

  // Whether the hint belongs on screen now.
  bool ShouldShow() const;

  static void Describe(engine::Fields<AimHint>&) {}

 private:
  engine::Camera* MainCamera() const;

  engine::Ref<Game> game;
  engine::Ref<Scope> scope;
  engine::Ref<engine::Text> text;
  mutable engine::Ref<engine::Camera> camera;  // the main camera when last looked up
};

}  // namespace quorl
