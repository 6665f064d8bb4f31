/*
 * Manages the library's windows and the display settings that go with them. A single State holds
 * the cached main window, the palette, the dither mode, the generated class names and the list of
 * overlay popups. GetMainWindow finds or makes the main window on demand; the palette and dither
 * getters ask it by message, and MainWindowProc answers from that same State. Overlay popups join
 * the list as they are made and DestroyLibraryWindows empties it, while the console popup lives
 * only for one PumpConsoleMessages call.
 */
#include "platform/main_window.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "host/clock.h"
#include "host/messages.h"

namespace {

constexpr int kParkedX = 3170, kParkedY = 3170, kParkedSize = 40;
constexpr int kScreenWidth = 640, kScreenHeight = 480;

// Base texts of the class names (30 ASCII letters and digits each).
constexpr const char kOverlayBase[] = "MksOverlayWnd7Q2Z4R8T1V6X3N9B5";
constexpr const char kConsoleBase[] = "MksConsoleWnd3K8D1F6H2J9L4P7S0";
constexpr const char kMainBase[] = "MksMainWindow5C9E2G7I4M1O8U3W6";
// 31 is the 30 characters plus the terminating zero.
static_assert(sizeof kOverlayBase == 31 && sizeof kConsoleBase == 31 && sizeof kMainBase == 31);

constexpr std::uint32_t kRgb[256] = {
#include "platform/shared_palette.inc"
};

struct State {
  WindowHandle mainWindow = nullptr;
  int windowMode = 0;
  int ditherMode = 0;
  unsigned char palette[768];
  std::string overlayName, consoleName, mainName;
  WindowListEntry* head = nullptr;
  WindowListEntry* tail = nullptr;
  int count = 0;

  State() {
    for (int i = 0; i < 256; ++i) {
      // Each table entry packs red, green and blue from the high byte down: 0x123456 is stored as
      // 0x12, 0x34, 0x56.
      palette[i * 3 + 0] = static_cast<unsigned char>(kRgb[i] >> 16);
      palette[i * 3 + 1] = static_cast<unsigned char>(kRgb[i] >> 8);
      palette[i * 3 + 2] = static_cast<unsigned char>(kRgb[i]);
    }
  }
};

State& S() {
  static State state;
  return state;
}

// The name is fixed on first use, so later calls match the class already registered even though
// the clock has moved on. At tick 5000 in process 321 the base is followed by "5000A321", or by
// "A321" without ticks. The returned pointer is good only until the cache string is changed.
const char* BuildName(std::string& cache, const char* base, bool withTicks) {
  if (cache.empty()) {
    cache = base;
    if (withTicks) cache += std::to_string(host::TickMs());
    cache += 'A';
    cache += std::to_string(getpid());
  }
  return cache.c_str();
}

// Appends at the tail. The list owns the entry, which DestroyLibraryWindows deletes.
void AddToList(WindowHandle window) {
  State& s = S();
  auto* e = new WindowListEntry;
  e->window = window;
  e->prev = s.tail;
  if (s.tail != nullptr) s.tail->next = e; else s.head = e;
  s.tail = e;
  ++s.count;
}

// A class that is already registered counts as success, so callers can run this before each window
// they make.
bool EnsureClass(const char* name, host::WindowProc proc) {
  return host::WindowClassRegistered(name) || host::RegisterWindowClass(name, proc);
}

WindowHandle Make(const char* cls, std::uint32_t style, std::uint32_t exStyle, int x, int y, int w,
                  int h, WindowHandle parent) {
  host::WindowSpec spec;
  spec.className = cls;
  spec.style = style;
  spec.exStyle = exStyle;
  spec.x = x;
  spec.y = y;
  spec.width = w;
  spec.height = h;
  spec.parent = parent;
  return host::MakeWindow(spec);
}

}  // namespace

const char* OverlayClassName() { return BuildName(S().overlayName, kOverlayBase, true); }
const char* ConsoleClassName() { return BuildName(S().consoleName, kConsoleBase, true); }
const char* MainClassName() { return BuildName(S().mainName, kMainBase, false); }

WindowHandle GetMainWindow() {
  State& s = S();
  // The cached handle is checked each time because the window may have been destroyed since; a
  // stale one leads to a new search and, if needed, a new window.
  if (s.mainWindow != nullptr && host::IsWindow(s.mainWindow)) return s.mainWindow;
  // This class name carries no tick count, so it depends on the process id alone and a search can
  // find a window made earlier in the process.
  s.mainWindow = host::FindWindowByClass(MainClassName());
  if (s.mainWindow == nullptr && EnsureClass(MainClassName(), MainWindowProc))
    s.mainWindow = Make(MainClassName(), host::kStylePopup | host::kStyleVisible, 0, kParkedX,
                        kParkedY, kParkedSize, kParkedSize, nullptr);
  return s.mainWindow;
}

const unsigned char* GetSharedPalette() {
  std::intptr_t r = host::Send(GetMainWindow(), MSG_GETPALETTE, 0, 0);
  // Without a main window the palette is still the shared one.
  return r != 0 ? reinterpret_cast<const unsigned char*>(r) : S().palette;
}

void SetSharedPalette(const unsigned char palette[768]) {
  // Overwrites the array in place, so a pointer obtained earlier from GetSharedPalette shows the
  // new colours.
  if (palette != nullptr) std::memcpy(S().palette, palette, 768);
}

int GetDitherMode() {
  WindowHandle w = GetMainWindow();
  if (w == nullptr) return S().ditherMode;
  return static_cast<int>(host::Send(w, MSG_DITHERMODE, 0, 0));
}

void SetDitherMode(int mode) {
  // Stored directly as well as sent, so the mode holds even when no main window can be made;
  // GetDitherMode then reads this value.
  S().ditherMode = mode;
  host::Send(GetMainWindow(), MSG_DITHERMODE, static_cast<std::uintptr_t>(mode), 1);
}

void SetMainWindowMode(int mode) {
  State& s = S();
  // Set before the window is touched, so erase and cursor messages handled during the calls below
  // already follow the new mode. It is also kept when there is no window.
  s.windowMode = mode;
  WindowHandle w = GetMainWindow();
  if (w == nullptr) return;
  if (mode == 0) {
    host::MoveWindow(w, kParkedX, kParkedY, kParkedSize, kParkedSize);
    return;
  }
  host::ShowWindow(w, true);
  // Modes other than 0 and 1 leave the position and size as they are and only show and focus the
  // window.
  if (mode == 1) {
    host::SetTopmost(w, true);
    host::MoveWindow(w, 0, 0, kScreenWidth, kScreenHeight);
  }
  host::FocusWindow(w);
}

std::intptr_t MainWindowProc(WindowHandle window, std::uint32_t id, std::uintptr_t wparam,
                             std::intptr_t lparam) {
  State& s = S();
  switch (id) {
    case host::kMsgCreate:
    case host::kMsgSize:
    case host::kMsgKeyDown:
    case host::kMsgPaint:
    case host::kMsgSysKeyDown:
    case host::kMsgSysKeyUp:
    case host::kMsgSysChar:
    case host::kMsgCommand:
    case host::kMsgSysCommand:
    case host::kMsgPrint:
    case host::kMsgPrintClient:
      return 0;
    case host::kMsgEraseBackground:
      if (s.windowMode != 0) return 1;  // the client area is black
      break;
    case host::kMsgSetCursor:
      if (s.windowMode != 0) return 0;  // the cursor stays hidden
      break;
    case MSG_GETPALETTE:
      return reinterpret_cast<std::intptr_t>(s.palette);
    case MSG_DITHERMODE:
      // A zero lParam makes the message a pure query, which is how GetDitherMode uses it.
      if (lparam != 0) s.ditherMode = static_cast<int>(wparam);
      return s.ditherMode;
    default:
      break;
  }
  return host::DefaultWindowProc(window, id, wparam, lparam);
}

// Swallows painting and mouse input, so the auxiliary windows draw nothing and do not react to
// clicks. Returning 1 for the erase message reports the background as done.
std::intptr_t AuxWindowProc(WindowHandle window, std::uint32_t id, std::uintptr_t wparam,
                            std::intptr_t lparam) {
  switch (id) {
    case 0x41:
    case host::kMsgNcPaint:
    case host::kMsgNcMouseMove:
    case host::kMsgNcLButtonDown:
    case host::kMsgNcRButtonDown:
    case host::kMsgNcMButtonDown:
    case host::kMsgMouseMove:
    case host::kMsgLButtonDown:
    case host::kMsgRButtonDown:
    case host::kMsgMButtonDown:
    case host::kMsgPaint:
      return 0;
    case host::kMsgEraseBackground:
      return 1;
    default:
      return host::DefaultWindowProc(window, id, wparam, lparam);
  }
}

WindowHandle CreateOverlayWindow() {
  if (!EnsureClass(OverlayClassName(), AuxWindowProc)) return nullptr;
  WindowHandle popup = Make(OverlayClassName(), host::kStylePopup, host::kExStyleTransparent,
                            kParkedX, kParkedY, kParkedSize, kParkedSize, nullptr);
  if (popup == nullptr) return nullptr;
  // Listed before the child is made, so DestroyLibraryWindows still finds the popup if the child
  // fails. The child itself is not listed.
  AddToList(popup);
  return Make(OverlayClassName(), host::kStylePopup | host::kStyleChild | host::kStyleVisible,
              host::kExStyleTransparent, kParkedX, kParkedY, kParkedSize, kParkedSize, popup);
}

WindowHandle CreateTopmostOverlayWindow() {
  if (!EnsureClass(OverlayClassName(), AuxWindowProc)) return nullptr;
  WindowHandle w = Make(OverlayClassName(), host::kStylePopup, host::kExStyleTopmost, kParkedX,
                        kParkedY, 20, 20, nullptr);
  if (w != nullptr) AddToList(w);
  return w;
}

void PumpConsoleMessages() {
  const char* cls = ConsoleClassName();
  if (!EnsureClass(cls, AuxWindowProc)) return;
  WindowHandle popup = Make(cls, host::kStylePopup, 0, kParkedX, kParkedY, kParkedSize,
                            kParkedSize, nullptr);
  if (popup != nullptr)
    Make(cls, host::kStylePopup | host::kStyleChild | host::kStyleVisible,
         host::kExStyleTransparent | host::kExStyleTopmost, 0, 0, 20, 20, popup);
  // Counts the looks that find no message, and is not reset when messages arrive. The first empty
  // look sleeps 40 ms, the next ones do not, and the sixth ends the loop, so a call sleeps at most
  // once here.
  int idleRounds = 0;
  bool quit = false;
  while (!quit) {
    host::Message m;
    if (host::Look(m)) {
      // Handles up to five messages per look and stops early when the queue runs out. On a quit
      // message the break leaves this loop, and the outer condition then ends the pump.
      for (int i = 0; i < 5 && host::Take(m); ++i) {
        if (m.id == host::kMsgQuit) {
          quit = true;
          break;
        }
        host::Translate(m);
        host::Dispatch(m);
      }
      continue;
    }
    if (idleRounds == 0) host::SleepMs(40);
    if (++idleRounds >= 6) break;
  }
  host::DestroyWindow(popup);
  host::UnregisterWindowClass(cls);
}

void DestroyLibraryWindows() {
  State& s = S();
  for (WindowListEntry* e = s.head; e != nullptr;) {
    // Read before the entry is deleted, since the link goes with it.
    WindowListEntry* next = e->next;
    host::DestroyWindow(e->window);
    delete e;
    e = next;
  }
  s.head = s.tail = nullptr;
  s.count = 0;
  host::UnregisterWindowClass(OverlayClassName());
  // With the cache empty, the next overlay gets a name with a fresh tick count, and EnsureClass
  // registers a class for it.
  s.overlayName.clear();
}

int LibraryWindowCount() { return S().count; }
