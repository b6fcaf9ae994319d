// The publisher's splash screens.
//
// PellamSplash, on the first scene's logo: at onStart the logo fades in over
// 1 s, stays 1 s and fades out over 1 s, on unscaled time (a paused or
// slowed game does not hold it); at the end OnAnimComplete() releases the
// game scene loading behind it (the SceneTransfer on the object named
// "SceneTransfer"). The game scene thus comes 3 s after the splash starts,
// or as soon after as its load allows. Without a "SceneTransfer" the splash
// logs that it cannot release the game (`quorl validate` reports such a
// scene) and fades all the same.
//
// SplashScreen, the SDK's own logo layout: at onCreate it hides the maker's
// logo and the cross between the two, and centres the publisher's logo;
// TransferToGameScene() (bound to the end of its authored animation) loads
// "InGame-Orvo" in place of the current scene, at the next frame.
#pragma once

#include "engine/assets/async_scene_load.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class Image;
}

namespace Pellam {

class PellamSplash : public engine::Component {
 public:
  static constexpr const char* SCENE_TRANSFER_NAME = "SceneTransfer";
  static constexpr float FADE_IN_SECONDS = 1.0f;
  static constexpr float HOLD_SECONDS = 1.0f;
  static constexpr float FADE_OUT_SECONDS = 1.0f;

  engine::Ref<engine::Image> image;
  engine::Ref<engine::SceneTransfer> sceneTransfer;

  void onCreate() override;
  void onStart() override;
  void OnAnimComplete();

  static void Describe(engine::Fields<PellamSplash>&) {}
};

class SplashScreen : public engine::Component {
 public:
  static constexpr const char* GAME_SCENE_NAME = "InGame-Orvo";

  engine::Ref<engine::Image> _pellamLogoImage;   // authored
  engine::Ref<engine::Image> _crossImage;        // authored
  engine::Ref<engine::Image> _companyLogoImage;  // authored

  void onCreate() override;
  void TransferToGameScene();

  static void Describe(engine::Fields<SplashScreen>& f);
};

void RegisterSplashComponents(engine::ComponentRegistry& registry);

}  // namespace Pellam
