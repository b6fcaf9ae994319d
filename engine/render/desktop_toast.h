// A desktop-style notification for a window session: a small borderless
// window on top of everything at the top-right of the screen, with a title
// and a line of text, for `seconds`; it shows whether the game's window is
// in front, behind or minimized. A click on it restores and raises the
// game's window and closes the toast.
//
// The toast window's own events (its appearing, its click) never reach the
// game as window events: the renderer hands them here first. Closing the
// game's window while a toast shows still quits.
//
// Headless (no window) Show only logs. Paint draws the toast's face into a
// picture of its size, the same as the window shows (tests look at it).
#pragma once

#include <cstdint>
#include <string>

union SDL_Event;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class Engine;
class Renderer;

class DesktopToast {
 public:
  static constexpr int kWidth = 440;
  static constexpr int kHeight = 120;

  DesktopToast(Engine& engine, Renderer& renderer);
  ~DesktopToast();
  DesktopToast(const DesktopToast&) = delete;
  DesktopToast& operator=(const DesktopToast&) = delete;

  void Show(const std::string& title, const std::string& message, float seconds);
  // Draws the toast (a window shown late or uncovered needs it again) and
  // closes it once its time is up; call once per frame.
  void Update();
  bool showing() const { return window_ != nullptr; }
  void Close();

  // The renderer's event hook: true when the event was the toast's.
  bool HandleEvent(const SDL_Event& event);

  // The toast's face, kWidth x kHeight, 32-bit; null when no font is found.
  static SDL_Surface* Paint(const std::string& title, const std::string& message);
  // Saves Paint's picture as PNG; false on failure.
  static bool SavePicture(const std::string& title, const std::string& message, const std::string& pngPath);

 private:
  Engine& engine_;
  Renderer& renderer_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  SDL_Texture* face_ = nullptr;
  uint32_t windowId_ = 0;
  uint64_t closeAtMs_ = 0;
};

}  // namespace engine
