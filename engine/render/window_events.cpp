// The window's events: SDL's queue turned into the engine's platform events.
#include <SDL.h>

#include "engine/render/renderer.h"

namespace engine {

namespace {

// The defaults suit events without a position or finger; mouse events keep finger 0. For AppPause
// the flag means paused, for AppFocus it means focused.
void Push(Engine& engine, PlatformEvent::Kind kind, Vector2 position = {}, int finger = 0, bool flag = false) {
  PlatformEvent pe;
  pe.kind = kind;
  pe.position = position;
  pe.fingerId = finger;
  pe.flag = flag;
  engine.PushEvent(pe);
}

}  // namespace

void Renderer::TranslateWindowEvent(Engine& engine, const SDL_Event& ev) {
  using Kind = PlatformEvent::Kind;
  // The hook sees every event first, and returning true keeps it from the engine.
  if (foreignEvents_ && foreignEvents_(ev)) return;
  switch (ev.type) {
    case SDL_QUIT:
      Push(engine, Kind::Quit);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report a touch as a mouse event with this id. Touches are handled as finger
      // events below, so taking both would press twice.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
      pointerDown_ = true;
      Push(engine, Kind::PointerDown, WindowToScreen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      // A release counts only after a press taken above, so the engine gets no PointerUp without
      // its PointerDown.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !pointerDown_) break;
      pointerDown_ = false;
      // The input system makes a quick release near the press a tap.
      Push(engine, Kind::PointerUp, WindowToScreen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      int ww = 0, wh = 0;
      SDL_GetWindowSize(window_, &ww, &wh);
      // SDL gives finger positions as fractions of the window: 0.5 in a window 800 wide becomes
      // 400, the same units as the mouse.
      const Vector2 p = WindowToScreen(ev.tfinger.x * static_cast<float>(ww), ev.tfinger.y * static_cast<float>(wh));
      const int id = static_cast<int>(ev.tfinger.fingerId);
      Push(engine, ev.type == SDL_FINGERDOWN ? Kind::PointerDown : Kind::PointerUp, p, id);
      break;
    }
    case SDL_KEYDOWN:
      // Key repeats are skipped, so holding the key sends one Back.
      if (!ev.key.repeat && (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK))
        Push(engine, Kind::Back);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      Push(engine, Kind::AppPause, {}, 0, true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      Push(engine, Kind::AppPause, {}, 0, false);
      break;
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        // The engine pauses once for a window both minimized and hidden.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          Push(engine, Kind::AppPause, {}, 0, true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          Push(engine, Kind::AppPause, {}, 0, false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          Push(engine, Kind::AppFocus, {}, 0, true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          Push(engine, Kind::AppFocus, {}, 0, false);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void Renderer::PumpEvents(Engine& engine) {
  if (!window_) return;
  // Brought up to date before any position in the queue is translated.
  ComputeViewport();
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) TranslateWindowEvent(engine, ev);
}

// The timeout is cut to whole milliseconds, so 0.0169 s waits 16 ms and anything under 1 ms does
// not wait.
void Renderer::WaitEvents(Engine& engine, double timeoutSeconds) {
  if (!window_) return;
  SDL_Event ev;
  // Blocks in SDL (no spinning) until an event comes or the time is up.
  if (SDL_WaitEventTimeout(&ev, static_cast<int>(timeoutSeconds * 1000.0))) {
    ComputeViewport();
    // SDL has already taken this event off the queue, so PumpEvents below would not see it; that
    // call handles the rest.
    TranslateWindowEvent(engine, ev);
  }
  PumpEvents(engine);
}

void Renderer::RestoreWindow() {
  if (!window_) return;
  SDL_ShowWindow(window_);  // also when hidden rather than minimized
  SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
}

void PumpPlatformEvents(Engine& engine) {
  // Does nothing when the engine has no Renderer.
  if (Renderer* r = engine.Get<Renderer>()) r->PumpEvents(engine);
}

}  // namespace engine
