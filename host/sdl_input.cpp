#include "host/sdl_input.h"

#include <SDL2/SDL.h>

#include <csignal>
#include <cstdint>

#include "host/input_script.h"
#include "host/key_translation.h"
#include "host/messages.h"
#include "host/scan_codes.h"
#include "host/text1251.h"
#include "host/virtual_keys.h"

namespace host {
namespace {

volatile std::sig_atomic_t g_signalled = 0;
bool g_started = false;
bool g_quitAsked = false;
bool g_eventsReady = false;

// Per SDL scancode: down, and the character its last press gave.
bool g_down[SDL_NUM_SCANCODES];
std::uint8_t g_character[SDL_NUM_SCANCODES];

// Mouse button bits of mouse messages' wparam.
constexpr std::uintptr_t kButtonLeft = 0x01, kButtonRight = 0x02, kButtonMiddle = 0x10;
std::uintptr_t g_buttons = 0;

// Messages posted by this event source, so a waiting pump knows when to return.
unsigned g_postCount = 0;

// Relative pointer (a match's mouse look): the reported position is kept here
// and moved by the mouse's relative motion, and SetCursorPosition sets it.
bool g_relative = false;
int g_pointerX = kScreenWidth / 2, g_pointerY = kScreenHeight / 2;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

void PostInput(const Message& m) {
  ++g_postCount;
  Post(m);
}

void OnSignal(int) { g_signalled = 1; }

bool EnsureEvents() {
  if (g_eventsReady) return true;
  // The program catches SIGINT/SIGTERM itself; SDL must not replace that.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
  g_eventsReady = true;
  const SDL_Keymod mods = SDL_GetModState();
  SetKeyToggle(vk::Capital, (mods & KMOD_CAPS) != 0);
  SetKeyToggle(vk::NumLock, (mods & KMOD_NUM) != 0);
  return true;
}

// The size of the window an event happened in; the program's screen when it
// has none.
void WindowSize(std::uint32_t windowId, int& width, int& height) {
  width = kScreenWidth;
  height = kScreenHeight;
  SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
  if (!window) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w > 0 && h > 0) {
    width = w;
    height = h;
  }
}

void ToScreen(std::uint32_t windowId, int x, int y, int& sx, int& sy) {
  int width = 0, height = 0;
  WindowSize(windowId, width, height);
  sx = int(std::int64_t(x) * kScreenWidth / width);
  sy = int(std::int64_t(y) * kScreenHeight / height);
}

void PostMouse(std::uint32_t id, int x, int y) {
  Message m;
  m.id = id;
  m.wparam = g_buttons;
  m.lparam = std::intptr_t(std::uint16_t(x)) | (std::intptr_t(std::uint16_t(y)) << 16);
  m.x = x;
  m.y = y;
  SetPointerPosition(x, y);
  PostInput(m);
}

void OnMotion(const SDL_MouseMotionEvent& e) {
  int x = 0, y = 0;
  if (g_relative) {
    int dx = 0, dy = 0;
    ToScreen(e.windowID, e.xrel, e.yrel, dx, dy);
    if (g_pointerX < 0) g_pointerX = kScreenWidth / 2, g_pointerY = kScreenHeight / 2;
    g_pointerX = x = Clamp(g_pointerX + dx, 0, kScreenWidth - 1);
    g_pointerY = y = Clamp(g_pointerY + dy, 0, kScreenHeight - 1);
  } else {
    ToScreen(e.windowID, e.x, e.y, x, y);
  }
  PostMouse(kMsgMouseMove, x, y);
}

void OnButton(const SDL_MouseButtonEvent& e, bool down) {
  std::uint32_t downId = 0;
  std::uintptr_t bit = 0;
  switch (e.button) {
    case SDL_BUTTON_LEFT:
      downId = kMsgLButtonDown, bit = kButtonLeft;
      break;
    case SDL_BUTTON_RIGHT:
      downId = kMsgRButtonDown, bit = kButtonRight;
      break;
    case SDL_BUTTON_MIDDLE:
      downId = kMsgMButtonDown, bit = kButtonMiddle;
      break;
    default:
      return;
  }
  g_buttons = down ? (g_buttons | bit) : (g_buttons & ~bit);
  int x = 0, y = 0;
  ToScreen(e.windowID, e.x, e.y, x, y);
  // The up message follows its down message in the numbering.
  PostMouse(down ? downId : downId + 1, x, y);
}

// Characters of keys that produce no text input.
std::uint8_t ControlCharacter(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_BACKSPACE:
      return 8;
    case SDL_SCANCODE_TAB:
      return 9;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return 13;
    case SDL_SCANCODE_ESCAPE:
      return 27;
    default:
      return 0;
  }
}

// The text input that follows a key press, when it is the next event: the
// layout's character for that key, its last letter as the desktop gives it
// for a dead key followed by a letter. 0 when none or without a 1251 byte.
std::uint8_t TakeTextOfKey() {
  SDL_Event next;
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
      next.type != SDL_TEXTINPUT) {
    return 0;
  }
  SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
  const std::string_view text(next.text.text);
  char32_t last = 0;
  for (std::size_t i = 0; i < text.size();) last = DecodeUtf8(text, i);
  const int byte = last == 0xFFFFFFFFu ? -1 : CodepointTo1251(last);
  return byte > 0 ? std::uint8_t(byte) : 0;
}

void OnKey(const SDL_KeyboardEvent& e, bool down) {
  const SDL_Scancode scancode = e.keysym.scancode;
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return;
  const PcKey key = PcKeyFromSdlScancode(scancode);
  const bool wasDown = g_down[scancode];
  g_down[scancode] = down;
  if (down) {
    const std::uint8_t text = TakeTextOfKey();
    g_character[scancode] = text ? text : ControlCharacter(scancode);
  }
  if (key.scan == 0) return;
  NoteKeyState(key.vk, down);
  const bool alt = (e.keysym.mod & KMOD_ALT) != 0 || key.vk == vk::Menu;
  Message m;
  m.id = down ? (alt ? kMsgSysKeyDown : kMsgKeyDown) : (alt ? kMsgSysKeyUp : kMsgKeyUp);
  m.wparam = key.vk;
  m.lparam = KeyMessageParam(KeyDataWord(key, down ? wasDown : true, !down), g_character[scancode]);
  PostInput(m);
}

// Posts the quit message once per batch of events, however many reasons came.
struct QuitOnce {
  bool posted = false;
  void operator()() {
    g_quitAsked = true;
    if (!posted && !QuitWaiting()) {
      ++g_postCount;
      PostQuit(0);
    }
    posted = true;
  }
};

// Converts one SDL event; true when it posted a message.
bool Convert(const SDL_Event& e, QuitOnce& quit) {
  const unsigned before = g_postCount;
  switch (e.type) {
    case SDL_KEYDOWN:
      OnKey(e.key, true);
      break;
    case SDL_KEYUP:
      OnKey(e.key, false);
      break;
    case SDL_MOUSEMOTION:
      OnMotion(e.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
      OnButton(e.button, true);
      break;
    case SDL_MOUSEBUTTONUP:
      OnButton(e.button, false);
      break;
    case SDL_QUIT:
      quit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit();
      break;
    default:
      break;
  }
  return g_postCount != before;
}

// Turns a key-down with a character into a character message.
bool TranslateToCharacter(const Message& message) {
  if (message.id != kMsgKeyDown && message.id != kMsgSysKeyDown) return false;
  std::uint8_t out[2] = {};
  std::uint8_t state[256];
  GetKeyboardState(state);
  if (TranslateKey(unsigned(message.wparam), message.lparam, state, out) == 0) return false;
  Post(message.window, message.id == kMsgKeyDown ? kMsgChar : kMsgSysChar, out[0],
       std::intptr_t(std::uint32_t(message.lparam)));
  return true;
}

}  // namespace

void StartSdlInput() {
  if (!g_started) {
    g_started = true;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // Any later SDL start-up (renderer, joystick) keeps these handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    LoadInputScriptFromEnvironment();
  }
  SetEventSource(PumpSdlEvents);
  SetKeyTranslator(TranslateToCharacter);
}

bool SdlInputStarted() { return g_started; }

bool QuitAsked() { return g_quitAsked; }
void ForgetQuit() { g_quitAsked = false; }

void PumpSdlEvents(bool wait) {
  QuitOnce quit;
  bool posted = false;
  for (;;) {
    if (g_quitAsked && !QuitWaiting()) {
      quit();
      posted = true;
    }
    if (g_signalled) {
      g_signalled = 0;
      quit();
      posted = true;
    }
    if (EnsureEvents()) {
      FeedScriptedInput();
      SDL_Event e;
      while (SDL_PollEvent(&e)) posted = Convert(e, quit) || posted;
    }
    if (!wait || posted) return;
    // Timers and other pollers come due while the queue waits.
    if (RunPumpPollers()) return;
    if (!g_eventsReady) {
      SDL_Delay(10);
      continue;
    }
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 10)) posted = Convert(e, quit) || posted;
  }
}

void SetCursorPosition(int x, int y) {
  if (g_relative) {
    // As the desktop does, a moved pointer reports its new place.
    if (x == g_pointerX && y == g_pointerY) return;
    g_pointerX = x;
    g_pointerY = y;
    PostMouse(kMsgMouseMove, x, y);
    return;
  }
  SDL_Window* window = SDL_GetMouseFocus();
  if (!window) window = SDL_GetKeyboardFocus();
  if (!window) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  SDL_WarpMouseInWindow(window, x * width / kScreenWidth, y * height / kScreenHeight);
}

void SetRelativePointer(bool on) {
  if (on == g_relative) return;
  g_relative = on;
  // Unknown until the program places it: the next SetCursorPosition reports.
  g_pointerX = g_pointerY = -1;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

bool RelativePointer() { return g_relative; }

void ConfineCursor(const int* rect) {
  SDL_Window* window = SDL_GetMouseFocus();
  if (!window) window = SDL_GetKeyboardFocus();
  if (!window) return;
  if (!rect) {
    SDL_SetWindowMouseRect(window, nullptr);
    return;
  }
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const SDL_Rect area{rect[0] * width / kScreenWidth, rect[1] * height / kScreenHeight,
                      (rect[2] - rect[0]) * width / kScreenWidth,
                      (rect[3] - rect[1]) * height / kScreenHeight};
  SDL_SetWindowMouseRect(window, &area);
}

}  // namespace host
