/*
 * Turns pointer events into down, up and tap emissions and remembers the frame of the last back
 * key. PointerDown stores a record in down_, and PointerUp finds it by finger index to work out
 * the start, the age and whether the press was a tap. A pause drops the records, so a press cut by
 * it cannot complete. The static functions forward to the Input of the current engine and give an
 * empty stream or false when there is none.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace engine {

Input::Input(Engine& engine) : engine_(engine) {}
Input::~Input() = default;

Input& InstallInput(Engine& engine) {
  if (Input* existing = engine.Get<Input>()) return *existing;
  return *engine.Add(std::make_unique<Input>(engine));
}

Input* Input::Instance() { return Engine::HasCurrent() ? Engine::Current().Get<Input>() : nullptr; }

Observable<Finger> Input::OnFingerTap() {
  Input* in = Instance();
  return in ? in->fingerTapAsObservable() : Observable<Finger>{};
}

Observable<Finger> Input::OnFingerDown() {
  Input* in = Instance();
  return in ? in->fingerDownAsObservable() : Observable<Finger>{};
}

Observable<Finger> Input::OnFingerUp() {
  Input* in = Instance();
  return in ? in->fingerUpAsObservable() : Observable<Finger>{};
}

Observable<> Input::OnBackKey() {
  Input* in = Instance();
  return in ? in->backKeyAsObservable() : Observable<>{};
}

bool Input::GetBackKeyDown() {
  Input* in = Instance();
  return in && in->backKeyDown();
}

bool Input::IsPointerOverUI(Vector2 screenPosition) {
  Input* in = Instance();
  return in && in->PointerOverUI(screenPosition);
}

// Compares frame numbers instead of keeping a flag, so nothing has to reset it when the next frame
// begins.
bool Input::backKeyDown() const { return backFrame_ == engine_.timeState().frameCount; }

bool Input::PointerOverUI(Vector2 screenPosition) const {
  return raycaster_ && raycaster_->IsPointerOverUI(screenPosition);
}

Finger Input::Make(int index, Vector2 position) const {
  Finger f;
  f.index_ = index;
  f.screenPosition_ = position;
  f.startScreenPosition_ = position;
  f.overUI_ = PointerOverUI(position);
  f.startedOverUI_ = f.overUI_;
  f.frame_ = engine_.timeState().frameCount;
  f.startFrame_ = f.frame_;
  return f;
}

void Input::PointerDown(int index, Vector2 position) {
  // A second down without an up (a lost event) starts the finger afresh.
  std::erase_if(down_, [index](const Down& d) { return d.index == index; });
  const Finger f = Make(index, position);
  down_.push_back({index, position, engine_.timeState().unscaledTime, f.frame_, f.overUI_});
  fingerDownStream.Emit(f);
}

void Input::PointerUp(int index, Vector2 position) {
  Finger f = Make(index, position);
  auto it = std::find_if(down_.begin(), down_.end(), [index](const Down& d) { return d.index == index; });
  // An up without a stored down is still emitted, with its start equal to its end, age 0 and no
  // tap.
  if (it != down_.end()) {
    f.startScreenPosition_ = it->position;
    f.startedOverUI_ = it->overUI;
    f.startFrame_ = it->frame;
    f.age_ = static_cast<float>(engine_.timeState().unscaledTime - it->time);
    // With the defaults, a press at (5, 5) released 0.2 s later at (9, 12) moved about 8 pixels
    // and is a tap; one held for 0.8 s or dragged 100 pixels is not.
    f.tap_ = f.age_ <= tapSeconds_ && Vector2::Distance(it->position, position) <= tapPixels_;
    // Removed before the streams run, so a subscriber that reads fingerCount() no longer counts
    // this finger.
    down_.erase(it);
  }
  fingerUpStream.Emit(f);
  if (f.tap_) fingerTapStream.Emit(f);
}

void Input::OnPlatformEvent(const PlatformEvent& e) {
  using Kind = PlatformEvent::Kind;
  const bool pointer = e.kind == Kind::PointerDown || e.kind == Kind::PointerUp || e.kind == Kind::Tap;
  if (pointer && (!std::isfinite(e.position.x) || !std::isfinite(e.position.y))) {
    Log::Warningf("[ Input ] ignored a pointer event of finger {} at a position that is not a number", e.fingerId);
    return;
  }
  switch (e.kind) {
    case Kind::PointerDown:
      PointerDown(e.fingerId, e.position);
      break;
    case Kind::PointerUp:
      PointerUp(e.fingerId, e.position);
      break;
    case Kind::Tap:
      PointerDown(e.fingerId, e.position);
      PointerUp(e.fingerId, e.position);
      break;
    case Kind::Back:
      backFrame_ = engine_.timeState().frameCount;
      backKeyStream.Emit();
      break;
    default:
      break;
  }
}

void Input::OnAppPause(bool paused) {
  if (paused) down_.clear();
}

}  // namespace engine
