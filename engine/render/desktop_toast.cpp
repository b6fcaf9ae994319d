/*
 * Shows a timed notification in its own small SDL window and routes that window's events away from
 * the game. Show paints the text into a surface once and uploads it as a texture; Update presents
 * that texture on each call until the deadline, and Close tears everything down. A non-null
 * window_ is what marks a toast as showing, and Update and HandleEvent do nothing without it.
 */
#include "engine/render/desktop_toast.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

constexpr int kMargin = 16;

// A line of text blended onto `target` at (x, y), cut at the toast's width.
void Blit(SDL_Surface* target, TTF_Font* font, const std::string& text, SDL_Color color, int x, int y) {
  // A font that failed to open or an empty text just leaves its line out, so the rest of the toast
  // still paints.
  if (!font || text.empty()) return;
  SDL_Surface* line = TTF_RenderUTF8_Blended(font, text.c_str(), color);
  if (!line) return;
  SDL_Rect to{x, y, line->w, line->h};
  // Cuts the source rather than scaling it: with x = 22 on the 440-pixel face, at most 440 - 22 -
  // 16 = 402 pixels of the line are copied.
  SDL_Rect from{0, 0, std::min(line->w, target->w - x - kMargin), line->h};
  SDL_BlitSurface(line, &from, target, &to);
  SDL_FreeSurface(line);
}

TTF_Font* OpenFont(const char* name, int size) {
  auto font = FindFont(name);
  if (!font) return nullptr;
  // Tries the files in fallback order and keeps the first that opens. The choice is made per font,
  // not per character, so a glyph missing from that file is not taken from the next.
  for (const FontFile& file : font->files)
    if (TTF_Font* f = TTF_OpenFontIndex(file.path.c_str(), size, file.faceIndex)) return f;
  return nullptr;
}

}  // namespace

DesktopToast::DesktopToast(Engine& engine, Renderer& renderer) : engine_(engine), renderer_(renderer) {
  // The handler captures `this`, so the renderer must outlive the toast and the destructor has to
  // unhook it.
  renderer_.SetForeignEventHandler([this](const SDL_Event& e) { return HandleEvent(e); });
}

DesktopToast::~DesktopToast() {
  // Unhooked before the window goes, so no later event can call into a destroyed toast.
  renderer_.SetForeignEventHandler(nullptr);
  Close();
}

SDL_Surface* DesktopToast::Paint(const std::string& title, const std::string& message) {
  // SDL_ttf is started on first use, which lets Paint work without a toast object or a window.
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  SDL_Surface* face = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  if (!face) return nullptr;
  SDL_FillRect(face, nullptr, SDL_MapRGBA(face->format, 38, 40, 48, 255));
  SDL_Rect accent{0, 0, 6, kHeight};
  SDL_FillRect(face, &accent, SDL_MapRGBA(face->format, 237, 229, 212, 255));
  TTF_Font* small = OpenFont("DejaVuSans", 15);
  TTF_Font* bold = OpenFont("DejaVuSans-Bold", 20);
  TTF_Font* body = OpenFont("DejaVuSans", 17);
  Blit(face, small, "Quorl  \xC2\xB7  now", SDL_Color{170, 174, 186, 255}, kMargin + 6, 12);
  Blit(face, bold, title, SDL_Color{245, 246, 250, 255}, kMargin + 6, 36);
  Blit(face, body, message, SDL_Color{210, 213, 222, 255}, kMargin + 6, 70);
  for (TTF_Font* f : {small, bold, body})
    if (f) TTF_CloseFont(f);
  // The caller owns the surface and must free it with SDL_FreeSurface.
  return face;
}

bool DesktopToast::SavePicture(const std::string& title, const std::string& message, const std::string& pngPath) {
  SDL_Surface* face = Paint(title, message);
  if (!face) return false;
  const bool ok = IMG_SavePNG(face, pngPath.c_str()) == 0;
  SDL_FreeSurface(face);
  return ok;
}

void DesktopToast::Show(const std::string& title, const std::string& message, float seconds) {
  Log::Infof("[ Toast ] \"{}\": {}", title, message);
  // The log line above is written for any backend; the window is made for a windowed one alone.
  if (renderer_.backend() != RenderBackend::Window) return;
  // A new toast replaces the one showing, so there is at most one window and its deadline starts
  // over.
  Close();
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  // Sits 24 pixels in from the top-right of the usable area: one 1920 wide starting at x = 0 puts
  // the left edge at 1920 - 440 - 24 = 1456.
  window_ =
      SDL_CreateWindow("Quorl notification", usable.x + usable.w - kWidth - 24, usable.y + 24, kWidth, kHeight,
                       SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_TOOLTIP);
  if (!window_) {
    Log::Warningf("[ Toast ] no window for the toast: {}", SDL_GetError());
    return;
  }
  windowId_ = SDL_GetWindowID(window_);
  sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (SDL_Surface* face = Paint(title, message); face && sdl_) {
    face_ = SDL_CreateTextureFromSurface(sdl_, face);
    SDL_FreeSurface(face);
  }
  // Seconds become milliseconds on SDL's tick clock: 5 seconds closes 5000 ms from now, at the
  // first Update that sees the time reached.
  closeAtMs_ = SDL_GetTicks64() + static_cast<uint64_t>(seconds * 1000.0f);
}

void DesktopToast::Update() {
  if (!window_) return;
  if (SDL_GetTicks64() >= closeAtMs_) return Close();
  if (sdl_ && face_) {
    SDL_RenderCopy(sdl_, face_, nullptr, nullptr);
    SDL_RenderPresent(sdl_);
  }
}

void DesktopToast::Close() {
  // Children go before parents: the texture belongs to the SDL renderer, and that draws into the
  // window. Resetting the pointers makes a second Close harmless, as when the destructor follows a
  // click.
  if (face_) SDL_DestroyTexture(face_);
  face_ = nullptr;
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (window_) SDL_DestroyWindow(window_);
  sdl_ = nullptr;
  window_ = nullptr;
  windowId_ = 0;
}

bool DesktopToast::HandleEvent(const SDL_Event& event) {
  if (!window_) return false;
  // Each handled event type keeps its window id in a different union member, so the id is picked
  // out per type before it is compared.
  uint32_t id = 0;
  switch (event.type) {
    case SDL_WINDOWEVENT:
      id = event.window.windowID;
      // The game's window closed while the toast shows: SDL sends no quit
      // while another window is open.
      if (id != windowId_ && event.window.event == SDL_WINDOWEVENT_CLOSE) {
        Close();
        // The quit is pushed by hand, and the event is reported as consumed although it came from
        // the game's window.
        PlatformEvent quit;
        quit.kind = PlatformEvent::Kind::Quit;
        engine_.PushEvent(quit);
        return true;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      id = event.button.windowID;
      break;
    case SDL_MOUSEMOTION:
      id = event.motion.windowID;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      id = event.key.windowID;
      break;
    default:
      return false;
  }
  // Events of other windows go back to the renderer as not handled; the toast's own are swallowed,
  // whether or not they do anything.
  if (id != windowId_) return false;
  // Acts on release rather than press, so the button-up does not arrive after the toast's window
  // is gone.
  if (event.type == SDL_MOUSEBUTTONUP) {
    Log::Infof("[ Toast ] clicked: back to the game");
    Close();
    renderer_.RestoreWindow();
  }
  return true;
}

}  // namespace engine
