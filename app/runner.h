// Wires the engine, the foundation library, the SDK and the game together.
//
// A run is a RunSession: Start sets everything up (and loads the splash or
// the game scene), then each Frame() plays one frame while Continues(), and
// End() saves the screenshot asked for and prints the run's summary. Run()
// drives it in the desktop's blocking loop; the browser page (web_main.cpp)
// calls Frame() from the page's own frame callback.
//
//   int code = 0;
//   auto session = RunSession::Start(options, {}, code);
//   if (!session) return code;
//   while (session->Continues()) { session->WaitWhilePaused(); session->Frame(); session->PaceFrame(); }
//   return session->End();
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/options.h"

namespace engine {
class Engine;
class Renderer;
struct SystemsOptions;
}  // namespace engine

namespace quorl::app {

class Autoplay;

int Run(const Options& options);
// The user's data folder ($XDG_DATA_HOME/quorl or ~/.local/share/quorl).
std::string DefaultDataDir();

// What a host other than the desktop changes of a run's set-up.
struct RunHost {
  // A screen is there although no display variable says so (the page's canvas).
  bool display = false;
  // A run with a screen starts on the splash; false loads the game scene at once.
  bool splash = true;
  // Where quorl.log goes; empty: the data folder.
  std::string logDir;
  // Adjusts the engine systems the options chose (the page's draw path and sound).
  std::function<void(engine::SystemsOptions&)> adjustSystems;
};

class RunSession {
 public:
  // Sets the run up; null when that failed, with `exitCode` the run's exit code.
  static std::unique_ptr<RunSession> Start(const Options& options, const RunHost& host, int& exitCode);
  ~RunSession();
  RunSession(const RunSession&) = delete;
  RunSession& operator=(const RunSession&) = delete;

  // Whether another frame is played: false once the frame limit is reached or
  // the app quits. On the splash, also moves the run on to the game scene
  // when it has come in (input script, record and bot start there).
  bool Continues();
  // In a window in the background: waits (without spinning) for the window's
  // events, up to a quarter second. Nothing otherwise.
  void WaitWhilePaused();
  // One frame: the window's events, the time step (real time in a window
  // unless a fixed step is given), the bot's turn and the engine's tick.
  void Frame();
  // In a window: sleeps out the rest of the frame's time.
  void PaceFrame();
  // The run's exit code: saves the screenshot asked for and prints the bot's
  // summary and the frame line (not when the splash ended the run).
  int End();

  engine::Engine& engine();
  engine::Renderer& renderer();
  // The autoplay bot, once the game scene has come in; null without --autoplay.
  Autoplay* bot();

 private:
  struct State;
  explicit RunSession(std::unique_ptr<State> state);
  bool EnterGame();
  std::unique_ptr<State> s_;
};

}  // namespace quorl::app
