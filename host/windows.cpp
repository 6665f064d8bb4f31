/*
 * Keeps the host layer's windows, classes, timers, focus, capture and cursor in process-wide state
 * and carries messages to window procedures. A window counts as live while it is in the
 * creation-ordered list, and that check compares pointers without reading through them. A class
 * must be registered before a window of it is made; the window then keeps its own copy of the
 * procedure. Timers reach windows through the message pump, while sends and repaints call the
 * procedure directly. Nothing here locks, so calls must not overlap between threads.
 */
#include "host/windows.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "host/clock.h"
#include "host/hooks.h"
#include "host/messages.h"
#include "host/screen_window.h"
#include "host/surface.h"

namespace host {

struct Window {
  WindowInfo info;
  WindowProc proc = nullptr;
  std::intptr_t userData = 0;
  std::unique_ptr<Surface> surface;
  bool onScreen = false;
};

namespace {
std::map<std::string, WindowProc>& Classes() {
  static std::map<std::string, WindowProc> classes;
  return classes;
}

// Live windows in creation order.
std::vector<Window*>& Windows() {
  static std::vector<Window*> windows;
  return windows;
}

Window* g_focus = nullptr;
Window* g_capture = nullptr;
const Cursor* g_cursor = nullptr;

std::map<std::string, const Cursor*>& ClassCursors() {
  static std::map<std::string, const Cursor*> cursors;
  return cursors;
}

struct Timer {
  Window* window;
  std::uintptr_t id;
  std::uint32_t interval;
  std::uint32_t due;  // TickMs at which it posts next
};

std::vector<Timer>& Timers() {
  static std::vector<Timer> timers;
  return timers;
}

// Posts kMsgTimer for every timer that has come due (wrap-safe on TickMs).
bool PostDueTimers() {
  const std::uint32_t now = TickMs();
  bool posted = false;
  for (Timer& t : Timers()) {
    // The unsigned difference read as signed survives the clock's wrap: due 0xFFFFFFF0 and now
    // 0x10 differ by 32, so the timer is due.
    if (std::int32_t(now - t.due) < 0) continue;
    Post(t.window, kMsgTimer, t.id, 0);
    // Counted from now, not from the old due time, so missed ticks are not made up: interval 100,
    // due 1000, now 1350 posts once and next comes due at 1450.
    t.due = now + t.interval;
    posted = true;
  }
  return posted;
}

void ForgetTimersOf(Window* window) {
  auto& all = Timers();
  all.erase(std::remove_if(all.begin(), all.end(), [&](const Timer& t) { return t.window == window; }),
            all.end());
  if (all.empty()) RemovePumpPoller(PostDueTimers);
}

// Popup wins over child when both styles are set, so such a window's position is on the screen
// even with a parent.
bool IsTopLevel(const Window* w) {
  return w->info.parent == nullptr || (w->info.style & kStyleChild) == 0 ||
         (w->info.style & kStylePopup) != 0;
}
}  // namespace

bool RegisterWindowClass(const std::string& className, WindowProc proc) {
  if (className.empty() || proc == nullptr) return false;
  return Classes().emplace(className, proc).second;
}

bool UnregisterWindowClass(const std::string& className) {
  // A class with live windows stays registered, as on the desktop.
  for (Window* w : Windows())
    if (w->info.className == className) return false;
  return Classes().erase(className) != 0;
}

bool WindowClassRegistered(const std::string& className) {
  return Classes().count(className) != 0;
}

Window* MakeWindow(const WindowSpec& spec) {
  auto cls = Classes().find(spec.className);
  if (cls == Classes().end()) return nullptr;
  if (spec.parent != nullptr && !IsWindow(spec.parent)) return nullptr;
  Window* w = new Window;
  w->proc = cls->second;
  w->info.className = spec.className;
  w->info.title = spec.title;
  w->info.style = spec.style;
  w->info.exStyle = spec.exStyle;
  w->info.x = spec.x;
  w->info.y = spec.y;
  w->info.width = spec.width;
  w->info.height = spec.height;
  w->info.shown = (spec.style & kStyleVisible) != 0;
  w->info.parent = spec.parent;
  w->info.controlId = spec.controlId;
  // Listed before the hooks and kMsgCreate run, because Send, timers and surfaces reject a window
  // that is not in the list.
  Windows().push_back(w);
  // A hook refusal skips kMsgCreate. Either refusal deletes the window without sending
  // kMsgDestroy, so a procedure returning -1 must first release what it has set up.
  if (RunHooks(HookKind::Cbt, kCbtCreateWindow, reinterpret_cast<std::uintptr_t>(w), 0) != 0 ||
      w->proc(w, kMsgCreate, 0, 0) == -1) {
    Windows().erase(std::find(Windows().begin(), Windows().end(), w));
    delete w;
    return nullptr;
  }
  return w;
}

bool IsWindow(Window* window) {
  if (window == nullptr) return false;
  auto& all = Windows();
  return std::find(all.begin(), all.end(), window) != all.end();
}

bool DestroyWindow(Window* window) {
  if (!IsWindow(window)) return false;
  // Children go first, newest first.
  for (;;) {
    // The search restarts after each child because destroying one changes the list and may take
    // further windows with it.
    Window* child = nullptr;
    for (auto it = Windows().rbegin(); it != Windows().rend(); ++it)
      if ((*it)->info.parent == window) {
        child = *it;
        break;
      }
    if (child == nullptr) break;
    DestroyWindow(child);
  }
  // The hook's result is ignored: unlike creation, destruction cannot be refused. The window is
  // still listed, so its procedure can use it during kMsgDestroy.
  RunHooks(HookKind::Cbt, kCbtDestroyWindow, reinterpret_cast<std::uintptr_t>(window), 0);
  window->proc(window, kMsgDestroy, 0, 0);
  auto& all = Windows();
  // Once unlisted, the window is dropped from focus, capture and timers before it is freed, so
  // none of them keeps a pointer to it.
  all.erase(std::find(all.begin(), all.end(), window));
  if (g_focus == window) g_focus = nullptr;
  if (g_capture == window) g_capture = nullptr;
  ForgetTimersOf(window);
  if (window->onScreen) ScreenForget(window);
  delete window;
  return true;
}

Window* FindWindowByClass(const std::string& className) {
  for (Window* w : Windows())
    if (w->info.className == className) return w;
  return nullptr;
}

std::intptr_t Send(Window* window, std::uint32_t id, std::uintptr_t wparam, std::intptr_t lparam) {
  if (!IsWindow(window)) return 0;
  return window->proc(window, id, wparam, lparam);
}

std::intptr_t DefaultWindowProc(Window* window, std::uint32_t id, std::uintptr_t, std::intptr_t) {
  switch (id) {
    case kMsgClose:
      // The window is freed here, so a procedure that forwards kMsgClose must not touch it
      // afterwards.
      DestroyWindow(window);
      return 0;
    case kMsgEraseBackground:
      return 1;
    default:
      return 0;
  }
}

void MoveWindow(Window* window, int x, int y, int width, int height, bool repaint) {
  if (!IsWindow(window)) return;
  window->info.x = x;
  window->info.y = y;
  window->info.width = width;
  window->info.height = height;
  if (window->surface) window->surface->Resize(width, height);
  if (window->onScreen && window->info.shown) ScreenPlace(window, x, y, width, height);
  if (repaint) RepaintWindow(window);
}

void ShowWindow(Window* window, bool shown) {
  if (!IsWindow(window)) return;
  window->info.shown = shown;
  if (!window->onScreen) return;
  if (shown) {
    const WindowInfo& i = window->info;
    ScreenPlace(window, i.x, i.y, i.width, i.height);
    if (window->surface) ScreenPresent(window, *window->surface);
  } else {
    ScreenHide(window);
  }
}

void SetTopmost(Window* window, bool topmost) {
  if (!IsWindow(window)) return;
  if (topmost)
    window->info.exStyle |= kExStyleTopmost;
  else
    window->info.exStyle &= ~kExStyleTopmost;
}

void FocusWindow(Window* window) {
  if (!IsWindow(window)) return;
  // The hook runs before the change, so FocusedWindow still gives the previous holder there, and
  // its result does not stop the change.
  RunHooks(HookKind::Cbt, kCbtSetFocus, reinterpret_cast<std::uintptr_t>(window), 0);
  g_focus = window;
}

Window* FocusedWindow() { return g_focus; }

bool GetWindowInfo(Window* window, WindowInfo& out) {
  if (!IsWindow(window)) return false;
  out = window->info;
  return true;
}

int WindowCount() { return static_cast<int>(Windows().size()); }

std::intptr_t SetWindowUserData(Window* window, std::intptr_t data) {
  if (!IsWindow(window)) return 0;
  const std::intptr_t old = window->userData;
  window->userData = data;
  return old;
}

std::intptr_t GetWindowUserData(Window* window) {
  return IsWindow(window) ? window->userData : 0;
}

Surface* WindowSurface(Window* window) {
  if (!IsWindow(window)) return nullptr;
  if (!window->surface)
    window->surface = std::make_unique<Surface>(window->info.width, window->info.height);
  return window->surface.get();
}

void RepaintWindow(Window* window) {
  Surface* surface = WindowSurface(window);
  if (surface == nullptr) return;
  Send(window, kMsgEraseBackground, reinterpret_cast<std::uintptr_t>(surface), 0);
  Send(window, kMsgPaint, 0, 0);
  // Either message may have destroyed the window and its surface with it, so liveness is tested
  // again before both are used.
  if (IsWindow(window) && window->onScreen && window->info.shown) ScreenPresent(window, *surface);
}

void ClientToScreen(Window* window, int& x, int& y) {
  // Adds offsets up to the first top-level window, whose position is already in screen
  // coordinates: point (3, 4) in a child at (10, 20) of a window at (100, 50) becomes (113, 74).
  for (Window* w = window; IsWindow(w); w = w->info.parent) {
    x += w->info.x;
    y += w->info.y;
    if (IsTopLevel(w)) break;
  }
}

void ScreenToClient(Window* window, int& x, int& y) {
  int ox = 0, oy = 0;
  // Mapping (0, 0) gives the window's origin on the screen; for a window that does not exist it
  // stays 0 and the point is unchanged.
  ClientToScreen(window, ox, oy);
  x -= ox;
  y -= oy;
}

std::uintptr_t SetTimer(Window* window, std::uintptr_t id, std::uint32_t intervalMs) {
  if (!IsWindow(window) || id == 0) return 0;
  const std::uint32_t due = TickMs() + intervalMs;
  auto& all = Timers();
  auto it = std::find_if(all.begin(), all.end(),
                         [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it != all.end()) {
    it->interval = intervalMs;
    it->due = due;
  } else {
    all.push_back(Timer{window, id, intervalMs, due});
  }
  AddPumpPoller(PostDueTimers);
  return id;
}

bool KillTimer(Window* window, std::uintptr_t id) {
  auto& all = Timers();
  auto it = std::find_if(all.begin(), all.end(),
                         [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it == all.end()) return false;
  all.erase(it);
  // With no timers left the pump need not poll them; SetTimer adds the poller again.
  if (all.empty()) RemovePumpPoller(PostDueTimers);
  return true;
}

int TimerCount() { return static_cast<int>(Timers().size()); }

Window* SetCapture(Window* window) {
  Window* old = g_capture;
  g_capture = IsWindow(window) ? window : nullptr;
  return old;
}

void ReleaseCapture() { g_capture = nullptr; }

Window* GetCapture() { return g_capture; }

const Cursor* StandardCursor(CursorShape shape) {
  // Indexed by the enum value, so the order must match CursorShape: Hand is 2, the third entry.
  // Static storage keeps the returned pointers valid.
  static const Cursor cursors[] = {{CursorShape::None}, {CursorShape::Arrow},
                                   {CursorShape::Hand}, {CursorShape::Wait}};
  return &cursors[static_cast<int>(shape)];
}

const Cursor* SetCursor(const Cursor* cursor) {
  const Cursor* old = g_cursor;
  g_cursor = cursor;
  return old;
}

const Cursor* CurrentCursor() { return g_cursor; }

void SetClassCursor(const std::string& className, const Cursor* cursor) {
  ClassCursors()[className] = cursor;
}

const Cursor* ClassCursor(const std::string& className) {
  auto it = ClassCursors().find(className);
  // Null stands both for a class without an entry and for one whose cursor was set to null.
  return it == ClassCursors().end() ? nullptr : it->second;
}

void SetWindowOnScreen(Window* window, bool onScreen) {
  if (!IsWindow(window) || window->onScreen == onScreen) return;
  window->onScreen = onScreen;
  if (!onScreen) {
    ScreenForget(window);
  } else if (window->info.shown) {
    // onScreen must already be set, since ShowWindow stops early without it.
    ShowWindow(window, true);
  }
}

}  // namespace host
