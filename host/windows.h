// Windows of the host layer: named classes with a window procedure, send and
// post, lookup by class name, user data, timers, mouse capture, a cursor, and
// a client surface that repaints draw into. They are not shown on the real
// screen unless marked on-screen (the splash): the program's one other visible
// window is the renderer module's.
#pragma once
#include <cstdint>
#include <string>

namespace host {

struct Window;
class Surface;

using WindowProc = std::intptr_t (*)(Window* window, std::uint32_t id, std::uintptr_t wparam,
                                     std::intptr_t lparam);

// Styles and extended styles kept with a window.
enum : std::uint32_t {
  kStylePopup = 0x80000000u,
  kStyleChild = 0x40000000u,
  kStyleVisible = 0x10000000u,
};
enum : std::uint32_t {
  kExStyleTopmost = 0x00000008u,
  kExStyleTransparent = 0x00000020u,
};

// Registers a class name with its procedure; false when the name is taken or
// the arguments are empty.
bool RegisterWindowClass(const std::string& className, WindowProc proc);
bool UnregisterWindowClass(const std::string& className);
bool WindowClassRegistered(const std::string& className);

struct WindowSpec {
  std::string className;
  std::string title;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  int x = 0, y = 0, width = 0, height = 0;
  Window* parent = nullptr;
  std::int32_t controlId = 0;  // a child's identifier among its siblings
};

// Creates a window of a registered class: runs the CBT hooks (nonzero
// refuses), then sends kMsgCreate (a result of -1 refuses). Null on failure.
Window* MakeWindow(const WindowSpec& spec);

// Destroys a window and its children (children first), sending kMsgDestroy.
bool DestroyWindow(Window* window);

bool IsWindow(Window* window);

// The first live window of the class, or null.
Window* FindWindowByClass(const std::string& className);

// Calls the window's procedure at once; 0 for a window that does not exist.
std::intptr_t Send(Window* window, std::uint32_t id, std::uintptr_t wparam = 0,
                   std::intptr_t lparam = 0);

// What a procedure returns for messages it does not handle.
std::intptr_t DefaultWindowProc(Window* window, std::uint32_t id, std::uintptr_t wparam,
                                std::intptr_t lparam);

// Placement and state. A window's position is in its parent's client area for
// a child window (child style without the popup bit), else on the screen.
// Moving with repaint repaints the window (RepaintWindow) afterwards.
void MoveWindow(Window* window, int x, int y, int width, int height, bool repaint = false);
void ShowWindow(Window* window, bool shown);
void SetTopmost(Window* window, bool topmost);
void FocusWindow(Window* window);
Window* FocusedWindow();

struct WindowInfo {
  std::string className, title;
  std::uint32_t style = 0, exStyle = 0;
  int x = 0, y = 0, width = 0, height = 0;
  bool shown = false;
  Window* parent = nullptr;
  std::int32_t controlId = 0;
};
bool GetWindowInfo(Window* window, WindowInfo& out);

int WindowCount();

// A word the window's owner keeps with it (0 until set); Set returns the old one.
std::intptr_t SetWindowUserData(Window* window, std::intptr_t data);
std::intptr_t GetWindowUserData(Window* window);

// The window's client surface, its drawing target, sized as the window (made
// on first use, kept across repaints, resized by MoveWindow). Null for a
// window that does not exist.
Surface* WindowSurface(Window* window);

// Sends kMsgEraseBackground with the client surface in wparam, then
// kMsgPaint; an on-screen window then shows its surface.
void RepaintWindow(Window* window);

// Client coordinates of the window to screen coordinates and back.
void ClientToScreen(Window* window, int& x, int& y);
void ScreenToClient(Window* window, int& x, int& y);

// Timers: every interval milliseconds of the host clock (TickMs, so the
// manual clock drives them) the pump posts kMsgTimer (wparam the id) to the
// window, at most one per pump. Setting an existing id restarts it. Returns
// the id, 0 for a missing window or id 0. Destroying the window ends its
// timers.
std::uintptr_t SetTimer(Window* window, std::uintptr_t id, std::uint32_t intervalMs);
bool KillTimer(Window* window, std::uintptr_t id);
int TimerCount();

// Mouse capture: the window that takes the mouse while a button is held.
// SetCapture returns the previous holder. A destroyed window loses it.
Window* SetCapture(Window* window);
void ReleaseCapture();
Window* GetCapture();

// Cursors: shapes the program can show over its windows.
enum class CursorShape { None, Arrow, Hand, Wait };
struct Cursor {
  CursorShape shape;
};
// The shared cursor of a standard shape (never null).
const Cursor* StandardCursor(CursorShape shape);
// Shows the cursor (null hides it); returns the one shown before.
const Cursor* SetCursor(const Cursor* cursor);
const Cursor* CurrentCursor();
// A class's cursor, shown over its windows by default (null: none).
void SetClassCursor(const std::string& className, const Cursor* cursor);
const Cursor* ClassCursor(const std::string& className);

// Mirrors the window on the real screen in a borderless, always-on-top
// window at its rectangle while it is shown (host/screen_window.h); nothing
// shows where no video is available.
void SetWindowOnScreen(Window* window, bool onScreen);

}  // namespace host
