// The process's hidden main window: owner of sound and input, keeper of the
// shared 256-colour palette and the dither mode that image conversion reads.
// It is a host-layer window that is never shown. The library's auxiliary
// windows (overlay and console pairs) are kept in a window list until
// DestroyLibraryWindows.
#pragma once
#include <cstdint>

#include "host/windows.h"
#include "platform/base_object.h"

using WindowHandle = host::Window*;

// Private messages of the main window.
inline constexpr std::uint32_t MSG_GETPALETTE = 0x53D;  // result: the 768-byte palette
inline constexpr std::uint32_t MSG_DITHERMODE = 0x53E;  // lParam nonzero sets wParam; result the mode

// The cached main window, found by class name or created parked at
// (3170, 3170), 40 x 40; null when it cannot be made (retried next call).
WindowHandle GetMainWindow();

// The shared palette (256 x R, G, B) as the main window answers it.
const unsigned char* GetSharedPalette();
void SetSharedPalette(const unsigned char palette[768]);

int GetDitherMode();
void SetDitherMode(int mode);

// 0 parks the window at (3170, 3170) 40 x 40; otherwise shows it, for mode 1
// topmost over the whole 640 x 480 screen, and focuses it.
void SetMainWindowMode(int mode);

// Class names made unique per process (built once).
const char* OverlayClassName();
const char* ConsoleClassName();
const char* MainClassName();

// Overlay pair: a hidden popup kept in the window list and a visible child,
// whose handle is returned (null on failure).
WindowHandle CreateOverlayWindow();
// A hidden 20 x 20 topmost overlay popup kept in the window list.
WindowHandle CreateTopmostOverlayWindow();

// The library's console window pair with its short message loop.
void PumpConsoleMessages();

// Destroys every window of the window list and unregisters the overlay class.
void DestroyLibraryWindows();

std::intptr_t MainWindowProc(WindowHandle window, std::uint32_t id, std::uintptr_t wparam,
                             std::intptr_t lparam);
std::intptr_t AuxWindowProc(WindowHandle window, std::uint32_t id, std::uintptr_t wparam,
                            std::intptr_t lparam);

// An entry of the library's window list.
class WindowListEntry : public BaseObject {
 public:
  WindowListEntry* next = nullptr;
  WindowListEntry* prev = nullptr;
  WindowHandle window = nullptr;
};

int LibraryWindowCount();  // entries in the window list
