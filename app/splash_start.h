// A run that starts on the publisher's splash: the first scene "Splash"
// shows the logo while its "SceneTransfer" loads the game scene behind it
// and lets it in when the fade ends (publisher/splash/pellam_splash.h). A
// window run always starts so; a headless one with --splash.
//
// The run proper begins with the game scene's first frame: the input
// script and record count their frames and seconds from there, and so do
// --frames and --seconds, so a run means the same with or without a splash.
#pragma once

#include <cstdint>

namespace engine {
class Engine;
class ComponentRegistry;
}  // namespace engine

namespace quorl::app {

// A splash that has not let the game in after this much real time ends the
// run as a failure. (Headless frames pass far faster than real time, so the
// limit is on the clock: the background load needs its real time.)
inline constexpr double kSplashWallSeconds = 60;

// The start-up timeline, as info lines in quorl.log with wall seconds since
// NoteRunStart: "[ Start ] first splash frame at 0.123 s", "[ Start ] the
// game scene came in at 3.050 s after 182 splash frames; longest frame
// 24.3 ms (frame 182), the first 41.0 ms", "[ Start ] first game frame at
// 3.070 s". The longest frame leaves out the first (which opens the window's
// drawing); the frame the game scene comes in, which also draws it, counts.
void NoteRunStart(engine::Engine& engine);

// Loads the splash scene; false (with a line on stderr) when it cannot. In
// a window it also installs the render warm-up (engine/render/
// render_warmup.h) that prepares the game scene's first frame meanwhile.
bool LoadSplashScene(engine::Engine& engine, const engine::ComponentRegistry& registry);
// The game scene has come in, or its load failed, or the app quits, or
// kSplashWallSeconds have passed since the first call.
bool SplashPhaseOver(engine::Engine& engine);
bool GameSceneActive(const engine::Engine& engine);
// The background load of the game scene failed (logged).
bool GameSceneFailed(engine::Engine& engine);
// Headless: while the game scene is still being read, gives the worker a
// moment of real time (a headless frame takes microseconds; without it
// the splash would run far past its three seconds and the game start at
// whatever game time the disk allowed).
void WaitForTheReading(engine::Engine& engine);
// Input scripts loaded after this call count from the next frame on;
// StampRecordFromHere does the same for the record (once it is open).
void CountInputFromHere(engine::Engine& engine);
void StampRecordFromHere(engine::Engine& engine);
// The frame number of the game scene's first frame (1 without a splash).
int64_t GameSceneFirstFrame(engine::Engine& engine);

}  // namespace quorl::app
