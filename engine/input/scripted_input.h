// Scripted input for headless runs and tests: platform events delivered at a
// chosen frame or time, exactly as if the player had produced them. The same
// seed, script and fixed time step give the same run.
//
// Script files (`quorl --script FILE`), one command per line; '#' starts a
// comment, blank lines are skipped, words are separated by spaces or tabs:
//
//   tap    WHEN X Y [FINGER]   a tap at screen pixel (X, Y)
//   down   WHEN X Y [FINGER]   a finger goes down ...
//   up     WHEN X Y [FINGER]   ... and comes up (a tap when quick and close)
//   back   WHEN                the back key
//   pause  WHEN                the app goes to the background
//   resume WHEN                ... and comes back
//   focus  WHEN                the window gains focus
//   blur   WHEN                ... and loses it
//   quit   WHEN                the platform asks the app to quit
//
// X and Y are pixels with the origin at the bottom-left corner of the screen,
// y upwards. FINGER defaults to 0 (the mouse). WHEN is either a frame number
// written "@75" (handled in frame 75) or seconds of unscaled time since start
// written "1.25" (handled in the first frame that begins at or after that
// time, as real input that happened then would be). Events due in the same
// frame arrive in script order. For example:
//
//   # first stage: start, then lock both aim lines
//   tap  @10  540 960
//   tap  2.0  540 960
//   tap  3.5  540 960
//   back 6
//
// A line that cannot be read is logged with the file and line number and
// skipped; the rest of the script still runs.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/math/math.h"

namespace engine {

struct ScriptEvent {
  bool byFrame = true;
  int64_t frame = 0;  // when byFrame
  double time = 0;    // unscaled seconds, when not byFrame
  PlatformEvent event;
  int line = 0;  // in the script it came from, 0 when added by code
};

struct ParsedScript {
  std::vector<ScriptEvent> events;
  int errors = 0;  // lines skipped (each one logged)
};

// Reads the text format above.
ParsedScript ParseInputScript(std::string_view text, std::string_view sourceName = "script");
// One line of that format for an event handled in `frame`.
std::string FormatInputScriptLine(const PlatformEvent& event, int64_t frame);

class ScriptedInput final : public System {
 public:
  explicit ScriptedInput(Engine& engine);

  void Add(const ScriptEvent& event);
  void AtFrame(int64_t frame, const PlatformEvent& event);
  void AtTime(double seconds, const PlatformEvent& event);
  void TapAtFrame(int64_t frame, Vector2 screenPosition, int finger = 0);
  void TapAtTime(double seconds, Vector2 screenPosition, int finger = 0);
  void BackAtFrame(int64_t frame);
  void BackAtTime(double seconds);

  // Adds every readable line; returns how many events were added.
  int Load(std::string_view text, std::string_view sourceName = "script");
  // False (with a log line naming the file) when it cannot be read.
  bool LoadFile(const std::string& path);

  size_t pendingCount() const { return pending_.size(); }
  bool finished() const { return pending_.empty(); }

  // Hands the events of the next frame to the engine's queue.
  void OnEndOfFrame() override;

  // Scripts loaded from now on count their frames and seconds from here
  // (the frame the game scene came in, after a splash): each of their
  // events is moved later by `frames` or `seconds`. Events added by code
  // are not moved.
  void SetLoadOffset(int64_t frames, double seconds) {
    loadOffsetFrames_ = frames;
    loadOffsetSeconds_ = seconds;
  }

 private:
  void Flush();

  Engine& engine_;
  std::vector<ScriptEvent> pending_;
  int64_t loadOffsetFrames_ = 0;
  double loadOffsetSeconds_ = 0;
};

// Writes every input event the engine handles as script lines stamped with
// their frame, so a run can be replayed with ScriptedInput. Window focus is
// not seen by systems and so not recorded.
class InputRecorder final : public System {
 public:
  explicit InputRecorder(Engine& engine);
  // Frames are written counted from this one (see ScriptedInput::SetLoadOffset).
  void SetOriginFrame(int64_t frame) { originFrame_ = frame; }
  ~InputRecorder() override;

  // Also appends each line to this file; false (and a log line) when it cannot
  // be opened.
  bool OpenFile(const std::string& path);
  const std::string& text() const { return text_; }

  void OnPlatformEvent(const PlatformEvent& e) override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

 private:
  void Write(const PlatformEvent& e);

  int64_t originFrame_ = 0;
  Engine& engine_;
  std::string text_;
  std::unique_ptr<std::ofstream> file_;
};

// Adds the script player (once; later calls return it).
ScriptedInput& InstallScriptedInput(Engine& engine);
InputRecorder& InstallInputRecorder(Engine& engine);

}  // namespace engine
