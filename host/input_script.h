// Scripted input for headless runs: when MARKSPLAT_INPUT_SCRIPT names a file,
// its events are fed to SDL as if the user made them, at their time after the
// first message pump. An event fed late (the program was busy and did not
// pump) delays the events behind it in its segment by as much, so each keeps
// its distance from the one before: a key held 150 ms stays down 150 ms.
// One event a line, '#' starts a comment:
//
//   500 key Escape down      (SDL key names: A, Space, F12, Left, Return, ...)
//   500 text й               (text input of the key pressed just before)
//   600 key Escape up
//   800 move 320 240         (positions in the 640 x 480 screen)
//   900 button left down     (left, right, middle; down or up)
//   5000 quit
//   6000 grab shot.ppm       (the last presented frame, as binary PPM)
//   after 2000               (later times count from the first dispatch of
//                             screen state 2000 since the times before it
//                             began to count)
//   when /tmp/go             (later times count from when that file is
//                             first seen to exist, looked for at each pump;
//                             lets a test pace several programs)
//
// Lines that do not parse are reported on standard error and skipped.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct ScriptedEvent {
  std::uint32_t atMs = 0;
  enum class Kind { Key, Text, Move, Button, Quit, Grab, After, When } kind = Kind::Quit;
  int code = 0;       // SDL scancode (Key), SDL button (Button) or screen state (After)
  bool down = false;  // Key, Button
  int x = 0, y = 0;   // Move, Button
  std::string text;   // Text (UTF-8), or the file of Grab or When
};

// Parses a script; `errors` receives one line per refused line.
std::vector<ScriptedEvent> ParseInputScript(std::string_view script, std::string& errors);

// Loads the script named by MARKSPLAT_INPUT_SCRIPT (nothing when unset).
void LoadInputScriptFromEnvironment();

// Pushes the events whose time has come to SDL's queue; the clock starts at
// the first call. Called by the SDL event pump.
void FeedScriptedInput();

// True while scripted events wait.
bool ScriptedInputPending();

// Replaces the script (tests); the clock starts again at the next feed.
void SetInputScript(std::vector<ScriptedEvent> events);

// The program tells the script each screen state it dispatches; an "after"
// line for that state starts the clock of the events behind it, also when
// the line is reached only after the dispatch (events before it came late).
void NoteScriptState(int state);

// Writes the last presented frame to a file; true on success. The program
// installs one once its display is open; null removes it. A grab line with
// no grabber installed is reported on standard error.
using FrameGrabber = bool (*)(const char* file);
void SetFrameGrabber(FrameGrabber grabber);

}  // namespace host
