// quorl in a browser page: the desktop's run (RunSession) driven by the
// page's frames instead of a blocking loop.
//
// The page (web/shell.html with web/pre.js) has already mounted IndexedDB
// at /quorl (the data folder) and read it back before main runs, so the prefs open as on the
// desktop (a corrupt or foreign database is moved aside by the prefs store
// itself). After every frame that committed prefs, and when the page is
// hidden or closed, the page writes /quorl back to IndexedDB.
//
// Drawing, by the page's choice (--draw): "webgl", SDL's browser video and
// its GLES renderer on the canvas (the page's default: about a tenth of the
// main thread's time per frame), or "software", our rasteriser into a
// 540 x 960 surface put into a 2D canvas (where there is no WebGL). Input: pointer
// and touch on the canvas as taps, Escape and the browser's back (the page's
// history entry) as the back key. Sound: the device opens at the first tap,
// as browsers let pages sound only after a gesture.
//
// A lost WebGL context (a phone putting the page in the background, a GPU
// reset) pauses the game as a hidden page does; restored, the renderer and
// its textures are made again and play goes on; when that fails the page
// draws on in software on a fresh canvas. The log's lines reach the console
// by level: info as console.info, warnings as console.warn, errors as
// console.error.
//
// Arguments: the desktop's options (the page passes its URL query as
// --name value pairs) plus the page's own:
//   --draw webgl|software   how frames reach the canvas (default software;
//                           the page asks for webgl where it has WebGL)
//   --lockstep              frames run only through quorl_web_step (tests)
//   --bot-taps-out          the --autoplay bot's taps are handed to the page
//                           (quorl_web_step reports them) instead of the engine
#include <emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay.h"
#include "app/bot_hands.h"
#include "app/options.h"
#include "app/runner.h"
#include "engine/audio/audio.h"
#include "engine/bindings/install_systems.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/renderer.h"

namespace quorl::app {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr int kSurfaceWidth = 540;
constexpr int kSurfaceHeight = 960;
constexpr size_t kTimedFrames = 240;

enum class DrawPath { Software, WebGL };

struct PageOptions {
  DrawPath draw = DrawPath::Software;
  bool lockstep = false;
  bool botTapsOut = false;
};

// The page's arguments: its own taken out, the desktop's left in `rest`.
PageOptions TakePageOptions(std::vector<std::string>& args) {
  PageOptions page;
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--draw" && i + 1 < args.size()) {
      page.draw = args[++i] == "webgl" ? DrawPath::WebGL : DrawPath::Software;
    } else if (args[i] == "--lockstep") {
      page.lockstep = true;
    } else if (args[i] == "--bot-taps-out") {
      page.botTapsOut = true;
    } else {
      rest.push_back(args[i]);
    }
  }
  args = std::move(rest);
  return page;
}

// Milliseconds of the last frames, for the page's figures (quorl_web_stats).
struct FrameTimes {
  std::array<float, kTimedFrames> tick{};
  std::array<float, kTimedFrames> present{};
  size_t count = 0;

  void Add(float tickMs, float presentMs) {
    tick[count % kTimedFrames] = tickMs;
    present[count % kTimedFrames] = presentMs;
    ++count;
  }
  static float Mean(const std::array<float, kTimedFrames>& a, size_t n) {
    float sum = 0;
    for (size_t i = 0; i < n; ++i) sum += a[i];
    return n ? sum / static_cast<float>(n) : 0;
  }
};

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The one run of the page (the browser's callbacks reach it through here).
struct Page {
  PageOptions options;
  std::unique_ptr<RunSession> session;
  std::vector<uint8_t> pixels;  // the software path's frame, R G B A
  uint64_t commitsSynced = 0;
  bool hidden = false;
  bool contextLost = false;  // the canvas's WebGL context, until restored
  bool over = false;
  bool soundAsked = false;
  bool botConnected = false;
  bool frameShown = false;
  std::optional<engine::Vector2> botTap;  // canvas CSS pixels
  FrameTimes times;
  std::string reply;
};

std::unique_ptr<Page> thePage;

// The page's functions (web/pre.js).
EM_JS(void, PagePutFrame, (const uint8_t* bytes, int width, int height),
      { Module.quorlPutFrame(bytes, width, height); });
EM_JS(void, PageSyncStore, (), { Module.quorlSyncStore(); });
EM_JS(void, PageStoreNow, (), { Module.quorlStoreNow(); });
EM_JS(void, PageStarted, (), { Module.quorlStarted(); });
EM_JS(void, PageEnded, (int code, int quit), { Module.quorlEnded(code, quit); });
EM_JS(void, PageFrameShown, (), { Module.quorlFrameShown(); });
EM_JS(void, PageFreshCanvas, (), { Module.quorlFreshCanvas(); });
// Levels as LogLevel: 2 warning, 3 error, below them info.
EM_JS(void, PageConsole, (int level, const char* text, int length), {
  console[level >= 3 ? 'error' : level == 2 ? 'warn' : 'info'](UTF8ToString(text, length));
});

// The log's console lines, each level to its console method (the page's
// stderr would make them all warnings).
void WriteToConsole(engine::LogLevel level, std::string_view line) {
  PageConsole(static_cast<int>(level), line.data(), static_cast<int>(line.size()));
}

engine::Engine& Eng() { return thePage->session->engine(); }

void Push(engine::PlatformEvent::Kind kind, engine::Vector2 position = {}, int finger = 0, bool flag = false) {
  engine::PlatformEvent e;
  e.kind = kind;
  e.position = position;
  e.fingerId = finger;
  e.flag = flag;
  Eng().PushEvent(e);
}

// ---- sound ----

// Browsers start a page's sound only from a gesture: the device opens in
// the first tap's handler.
void OpenSoundOnce() {
  if (thePage->soundAsked) return;
  thePage->soundAsked = true;
  // Without Web Audio the audio system logs its one line and plays silently.
  engine::Audio::Current().OpenDeferredDevice();
}

// ---- input: the canvas's pointer and touch, the window's keys ----

// Canvas CSS pixels to the logical screen and back, through the output's
// pixels (the canvas's drawing buffer on either path).
engine::Vector2 CssPerOutputPixel() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  int outW = 0, outH = 0;
  thePage->session->renderer().OutputSize(outW, outH);
  if (outW <= 0 || outH <= 0 || cssW <= 0 || cssH <= 0) return {1, 1};
  return {static_cast<float>(cssW / outW), static_cast<float>(cssH / outH)};
}

engine::Vector2 CanvasToScreen(double cssX, double cssY) {
  const engine::Vector2 scale = CssPerOutputPixel();
  return thePage->session->renderer().OutputToScreen(
      {static_cast<float>(cssX) / scale.x, static_cast<float>(cssY) / scale.y});
}

engine::Vector2 ScreenToCanvas(engine::Vector2 screen) {
  const engine::Vector2 out = thePage->session->renderer().ScreenToOutput(screen);
  const engine::Vector2 scale = CssPerOutputPixel();
  return {out.x * scale.x, out.y * scale.y};
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  if (e->button != 0 || thePage->over) return EM_FALSE;
  OpenSoundOnce();
  const engine::Vector2 p = CanvasToScreen(e->targetX, e->targetY);
  Push(type == EMSCRIPTEN_EVENT_MOUSEDOWN ? engine::PlatformEvent::Kind::PointerDown
                                          : engine::PlatformEvent::Kind::PointerUp,
       p);
  return EM_TRUE;
}

// Each changed finger is a pointer of its own; handled here, the browser
// makes no mouse events of them (a tap would count twice).
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  if (thePage->over) return EM_TRUE;
  OpenSoundOnce();
  const auto kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? engine::PlatformEvent::Kind::PointerDown
                                                        : engine::PlatformEvent::Kind::PointerUp;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    Push(kind, CanvasToScreen(t.targetX, t.targetY), static_cast<int>(t.identifier));
  }
  return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void*) {
  if (e->repeat || thePage->over || std::string_view(e->key) != "Escape") return EM_FALSE;
  Push(engine::PlatformEvent::Kind::Back);
  return EM_TRUE;
}

void ListenToThePage() {
  // The page's own pointer and touch handlers on either path: on the WebGL
  // path they replace the ones SDL's window put on the canvas (its keys,
  // Escape among them, stay SDL's: window_events.cpp).
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  if (thePage->options.draw == DrawPath::Software)
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
}

// ---- the stored prefs ----

// Hands the page the prefs committed since the last sync (it writes /quorl
// to IndexedDB, one write at a time, the newest state last).
void SyncPrefsIfCommitted() {
  auto* store = Eng().Get<engine::PrefsStore>();
  if (!store || store->commitCount() == thePage->commitsSynced) return;
  thePage->commitsSynced = store->commitCount();
  PageSyncStore();
}

// ---- frames ----

void Present() {
  if (thePage->options.draw != DrawPath::Software) return;
  uint8_t* bytes = thePage->pixels.data();
  if (!thePage->session->renderer().ReadPixelsRgba32(bytes, kSurfaceWidth, kSurfaceHeight)) return;
  PagePutFrame(bytes, kSurfaceWidth, kSurfaceHeight);
}

void ConnectBot() {
  if (thePage->botConnected || !thePage->options.botTapsOut) return;
  Autoplay* bot = thePage->session->bot();
  if (!bot) return;
  thePage->botConnected = true;
  bot->hands().SendTo([](engine::Vector2 screen) { thePage->botTap = ScreenToCanvas(screen); });
}

// The run ends (the player quit, or the frames asked for are played): the
// summary goes to the console and the page is told.
void Finish() {
  thePage->over = true;
  const int code = thePage->session->End();
  const bool quit = Eng().quitRequested();
  // As a process exits: the engine goes, its prefs closed and committed.
  thePage->session.reset();
  std::fflush(stdout);
  emscripten_cancel_main_loop();
  PageSyncStore();
  PageEnded(code, quit ? 1 : 0);
}

// One frame; false once the run is over.
bool PlayFrame() {
  if (thePage->over) return false;
  if (!thePage->session->Continues()) {
    Finish();
    return false;
  }
  ConnectBot();
  const double start = NowMs();
  thePage->session->Frame();
  const double ticked = NowMs();
  if (!thePage->options.lockstep) Present();
  thePage->times.Add(static_cast<float>(ticked - start), static_cast<float>(NowMs() - ticked));
  SyncPrefsIfCommitted();
  if (!thePage->frameShown) {
    thePage->frameShown = true;
    PageFrameShown();
  }
  return true;
}

// ---- pauses: the page hidden, its drawing lost ----

bool Paused() { return thePage->hidden || thePage->contextLost; }

// The game hears one pause while the page is hidden or its WebGL context
// lost, and one resume once neither holds. Pausing plays the frame in which
// the game hears it, commits the prefs and has the page store them at once
// (a synchronous copy beside IndexedDB's write, which a closing page may
// drop): nothing after that frame is lost.
void PauseChanged(bool wasPaused) {
  if (Paused() == wasPaused) return;
  Push(engine::PlatformEvent::Kind::AppPause, {}, 0, Paused());
  if (!Paused()) return;
  PlayFrame();
  engine::Prefs::Save();
  SyncPrefsIfCommitted();
  PageStoreNow();
}

// The WebGL context is back: the renderer and its textures are made again
// (which drops every html5 handler on the canvas: the page's are set again).
// When that fails, the canvas keeps a context that cannot draw, so a fresh
// one takes its place and the software path draws into it.
void RestoreDrawing() {
  engine::Renderer& renderer = thePage->session->renderer();
  if (!renderer.ResetDevice()) {
    PageFreshCanvas();
    if (!renderer.SwitchToSoftware()) {
      engine::Log::Error(
          "[ Web ] the WebGL context could not be restored, nor a software frame made; nothing is drawn");
      return;
    }
    thePage->options.draw = DrawPath::Software;
    engine::Log::Warning("[ Web ] the WebGL context could not be restored; drawing in software");
  }
  ListenToThePage();
}

void OnAnimationFrame() {
  if (thePage->options.lockstep || Paused()) return;
  PlayFrame();
}

bool StartRun(std::vector<std::string> args) {
  auto page = std::make_unique<Page>();
  page->options = TakePageOptions(args);
  Options options;
  std::string error;
  if (!ParseOptions(args, options, error)) {
    std::fprintf(stderr, "quorl: %s\n", error.c_str());
    return false;
  }
  if (options.dataDir.empty()) options.dataDir = "/quorl";
  if (options.assetsDir.empty()) options.assetsDir = "/assets";
  page->pixels.resize(static_cast<size_t>(kSurfaceWidth) * kSurfaceHeight * 4);
  thePage = std::move(page);

  RunHost host;
  host.display = true;
  // As a window run, the page starts on the splash (its background load runs
  // on the main thread in the web build, between frames).
  host.splash = true;
  host.logDir = "/tmp";
  host.adjustSystems = [draw = thePage->options.draw](engine::SystemsOptions& systems) {
    systems.render.width = kSurfaceWidth;
    systems.render.height = kSurfaceHeight;
    systems.render.drawEveryFrame = true;
    systems.render.backend = draw == DrawPath::WebGL ? engine::RenderBackend::Window : engine::RenderBackend::Software;
    systems.audioOptions.deferDevice = true;
  };
  engine::Log::SetConsoleWriter(WriteToConsole);
  int code = 0;
  thePage->session = RunSession::Start(options, host, code);
  if (!thePage->session) return false;
  // The console shows warnings and errors; the rest is in /tmp/quorl.log.
  engine::Log::SetStderrLevel(engine::LogLevel::Warning);
  if (auto* store = Eng().Get<engine::PrefsStore>()) thePage->commitsSynced = store->commitCount();
  ListenToThePage();
  return true;
}

}  // namespace
}  // namespace quorl::app

using quorl::app::thePage;

extern "C" {

// The browser's back button (the page's history entry) and Escape.
EMSCRIPTEN_KEEPALIVE void quorl_web_back() {
  if (thePage && !thePage->over) quorl::app::Push(engine::PlatformEvent::Kind::Back);
}

// The page was hidden (or is being closed) or shown again: a pause (see
// PauseChanged). No frames run while hidden.
EMSCRIPTEN_KEEPALIVE void quorl_web_visibility(int hidden) {
  if (!thePage || thePage->over || thePage->hidden == (hidden != 0)) return;
  const bool wasPaused = quorl::app::Paused();
  thePage->hidden = hidden != 0;
  quorl::app::PauseChanged(wasPaused);
}

// The canvas's WebGL context was lost (1) or restored (0): a pause until it
// is back and drawing again. No frames run while it is lost.
EMSCRIPTEN_KEEPALIVE void quorl_web_context(int lost) {
  auto* page = thePage.get();
  if (!page || page->over || page->options.draw != quorl::app::DrawPath::WebGL || page->contextLost == (lost != 0))
    return;
  const bool wasPaused = quorl::app::Paused();
  page->contextLost = lost != 0;
  if (!page->contextLost) quorl::app::RestoreDrawing();
  quorl::app::PauseChanged(wasPaused);
}

// Lockstep (tests): plays up to `frames` frames, stopping after a frame in
// which the bot handed out a tap; draws the last one. Returns JSON:
// {"frames":N,"frame":F,"over":false,"tap":[x,y]|null} (tap in canvas CSS pixels).
EMSCRIPTEN_KEEPALIVE const char* quorl_web_step(int frames) {
  auto& page = *thePage;
  page.botTap.reset();
  int played = 0;
  while (played < frames && !page.botTap && quorl::app::PlayFrame()) ++played;
  quorl::app::Present();
  char tap[64] = "null";
  if (page.botTap) std::snprintf(tap, sizeof tap, "[%.2f,%.2f]", page.botTap->x, page.botTap->y);
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "{\"frames\":%d,\"frame\":%lld,\"over\":%s,\"tap\":%s}", played,
                static_cast<long long>(page.over ? -1 : quorl::app::Eng().timeState().frameCount),
                page.over ? "true" : "false", tap);
  page.reply = buffer;
  return page.reply.c_str();
}

// A stored int pref (the test reads the saved stage after a reload).
EMSCRIPTEN_KEEPALIVE int quorl_web_pref_int(const char* key, int defaultValue) {
  return thePage && thePage->session ? engine::Prefs::GetInt(key, defaultValue) : defaultValue;
}

// The mean milliseconds of the last frames: the engine's tick (drawing
// included) and putting the frame into the canvas. JSON.
EMSCRIPTEN_KEEPALIVE const char* quorl_web_stats() {
  auto& t = thePage->times;
  const size_t n = std::min(t.count, quorl::app::kTimedFrames);
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "{\"frames\":%zu,\"tickMs\":%.3f,\"presentMs\":%.3f,\"draw\":\"%s\"}", t.count,
                quorl::app::FrameTimes::Mean(t.tick, n), quorl::app::FrameTimes::Mean(t.present, n),
                thePage->options.draw == quorl::app::DrawPath::WebGL ? "webgl" : "software");
  thePage->reply = buffer;
  return thePage->reply.c_str();
}
}

int main(int argc, char** argv) {
  if (!quorl::app::StartRun(std::vector<std::string>(argv + 1, argv + argc))) {
    quorl::app::PageEnded(1, 0);
    return 1;
  }
  quorl::app::PageStarted();
  emscripten_set_main_loop(quorl::app::OnAnimationFrame, 0, EM_FALSE);
  return 0;
}
