// Touch and mouse input as finger events, the global tap stream and the back
// key.
//
//   sub = engine::Input::OnFingerTap().Subscribe([this](const engine::Finger& f) {
//     if (!f.IsOverUI()) Lock();
//   });
//
// Platform events (engine::PlatformEvent) arrive at frame step 2:
//   PointerDown / PointerUp  a finger (or the mouse button, finger 0) goes down
//                            or up; an up close in time and place to its down
//                            is also a tap.
//   Tap                      a complete tap at one point (down, up and tap in
//                            one go), as scripted input and some back ends send.
//   Back                     the back key (Escape on desktop, the Android back key).
// Positions are screen pixels with the origin at the bottom-left corner and y
// growing upwards; the window back end flips SDL's top-left coordinates.
//
// Streams dispatch in subscription order over a snapshot: a subscriber added
// while a tap is being dispatched does not receive that tap.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/engine.h"
#include "engine/math/math.h"
#include "engine/reactive/reactive.h"

namespace engine {

// Whether a screen point is over an interactive UI element. The UI layer
// implements it (a raycast against raycast targets, topmost first) and hands
// it to Input::SetUIRaycaster; without one nothing is over the UI.
class UIRaycaster {
 public:
  virtual ~UIRaycaster() = default;
  virtual bool IsPointerOverUI(Vector2 screenPosition) const = 0;
};

// One finger event. Values are fixed when the event happens.
class Finger {
 public:
  Finger() = default;

  int index() const { return index_; }                        // the platform's finger id; the mouse is 0
  Vector2 screenPosition() const { return screenPosition_; }  // pixels, origin bottom-left
  Vector2 startScreenPosition() const { return startScreenPosition_; }
  // Over a UI element at screenPosition() when the event happened, asked
  // before any subscriber ran (so a dialog opened by one subscriber does not
  // change the answer for the next).
  bool IsOverUI() const { return overUI_; }
  bool startedOverUI() const { return startedOverUI_; }
  float age() const { return age_; }  // unscaled seconds since it went down
  bool isTap() const { return tap_; }
  // The frame in which this event was handled.
  int64_t frame() const { return frame_; }
  // The frame in which the finger went down. The picture on screen when it
  // did is the one drawn in the frame before: what a tap means to the player
  // is decided by what it showed, however long the press lasted.
  int64_t startFrame() const { return startFrame_; }
  int64_t shownFrame() const { return startFrame_ - 1; }

 private:
  friend class Input;
  int index_ = 0;
  Vector2 screenPosition_{};
  Vector2 startScreenPosition_{};
  bool overUI_ = false;
  bool startedOverUI_ = false;
  float age_ = 0;
  bool tap_ = false;
  int64_t frame_ = 0;
  int64_t startFrame_ = 0;
};

class Input final : public System {
 public:
  // A press counts as a tap when it is released within this many unscaled
  // seconds and this many pixels of where it went down.
  static constexpr float kDefaultTapSeconds = 0.5f;
  static constexpr float kDefaultTapPixels = 50.0f;

  explicit Input(Engine& engine);
  ~Input() override;

  // ---- on the running engine (empty streams and false when not installed) ----
  static Input* Instance();
  static Observable<Finger> OnFingerTap();
  static Observable<Finger> OnFingerDown();
  static Observable<Finger> OnFingerUp();
  static Observable<> OnBackKey();
  // True during the frame in which the back key went down.
  static bool GetBackKeyDown();
  static bool IsPointerOverUI(Vector2 screenPosition);

  // ---- this input system ----
  Observable<Finger> fingerTapAsObservable() const { return fingerTapStream.AsObservable(); }
  Observable<Finger> fingerDownAsObservable() const { return fingerDownStream.AsObservable(); }
  Observable<Finger> fingerUpAsObservable() const { return fingerUpStream.AsObservable(); }
  Observable<> backKeyAsObservable() const { return backKeyStream.AsObservable(); }
  bool backKeyDown() const;
  bool PointerOverUI(Vector2 screenPosition) const;

  // Not owned; the UI layer clears it (nullptr) before it goes away.
  void SetUIRaycaster(const UIRaycaster* raycaster) { raycaster_ = raycaster; }
  const UIRaycaster* uiRaycaster() const { return raycaster_; }

  float tapSeconds() const { return tapSeconds_; }
  void SetTapSeconds(float seconds) { tapSeconds_ = seconds; }
  float tapPixels() const { return tapPixels_; }
  void SetTapPixels(float pixels) { tapPixels_ = pixels; }
  // Fingers currently down.
  size_t fingerCount() const { return down_.size(); }

  void OnPlatformEvent(const PlatformEvent& e) override;
  // A touch cut by the app going to the background never becomes a tap.
  void OnAppPause(bool paused) override;

 private:
  struct Down {
    int index;
    Vector2 position;
    double time;
    int64_t frame;
    bool overUI;
  };
  Finger Make(int index, Vector2 position) const;
  void PointerDown(int index, Vector2 position);
  void PointerUp(int index, Vector2 position);

  Engine& engine_;
  const UIRaycaster* raycaster_ = nullptr;
  float tapSeconds_ = kDefaultTapSeconds;
  float tapPixels_ = kDefaultTapPixels;
  std::vector<Down> down_;
  int64_t backFrame_ = -1;

  EventStream<Finger> fingerTapStream;
  EventStream<Finger> fingerDownStream;
  EventStream<Finger> fingerUpStream;
  EventStream<> backKeyStream;
};

// Adds the input system to the engine (once; later calls return it).
Input& InstallInput(Engine& engine);

}  // namespace engine
