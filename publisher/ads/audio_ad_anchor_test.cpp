// The audio logo follows a UI rectangle once the audio service is up.
#include "publisher/ads/audio_ad_anchor.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "publisher/ads/ads_manager.h"
#include "publisher/core/sdk_test_world.h"

namespace Pellam {
namespace {

using testing::SdkWorld;
using testing::SdkWorldOptions;
using testing::SettingsJson;

// Builds a world whose settings carry an audio key, varying only whether the logo uses screen
// positioning.
SdkWorldOptions WithAudio(bool screenPositioning) {
  SdkWorldOptions o;
  o.documents = {
      {"design/HalcyxSettings.json",
       SettingsJson(std::string(R"("AOS_AudioAdApiKey": "k", "audioAdPosition": {"useScreenPositioning": )") +
                    (screenPositioning ? "true" : "false") + "}")}};
  return o;
}

// Adds a 100 by 100 rectangle with an anchor. Without a canvas the object has no parent, so the
// anchor's search for one finds nothing.
engine::SceneObject* AddAnchor(engine::Scene* scene, bool underCanvas) {
  engine::SceneObject* parent = nullptr;
  if (underCanvas) {
    parent = scene->CreateObject("Canvas");
    parent->AddComponent<engine::RectTransform>();
    parent->AddComponent<engine::CanvasScaler>();
    parent->AddComponent<engine::Canvas>();
  }
  engine::SceneObject* o = scene->CreateObject("Logo", parent);
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->SetSizeDelta({100, 100});
  o->AddComponent<AudioAdAnchor>();
  return o;
}

// Covers the waiting path: the anchor starts before the service is up, so the link has to come
// from the initialization callback.
TEST(AudioAdAnchor, LinksTheLogoWhenTheServiceComesUpThenRemovesItself) {
  SdkWorld sdk(WithAudio(false));
  engine::Scene* game = sdk.Start();
  sdk.CompleteMediation();
  sdk.StepSeconds(7);
  engine::SceneObject* logo = AddAnchor(game, true);
  sdk.Step();
  EXPECT_EQ(sdk.network->CountCalls("Audio.LinkLogo"), 0u) << "the service is not up yet";
  sdk.network->CompleteAudioInitialization(true);
  // Lets the queued initialization result run, and the anchor's removal take effect, before the
  // checks.
  sdk.Step(2);
  EXPECT_EQ(sdk.network->CountCalls("Audio.LinkLogo"), 1u);
  EXPECT_EQ(logo->GetComponent<AudioAdAnchor>(), nullptr);
}

// Covers the direct path, with the service up before the anchor starts. One flag drives both cases
// so that each has a single obstacle: false gives no canvas with linking allowed, true gives a
// canvas with screen positioning on.
TEST(AudioAdAnchor, OutsideACanvasOrWithScreenPositioningItDoesNotLink) {
  for (bool screenPositioning : {false, true}) {
    SCOPED_TRACE(screenPositioning ? "screen positioning" : "no canvas");
    SdkWorld sdk(WithAudio(screenPositioning));
    engine::Scene* game = sdk.Start();
    sdk.CompleteMediation();
    sdk.StepSeconds(7);
    sdk.network->CompleteAudioInitialization(true);
    sdk.Step();
    AddAnchor(game, screenPositioning);
    sdk.Step(2);
    EXPECT_EQ(sdk.network->CountCalls("Audio.LinkLogo"), 0u);
    // The single matching log line shows which obstacle stopped the link, as a zero call count
    // alone would not.
    EXPECT_EQ(SdkWorld::CountLines(screenPositioning ? "it cannot be linked to a rectangle"
                                                     : "AudioAdAnchor must be placed under a Canvas."),
              1);
  }
}

}  // namespace
}  // namespace Pellam
