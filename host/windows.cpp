#include "host/windows.h"

#include <algorithm>
#include <map>
#include <vector>

#include "host/hooks.h"
#include "host/messages.h"

namespace host {

struct Window {
  WindowInfo info;
  WindowProc proc = nullptr;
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
  Windows().push_back(w);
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
    Window* child = nullptr;
    for (auto it = Windows().rbegin(); it != Windows().rend(); ++it)
      if ((*it)->info.parent == window) {
        child = *it;
        break;
      }
    if (child == nullptr) break;
    DestroyWindow(child);
  }
  RunHooks(HookKind::Cbt, kCbtDestroyWindow, reinterpret_cast<std::uintptr_t>(window), 0);
  window->proc(window, kMsgDestroy, 0, 0);
  auto& all = Windows();
  all.erase(std::find(all.begin(), all.end(), window));
  if (g_focus == window) g_focus = nullptr;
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
      DestroyWindow(window);
      return 0;
    case kMsgEraseBackground:
      return 1;
    default:
      return 0;
  }
}

void MoveWindow(Window* window, int x, int y, int width, int height) {
  if (!IsWindow(window)) return;
  window->info.x = x;
  window->info.y = y;
  window->info.width = width;
  window->info.height = height;
}

void ShowWindow(Window* window, bool shown) {
  if (IsWindow(window)) window->info.shown = shown;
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

}  // namespace host
