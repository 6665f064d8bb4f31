// Windows of the host layer: named classes with a window procedure, send and
// post, lookup by class name. They are never drawn: the program's one visible
// window is the renderer module's, and the splash has its own surface.
#pragma once
#include <cstdint>
#include <string>

namespace host {

struct Window;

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

// Placement and state.
void MoveWindow(Window* window, int x, int y, int width, int height);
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
};
bool GetWindowInfo(Window* window, WindowInfo& out);

int WindowCount();

}  // namespace host
