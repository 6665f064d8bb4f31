#include "host/input_script.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "host/clock.h"
#include "host/messages.h"

namespace host {
namespace {

struct Script {
  std::vector<ScriptedEvent> events;
  std::size_t next = 0;
  bool started = false;
  std::uint32_t startMs = 0;  // of the current segment (after the last "after")
  // How much later than its time the segment's last event was fed (the
  // program did not pump meanwhile); the events behind it move on as much,
  // so a key or button held for a while is never pressed and released at once.
  std::uint32_t lateMs = 0;
  // States dispatched since the current segment began, with their times:
  // an "after" line reached later still counts from such a dispatch.
  std::vector<std::pair<int, std::uint32_t>> dispatches;
  // Keys and buttons pressed and not yet released, with the empty-queue count
  // at their press: a release waits until the program has drained its
  // messages once since, so a press and its release never reach it in one
  // drain (the program samples input state between drains).
  std::vector<std::pair<int, std::uint64_t>> held;
};

// The key or button an event presses or releases (distinct for both kinds);
// -1 for other events.
int HeldCode(const ScriptedEvent& e) {
  if (e.kind == ScriptedEvent::Kind::Key) return e.code;
  if (e.kind == ScriptedEvent::Kind::Button) return 0x10000 + e.code;
  return -1;
}

// Notes a press, or tells whether a release must wait (and forgets the press
// once it may go).
bool ReleaseWaits(Script& script, const ScriptedEvent& e) {
  const int code = HeldCode(e);
  if (code < 0) return false;
  auto it = std::find_if(script.held.begin(), script.held.end(),
                         [&](const auto& h) { return h.first == code; });
  if (e.down) {
    if (it == script.held.end()) script.held.emplace_back(code, EmptyQueueCount());
    else it->second = EmptyQueueCount();
    return false;
  }
  if (it == script.held.end()) return false;
  if (it->second == EmptyQueueCount()) return true;
  script.held.erase(it);
  return false;
}

// Passes an "after" line at the front when its state was dispatched since
// the segment began; the next segment counts from that dispatch.
bool PassAfter(Script& script) {
  if (script.next >= script.events.size()) return false;
  const ScriptedEvent& e = script.events[script.next];
  if (e.kind != ScriptedEvent::Kind::After) return false;
  auto& seen = script.dispatches;
  const auto it = std::find_if(seen.begin(), seen.end(),
                               [&](const std::pair<int, std::uint32_t>& d) { return d.first == e.code; });
  if (it == seen.end()) return false;
  ++script.next;
  script.started = true;
  script.startMs = it->second;
  script.lateMs = 0;
  seen.erase(seen.begin(), it + 1);
  return true;
}

// Passes a "when" line at the front once its file exists; the next segment
// counts from now.
bool PassWhen(Script& script, std::uint32_t now) {
  if (script.next >= script.events.size()) return false;
  const ScriptedEvent& e = script.events[script.next];
  if (e.kind != ScriptedEvent::Kind::When || access(e.text.c_str(), F_OK) != 0) return false;
  ++script.next;
  script.started = true;
  script.startMs = now;
  script.lateMs = 0;
  script.dispatches.clear();
  return true;
}

bool IsSegmentMark(const ScriptedEvent& e) {
  return e.kind == ScriptedEvent::Kind::After || e.kind == ScriptedEvent::Kind::When;
}

FrameGrabber g_grabber = nullptr;

Script& TheScript() {
  static Script script;
  return script;
}

bool ParseDown(const std::string& word, bool& down) {
  down = word == "down";
  return down || word == "up";
}

bool ParseLine(const std::string& line, ScriptedEvent& e) {
  std::istringstream in(line);
  std::string first;
  if (in >> first && first == "after") {
    e.kind = ScriptedEvent::Kind::After;
    std::string rest;
    return bool(in >> e.code) && !(in >> rest);
  }
  if (first == "when") {
    e.kind = ScriptedEvent::Kind::When;
    in >> std::ws;
    std::getline(in, e.text);
    while (!e.text.empty() && (e.text.back() == ' ' || e.text.back() == '\t' || e.text.back() == '\r'))
      e.text.pop_back();
    return !e.text.empty();
  }
  in.clear();
  in.seekg(0);
  long long at = -1;
  std::string kind;
  if (!(in >> at >> kind) || at < 0 || at > 0xFFFFFFFFll) return false;
  e.atMs = std::uint32_t(at);
  std::string word, state;
  if (kind == "key") {
    e.kind = ScriptedEvent::Kind::Key;
    if (!(in >> word >> state) || !ParseDown(state, e.down)) return false;
    e.code = SDL_GetScancodeFromName(word.c_str());
    return e.code != SDL_SCANCODE_UNKNOWN;
  }
  if (kind == "text") {
    e.kind = ScriptedEvent::Kind::Text;
    in >> std::ws;
    std::getline(in, e.text);
    return !e.text.empty() && e.text.size() < sizeof(SDL_TextInputEvent::text);
  }
  if (kind == "move") {
    e.kind = ScriptedEvent::Kind::Move;
    return bool(in >> e.x >> e.y);
  }
  if (kind == "button") {
    e.kind = ScriptedEvent::Kind::Button;
    if (!(in >> word >> state) || !ParseDown(state, e.down)) return false;
    e.code = word == "left"     ? SDL_BUTTON_LEFT
             : word == "right"  ? SDL_BUTTON_RIGHT
             : word == "middle" ? SDL_BUTTON_MIDDLE
                                : 0;
    return e.code != 0;
  }
  if (kind == "quit") {
    e.kind = ScriptedEvent::Kind::Quit;
    return true;
  }
  if (kind == "grab") {
    e.kind = ScriptedEvent::Kind::Grab;
    std::string rest;
    return bool(in >> e.text) && !(in >> rest);
  }
  return false;
}

void Grab(const std::string& file) {
  if (g_grabber == nullptr) {
    std::fprintf(stderr, "marksplat: no frame to grab into %s yet\n", file.c_str());
  } else if (!g_grabber(file.c_str())) {
    std::fprintf(stderr, "marksplat: cannot grab the frame into %s\n", file.c_str());
  }
}

void Push(const ScriptedEvent& s) {
  SDL_Event e{};
  switch (s.kind) {
    case ScriptedEvent::Kind::Key:
      e.type = s.down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = s.down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = SDL_Scancode(s.code);
      e.key.keysym.sym = SDL_GetKeyFromScancode(SDL_Scancode(s.code));
      break;
    case ScriptedEvent::Kind::Text:
      e.type = SDL_TEXTINPUT;
      std::memcpy(e.text.text, s.text.c_str(), s.text.size() + 1);
      break;
    case ScriptedEvent::Kind::Move:
      e.type = SDL_MOUSEMOTION;
      e.motion.x = s.x;
      e.motion.y = s.y;
      break;
    case ScriptedEvent::Kind::Button:
      e.type = s.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = std::uint8_t(s.code);
      e.button.state = s.down ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = s.x;
      e.button.y = s.y;
      break;
    case ScriptedEvent::Kind::Quit:
      e.type = SDL_QUIT;
      break;
    case ScriptedEvent::Kind::Grab:
      Grab(s.text);
      return;
    case ScriptedEvent::Kind::After:
    case ScriptedEvent::Kind::When:
      return;
  }
  SDL_PushEvent(&e);
}

}  // namespace

std::vector<ScriptedEvent> ParseInputScript(std::string_view script, std::string& errors) {
  std::vector<ScriptedEvent> out;
  std::istringstream in{std::string(script)};
  std::string line;
  int number = 0;
  int lastX = 0, lastY = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    ScriptedEvent e;
    if (!ParseLine(line, e)) {
      errors += "input script line " + std::to_string(number) + ": " + line + "\n";
      continue;
    }
    // Buttons are pressed where the pointer was last moved to.
    if (e.kind == ScriptedEvent::Kind::Move) lastX = e.x, lastY = e.y;
    if (e.kind == ScriptedEvent::Kind::Button) e.x = lastX, e.y = lastY;
    out.push_back(std::move(e));
  }
  // Times are sorted within each segment; "after" and "when" lines stay
  // where they are.
  auto begin = out.begin();
  while (begin != out.end()) {
    auto end = std::find_if(begin, out.end(), IsSegmentMark);
    std::stable_sort(begin, end, [](const ScriptedEvent& a, const ScriptedEvent& b) {
      return a.atMs < b.atMs;
    });
    begin = end == out.end() ? end : end + 1;
  }
  return out;
}

void LoadInputScriptFromEnvironment() {
  const char* path = std::getenv("MARKSPLAT_INPUT_SCRIPT");
  if (!path || !*path) return;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "marksplat: cannot read the input script %s\n", path);
    return;
  }
  std::ostringstream text;
  text << file.rdbuf();
  std::string errors;
  SetInputScript(ParseInputScript(text.str(), errors));
  if (!errors.empty()) std::fputs(errors.c_str(), stderr);
}

void FeedScriptedInput() {
  Script& script = TheScript();
  if (script.next >= script.events.size()) return;
  const std::uint32_t now = TickMs();
  if (!script.started) {
    script.started = true;
    script.startMs = now;
    script.lateMs = 0;
  }
  for (;;) {
    while (script.next < script.events.size()) {
      const ScriptedEvent& e = script.events[script.next];
      if (IsSegmentMark(e)) break;
      const std::uint32_t elapsed = now - script.startMs;
      if (elapsed < std::uint64_t(e.atMs) + script.lateMs) break;
      if (ReleaseWaits(script, e)) return;
      script.lateMs = elapsed - e.atMs;
      ++script.next;
      Push(e);
    }
    if (!PassAfter(script) && !PassWhen(script, now)) return;
  }
}

void NoteScriptState(int state) {
  Script& script = TheScript();
  if (script.next >= script.events.size()) return;
  script.dispatches.emplace_back(state, TickMs());
  PassAfter(script);
}

void SetFrameGrabber(FrameGrabber grabber) { g_grabber = grabber; }

bool ScriptedInputPending() { return TheScript().next < TheScript().events.size(); }

void SetInputScript(std::vector<ScriptedEvent> events) {
  Script& script = TheScript();
  script.events = std::move(events);
  script.next = 0;
  script.started = false;
  script.dispatches.clear();
  script.held.clear();
}

}  // namespace host
