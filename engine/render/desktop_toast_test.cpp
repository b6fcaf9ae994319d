/*
 * Checks the toast without opening a window: one test samples pixels of the painted face, the
 * other shows a toast on a renderer with no backend and expects just the log line. The first needs
 * the DejaVu fonts installed, since the title's pixels are counted.
 */
#include "engine/render/desktop_toast.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

// The pitch is in bytes, so dividing by 4 gives the row length in pixels, padding included; this
// holds for 32-bit surfaces only.
Uint32 PixelAt(const SDL_Surface* s, int x, int y) {
  return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
}

TEST(DesktopToast, ItsFaceHasTheAccentTheBackgroundAndTheText) {
  SDL_Surface* face = DesktopToast::Paint("Come back, sniper!", "One clean shot is all it takes.");
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->w, DesktopToast::kWidth);
  EXPECT_EQ(face->h, DesktopToast::kHeight);
  Uint8 r, g, b, a;
  SDL_GetRGBA(PixelAt(face, 2, 60), face->format, &r, &g, &b, &a);
  EXPECT_EQ(r, 237) << "the cream accent at the left edge";
  SDL_GetRGBA(PixelAt(face, DesktopToast::kWidth - 4, DesktopToast::kHeight - 4), face->format, &r, &g, &b, &a);
  EXPECT_EQ(r, 38) << "the background in a corner";
  int lit = 0;  // text pixels along the title's row band
  for (int y = 36; y < 62; ++y)
    for (int x = 20; x < 220; ++x) {
      SDL_GetRGBA(PixelAt(face, x, y), face->format, &r, &g, &b, &a);
      lit += r > 200;
    }
  EXPECT_GT(lit, 100);
  SDL_FreeSurface(face);
  // Writes a PNG for viewing only when the environment variable names a folder, so ordinary runs
  // leave no files.
  if (const char* dir = std::getenv("QUORL_SCREENSHOT_DIR")) {
    EXPECT_TRUE(DesktopToast::SavePicture("Come back, sniper!", "One clean shot is all it takes.",
                                          std::string(dir) + "/toast.png"));
  }
}

TEST(DesktopToast, WithoutAWindowItOnlyLogs) {
  // Dropped first, so the final check cannot match a line logged by an earlier test.
  Log::ClearLines();
  Engine engine;
  RenderOptions options;
  options.backend = RenderBackend::None;
  Renderer renderer(options, &engine);
  DesktopToast toast(engine, renderer);
  toast.Show("Title", "Line", 5);
  EXPECT_FALSE(toast.showing());
  EXPECT_TRUE(Log::Contains("[ Toast ] \"Title\": Line"));
}

}  // namespace
}  // namespace engine
