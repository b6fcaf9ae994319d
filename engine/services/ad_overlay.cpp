/*
 * Builds the simulated full-screen ad and the banner as canvases in the persistent scene.
 * PresentFullscreen assembles the overlay and hands the caller's callback to a countdown component
 * on its root. That component ticks each frame, updates the labels and the close button, and on a
 * click destroys the root and reports whether the time had run out. The overlay itself keeps only
 * a Ref to each root, so it must ask the Ref whether the object is still there.
 */
#include "engine/services/ad_overlay.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/reactive/reactive.h"
#include "engine/scene/scene_object.h"
#include "engine/services/overlay_ui.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

using overlay::AddCanvas;
using overlay::AddImage;
using overlay::AddRect;
using overlay::AddText;

// The banner takes one less than this, which keeps it below a full-screen ad.
constexpr int kOverlayOrder = 30000;

// Counts down in real time, then lets the player close the ad.
class AdCountdown final : public Component {
 public:
  float remaining = 0;
  bool skippable = false;
  std::function<void(bool)> closed;
  Ref<Text> countdown;
  Ref<Text> closeLabel;
  Ref<SceneObject> closeButton;
  Subscription click;

  void onFrame() override {
    // The frame that crosses zero still runs Refresh, so the final labels are in place before the
    // updates stop.
    if (remaining <= 0) return;
    remaining -= Time::unscaledDeltaTime();
    Refresh();
  }

  void Refresh() {
    const bool done = remaining <= 0;
    // Rounding up keeps the number at 1 or more until the end: 2.1 seconds left reads "Close in
    // 3", 0.2 reads "Close in 1".
    if (Text* t = countdown.get())
      t->SetText(done ? "Thanks for watching" : fmt::format("Close in {}", static_cast<int>(std::ceil(remaining))));
    // An interstitial has no button until the countdown ends; a rewarded ad has one from the
    // start.
    if (SceneObject* b = closeButton.get()) b->SetActive(done || skippable);
    if (Text* l = closeLabel.get()) l->SetText(done ? "Close  X" : "Skip (no reward)");
  }

  void Close() {
    // The callback and the result go into locals before Destroy, so nothing after it reads a
    // member of this component. Emptying the member means a second call reports nothing.
    auto fn = std::move(closed);
    closed = nullptr;
    const bool watched = remaining <= 0;
    Scene::Destroy(sceneObject());
    if (fn) fn(watched);
  }
};

}  // namespace

AdOverlay::~AdOverlay() {
  // The roots belong to the persistent scene, so they would stay on screen if they were not
  // destroyed here. The closed callback does not run on this path.
  if (SceneObject* o = fullscreen_.get()) Scene::Destroy(o);
  if (SceneObject* o = banner_.get()) Scene::Destroy(o);
}

void AdOverlay::PresentFullscreen(AdFormat format, float closeAfterSeconds, std::function<void(bool)> closed) {
  // An ad that is still open is replaced without its callback running, since only Close calls it.
  if (SceneObject* open = fullscreen_.get()) Scene::Destroy(open);
  Scene& scene = *engine_.persistentScene();
  SceneObject* root = AddCanvas(scene, "AdvertisementOverlay", kOverlayOrder);
  fullscreen_ = root;

  // The backdrop is a raycast target over the whole screen: every tap stops here.
  AddImage(AddRect(root, "Backdrop", {0, 0}, {1, 1}), {0.07f, 0.08f, 0.11f, 0.86f});
  AddText(AddRect(root, "Label", {0, 1}, {1, 1}, {0, -90}, {0, 120}), "advertisement", 52, {0.85f, 0.85f, 0.9f, 1});
  RectTransform* creative = AddRect(root, "Creative", {0.1f, 0.3f}, {0.9f, 0.75f});
  AddImage(creative, format == AdFormat::Rewarded ? Color{0.96f, 0.62f, 0.18f, 1} : Color{0.22f, 0.55f, 0.93f, 1});
  AddText(AddRect(creative->sceneObject(), "Title", {0, 0.55f}, {1, 0.95f}),
          format == AdFormat::Rewarded ? "Rewarded video" : "Interstitial", 84, Color::white());
  AddText(AddRect(creative->sceneObject(), "Body", {0, 0.1f}, {1, 0.5f}), "A simulated ad from the local network", 44,
          {1, 1, 1, 0.9f});

  auto* countdown = root->AddComponent<AdCountdown>();
  countdown->remaining = closeAfterSeconds;
  countdown->skippable = format == AdFormat::Rewarded;
  countdown->closed = std::move(closed);
  countdown->countdown =
      AddText(AddRect(root, "Countdown", {0, 0}, {1, 0}, {0, 420}, {0, 100}), "", 56, {0.9f, 0.9f, 0.95f, 1});

  RectTransform* close = AddRect(root, "Close", {0.5f, 0}, {0.5f, 0}, {0, 240}, {520, 140});
  AddImage(close, {0.95f, 0.95f, 0.97f, 1});
  countdown->closeLabel =
      AddText(AddRect(close->sceneObject(), "Label", {0, 0}, {1, 1}), "", 52, {0.1f, 0.1f, 0.15f, 1});
  auto* button = close->sceneObject()->AddComponent<Button>();
  // The listener holds a Ref and not a plain pointer, so a click that arrives after the countdown
  // is gone does nothing.
  Ref<AdCountdown> self(countdown);
  countdown->click = button->AddListener([self] {
    if (AdCountdown* c = self.get()) c->Close();
  });
  countdown->closeButton = close->sceneObject();
  // Fills the empty labels and sets the button's state before the first frame. With a time of zero
  // or less this is the only refresh, as onFrame then returns at once.
  countdown->Refresh();
}

void AdOverlay::ShowBanner(BannerPosition position) {
  // A banner already showing stays where it is; a new position takes effect only after HideBanner.
  if (banner_) return;
  SceneObject* root = AddCanvas(*engine_.persistentScene(), "AdvertisementBanner", kOverlayOrder - 1);
  banner_ = root;
  const int p = static_cast<int>(position);
  // Positions are numbered in rows of three: 0 to 2 top, 3 to 5 middle, 6 to 8 bottom. Only the
  // row matters because the strip spans the full width. The offset of 80 is half the strip's
  // height of 160, so BottomCenter (7) gives y 0 and offset 80, flush with the bottom edge.
  const float y = p <= 2 ? 1.0f : (p <= 5 ? 0.5f : 0.0f);
  const float offset = p <= 2 ? -80.0f : (p <= 5 ? 0.0f : 80.0f);
  RectTransform* strip = AddRect(root, "Strip", {0, y}, {1, y}, {0, offset}, {0, 160});
  AddImage(strip, {0.13f, 0.14f, 0.18f, 0.95f});
  AddText(AddRect(strip->sceneObject(), "Label", {0, 0}, {1, 1}), "advertisement  -  banner", 44,
          {0.85f, 0.85f, 0.9f, 1});
}

void AdOverlay::HideBanner() {
  if (SceneObject* o = banner_.get()) Scene::Destroy(o);
  // Clearing the Ref lets a ShowBanner that follows at once build a new strip.
  banner_ = nullptr;
}

}  // namespace engine
