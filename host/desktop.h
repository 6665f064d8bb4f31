// The desktop under the program's windows: its size and a copy of what it
// shows, for windows that blend themselves over it (the splash).
#pragma once
#include <cstdint>

namespace host {

class Surface;

// The size of the first display (SDL), or 640 x 480 when it is unknown.
void GetDesktopSize(int& width, int& height);

// Fills the surface (its size is the grabbed area's) with the desktop's
// pixels from (x, y), read from the X server's root window. Parts outside
// the desktop, and everything without an X display or on any failure, are
// black; no X error ends the program.
void GrabDesktop(int x, int y, Surface& out);

// Test seam: while installed, the desktop has this size and the pixel
// function's colours (PackRgb) instead of the real display's.
using DesktopPixel = std::uint32_t (*)(int x, int y);
void InstallDesktopSeam(int width, int height, DesktopPixel pixel);
void RemoveDesktopSeam();

}  // namespace host
