// Host windows mirrored on the real screen: each on-screen host window (see
// SetWindowOnScreen in host/windows.h) gets a borderless, always-on-top SDL
// window at its rectangle that shows its client surface, again whenever the
// desktop exposes it. When SDL's video cannot start nothing is shown and every
// call does nothing. host/windows.cpp drives these; the program does not call
// them directly.
#pragma once

namespace host {

struct Window;
class Surface;

// Opens (once) and shows the mirror of the window at the rectangle.
void ScreenPlace(Window* window, int x, int y, int width, int height);
// Shows the surface in the window's mirror, if it has one.
void ScreenPresent(Window* window, const Surface& surface);
void ScreenHide(Window* window);
// Closes the mirror (window destroyed or no longer on-screen).
void ScreenForget(Window* window);

// Number of open mirrors.
int ScreenWindowCount();

// Restores and raises every shown SDL window of the process (the mirrors and
// the renderer's window): what another copy of the program asks for.
void RaiseScreenWindows();

}  // namespace host
