/*
 * Turns a line-based text script into platform events for the engine and writes handled events
 * back in the same format, so that a run can be replayed. ParseInputScript produces the script
 * events, Load and the AtFrame and AtTime helpers put them into pending_, and Flush moves the due
 * ones to the engine's queue, both right after adding and at the end of a frame. The recorder
 * formats what the engine dispatches with its frame number and appends it to text_ and, once one
 * is open, to a file.
 */
#include "engine/input/scripted_input.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/log/log.h"

namespace engine {

namespace {

using Kind = PlatformEvent::Kind;

struct Command {
  const char* word;
  Kind kind;
  bool pointer;  // takes X Y [FINGER]
  // Copied into the event's flag; it tells apart the pairs that share a kind, pause from resume
  // and focus from blur.
  bool flag;
};

constexpr Command kCommands[] = {
    {"tap", Kind::Tap, true, false},        {"down", Kind::PointerDown, true, false},
    {"up", Kind::PointerUp, true, false},   {"back", Kind::Back, false, false},
    {"pause", Kind::AppPause, false, true}, {"resume", Kind::AppPause, false, false},
    {"focus", Kind::AppFocus, false, true}, {"blur", Kind::AppFocus, false, false},
    {"quit", Kind::Quit, false, false},
};

// The returned views point into the caller's text, which must outlive them. Runs of spaces and
// tabs count as one separator, so no empty word is produced.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Succeeds only if the number uses up the whole word: "3x", an empty word and a value too large
// for T all fail.
template <class T>
bool ParseWhole(std::string_view word, T& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// A whole finite decimal number. strtod, not from_chars: libc++ 13 (the web
// toolchain) has no floating-point from_chars. The character check keeps out
// what strtod alone would take (a leading sign '+', hex, "inf", "nan").
bool ParseDouble(std::string_view word, double& out) {
  if (word.empty() || word.front() == '+') return false;
  for (const char c : word) {
    // A plus sign is let through here for exponents such as 1e+3; at the front of the word it was
    // already refused.
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  }
  // strtod needs a terminated string, which a view into the middle of a line is not.
  const std::string text(word);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // Words such as "1-2" pass the character check, but strtod stops early and the end test catches
  // them. An overflow such as 1e400 comes back infinite and is refused too.
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseFloat(std::string_view word, float& out) {
  double v = 0;
  if (!ParseDouble(word, v)) return false;
  out = static_cast<float>(v);
  return true;
}

}  // namespace

ParsedScript ParseInputScript(std::string_view text, std::string_view sourceName) {
  ParsedScript result;
  int lineNo = 0;
  size_t pos = 0;
  // The last line needs no newline: nl then becomes text.size(), and pos moves one past it, which
  // ends the loop.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    // The comment is cut first, so a carriage return behind it goes with it; otherwise the next
    // step removes it from a Windows line ending.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;

    auto fail = [&](const std::string& why) {
      Log::Warningf("[ Input ] {}:{}: {}; line skipped", sourceName, lineNo, why);
      ++result.errors;
    };
    const Command* cmd = nullptr;
    for (const Command& c : kCommands)
      if (words[0] == c.word) cmd = &c;
    if (!cmd) {
      fail(fmt::format("unknown command \"{}\" (expected tap, down, up, back, pause, resume, focus, blur or quit)",
                       words[0]));
      continue;
    }
    const size_t args = words.size() - 1;
    // The count includes WHEN, so pointer commands take 3 arguments, or 4 with a finger, and the
    // others exactly 1.
    if (cmd->pointer ? (args < 3 || args > 4) : args != 1) {
      fail(fmt::format("\"{}\" takes {}", cmd->word, cmd->pointer ? "WHEN X Y [FINGER]" : "WHEN"));
      continue;
    }

    ScriptEvent ev;
    ev.line = lineNo;
    ev.event.kind = cmd->kind;
    ev.event.flag = cmd->flag;
    const std::string_view when = words[1];
    if (!when.empty() && when[0] == '@') {
      ev.byFrame = true;
      // A lone "@" leaves an empty word, which ParseWhole rejects.
      if (!ParseWhole(when.substr(1), ev.frame) || ev.frame < 0) {
        fail(fmt::format("\"{}\" is not a frame number (@0, @1, ...)", when));
        continue;
      }
    } else {
      ev.byFrame = false;
      if (!ParseDouble(when, ev.time) || !std::isfinite(ev.time) || ev.time < 0) {
        fail(fmt::format("\"{}\" is not a time (seconds from 0, or @frame)", when));
        continue;
      }
    }
    if (cmd->pointer) {
      if (!ParseFloat(words[2], ev.event.position.x) || !ParseFloat(words[3], ev.event.position.y)) {
        fail(fmt::format("\"{} {}\" is not a screen position in pixels", words[2], words[3]));
        continue;
      }
      if (args == 4 && !ParseWhole(words[4], ev.event.fingerId)) {
        fail(fmt::format("\"{}\" is not a finger number", words[4]));
        continue;
      }
    }
    // Reached only when the whole line was valid, so a half-filled event from a bad line is
    // dropped with ev.
    result.events.push_back(ev);
  }
  return result;
}

// Inverse of the parser, written with frame numbers instead of times. fmt prints floats in the
// shortest form that reads back as the same value, so positions survive a replay.
std::string FormatInputScriptLine(const PlatformEvent& e, int64_t frame) {
  const char* word = "tap";
  bool pointer = false;
  switch (e.kind) {
    case Kind::Tap:
      pointer = true;
      break;
    case Kind::PointerDown:
      word = "down";
      pointer = true;
      break;
    case Kind::PointerUp:
      word = "up";
      pointer = true;
      break;
    case Kind::Back:
      word = "back";
      break;
    case Kind::AppPause:
      word = e.flag ? "pause" : "resume";
      break;
    case Kind::AppFocus:
      word = e.flag ? "focus" : "blur";
      break;
    case Kind::Quit:
      word = "quit";
      break;
  }
  if (!pointer) return fmt::format("{} @{}", word, frame);
  if (e.fingerId != 0) return fmt::format("{} @{} {} {} {}", word, frame, e.position.x, e.position.y, e.fingerId);
  return fmt::format("{} @{} {} {}", word, frame, e.position.x, e.position.y);
}

// ---- ScriptedInput ------------------------------------------------------------

ScriptedInput::ScriptedInput(Engine& engine) : engine_(engine) {}

ScriptedInput& InstallScriptedInput(Engine& engine) {
  if (ScriptedInput* existing = engine.Get<ScriptedInput>()) return *existing;
  return *engine.Add(std::make_unique<ScriptedInput>(engine));
}

void ScriptedInput::Add(const ScriptEvent& event) {
  pending_.push_back(event);
  Flush();  // due in the coming frame: queue it now
}

// The frame is the engine's own count; the load offsets apply to scripts passed to Load, not here.
void ScriptedInput::AtFrame(int64_t frame, const PlatformEvent& event) {
  ScriptEvent e;
  e.byFrame = true;
  e.frame = frame;
  e.event = event;
  Add(e);
}

void ScriptedInput::AtTime(double seconds, const PlatformEvent& event) {
  ScriptEvent e;
  e.byFrame = false;
  e.time = seconds;
  e.event = event;
  Add(e);
}

void ScriptedInput::TapAtFrame(int64_t frame, Vector2 screenPosition, int finger) {
  PlatformEvent e;
  e.kind = Kind::Tap;
  e.position = screenPosition;
  e.fingerId = finger;
  AtFrame(frame, e);
}

void ScriptedInput::TapAtTime(double seconds, Vector2 screenPosition, int finger) {
  PlatformEvent e;
  e.kind = Kind::Tap;
  e.position = screenPosition;
  e.fingerId = finger;
  AtTime(seconds, e);
}

void ScriptedInput::BackAtFrame(int64_t frame) {
  PlatformEvent e;
  e.kind = Kind::Back;
  AtFrame(frame, e);
}

void ScriptedInput::BackAtTime(double seconds) {
  PlatformEvent e;
  e.kind = Kind::Back;
  AtTime(seconds, e);
}

// Returns the number of accepted events; rejected lines are logged under sourceName and skipped.
// The events are all appended before the single Flush, so those due together are queued in script
// order.
int ScriptedInput::Load(std::string_view text, std::string_view sourceName) {
  const ParsedScript parsed = ParseInputScript(text, sourceName);
  for (ScriptEvent e : parsed.events) {
    if (e.byFrame) {
      e.frame += loadOffsetFrames_;
    } else {
      e.time += loadOffsetSeconds_;
    }
    pending_.push_back(e);
  }
  Flush();
  return static_cast<int>(parsed.events.size());
}

bool ScriptedInput::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Errorf("[ Input ] cannot read the input script \"{}\"; running without it", path);
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  Load(text.str(), path);
  return true;
}

void ScriptedInput::Flush() {
  // Events are handled at step 2 of the tick after they are queued. Frame N
  // is the next one; a timed event is due once the frame just finished has
  // reached its time.
  const TimeState& ts = engine_.timeState();
  const int64_t next = ts.frameCount + 1;
  const double now = ts.unscaledTime;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // The small slack keeps rounding in the summed frame times from delaying an event by a frame.
    // Frames already past also count as due, so after frame 2 an event for frame 2 goes out in
    // frame 3.
    const bool due = it->byFrame ? it->frame <= next : it->time <= now + 1e-6;
    if (due) {
      engine_.PushEvent(it->event);
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
}

// Runs after the frame's time and count are settled, so events for the next frame are queued
// before its tick begins.
void ScriptedInput::OnEndOfFrame() { Flush(); }

// ---- InputRecorder --------------------------------------------------------------

InputRecorder::InputRecorder(Engine& engine) : engine_(engine) {}
InputRecorder::~InputRecorder() = default;

InputRecorder& InstallInputRecorder(Engine& engine) {
  if (InputRecorder* existing = engine.Get<InputRecorder>()) return *existing;
  return *engine.Add(std::make_unique<InputRecorder>(engine));
}

// Writes what was recorded so far first, so a file opened in the middle of a run is still
// complete. file_ is replaced only on success; after a failure text_ goes on collecting.
bool InputRecorder::OpenFile(const std::string& path) {
  auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  if (!*file) {
    Log::Errorf("[ Input ] cannot write the input record \"{}\"; recording in memory only", path);
    return false;
  }
  *file << "# input recorded by quorl; replay with --replay or --script\n" << text_;
  file->flush();
  file_ = std::move(file);
  return true;
}

void InputRecorder::Write(const PlatformEvent& e) {
  // Frames are counted from originFrame_: with an origin of 10, an event in frame 12 is written as
  // @2.
  const std::string line = FormatInputScriptLine(e, engine_.timeState().frameCount - originFrame_) + "\n";
  text_ += line;
  if (file_) {
    *file_ << line;
    file_->flush();  // a crash keeps what was played
  }
}

void InputRecorder::OnPlatformEvent(const PlatformEvent& e) { Write(e); }

// Pause and quit come through their own callbacks, so the event is rebuilt here to produce the
// same line a script would hold: true gives "pause", false "resume".
void InputRecorder::OnAppPause(bool paused) {
  PlatformEvent e;
  e.kind = Kind::AppPause;
  e.flag = paused;
  Write(e);
}

void InputRecorder::OnAppQuit() {
  PlatformEvent e;
  e.kind = Kind::Quit;
  Write(e);
}

}  // namespace engine
