/*
 * Reports the desktop's size through SDL and copies a rectangle of its pixels through Xlib, or
 * takes both from an installed test seam. GrabDesktop blackens the surface first and GrabFromX
 * then overwrites what it can read, so an early exit there leaves black. During a grab a temporary
 * error handler sets g_xError, which is checked before results are used.
 */
#include "host/desktop.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>

#include "host/surface.h"

namespace host {
namespace {

constexpr int kFallbackWidth = 640;
constexpr int kFallbackHeight = 480;

struct Seam {
  bool installed = false;
  int width = 0, height = 0;
  DesktopPixel pixel = nullptr;
} g_seam;

// X errors while grabbing are noted, never fatal.
bool g_xError = false;
// Replaces Xlib's default handler, which would exit the process.
int NoteXError(Display*, XErrorEvent*) {
  g_xError = true;
  return 0;
}

// Shift and width of the lowest run of set bits of a mask.
void MaskShape(unsigned long mask, int& shift, int& bits) {
  shift = 0;
  bits = 0;
  // Without this return a zero mask would keep the first loop running forever. For 0xF800 the
  // loops give shift 11 and 5 bits.
  if (mask == 0) return;
  while ((mask & 1ul) == 0) {
    mask >>= 1;
    ++shift;
  }
  while ((mask & 1ul) != 0) {
    mask >>= 1;
    ++bits;
  }
}

std::uint8_t Channel(unsigned long pixel, int shift, int bits) {
  if (bits == 0) return 0;
  const unsigned long v = (pixel >> shift) & ((1ul << bits) - 1ul);
  // Wide channels keep their top 8 bits; narrow ones are stretched to the full range, so a 5-bit
  // 31 becomes 255 and 16 becomes 131.
  return bits >= 8 ? std::uint8_t(v >> (bits - 8)) : std::uint8_t(v * 255ul / ((1ul << bits) - 1ul));
}

void GrabFromX(int x, int y, Surface& out) {
  if (std::getenv("DISPLAY") == nullptr) return;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  auto* oldHandler = XSetErrorHandler(NoteXError);
  g_xError = false;
  const ::Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, root, &attributes) != 0 && !g_xError) {
    // Only the part inside the root window can be read.
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + out.Width(), attributes.width);
    const int bottom = std::min(y + out.Height(), attributes.height);
    if (right > left && bottom > top) {
      XImage* image = XGetImage(display, root, left, top, unsigned(right - left),
                                unsigned(bottom - top), AllPlanes, ZPixmap);
      // Waits for the server, so that errors have arrived before g_xError is read.
      XSync(display, False);
      if (image != nullptr && !g_xError) {
        int rs, rb, gs, gb, bs, bb;
        MaskShape(image->red_mask, rs, rb);
        MaskShape(image->green_mask, gs, gb);
        MaskShape(image->blue_mask, bs, bb);
        for (int row = 0; row < bottom - top; ++row) {
          // Shifts the clipped area back into surface coordinates: with x at -10, left is 0 and
          // the first pixel read lands in column 10.
          std::uint8_t* p = out.Row(top - y + row) + 3 * (left - x);
          for (int col = 0; col < right - left; ++col, p += 3) {
            const unsigned long v = XGetPixel(image, col, row);
            // The surface stores blue first, then green and red.
            p[0] = Channel(v, bs, bb);
            p[1] = Channel(v, gs, gb);
            p[2] = Channel(v, rs, rb);
          }
        }
      }
      if (image != nullptr) XDestroyImage(image);
    }
  }
  // Flushes late errors into NoteXError before the old handler, which is shared by the whole
  // process, returns.
  XSync(display, False);
  XSetErrorHandler(oldHandler);
  XCloseDisplay(display);
}

}  // namespace

void GetDesktopSize(int& width, int& height) {
  if (g_seam.installed) {
    width = g_seam.width;
    height = g_seam.height;
    return;
  }
  width = kFallbackWidth;
  height = kFallbackHeight;
  // Video stays up once started, as for the screen windows.
  static const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  // The static initialiser runs once, so a failed video start is not retried and the fallback size
  // stands.
  if (!videoUp) return;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
    width = mode.w;
    height = mode.h;
  }
}

void GrabDesktop(int x, int y, Surface& out) {
  out.Fill(0, 0, out.Width(), out.Height(), 0, 0, 0);
  if (g_seam.installed) {
    for (int row = 0; row < out.Height(); ++row)
      for (int col = 0; col < out.Width(); ++col) {
        const int dx = x + col, dy = y + row;
        if (dx >= 0 && dy >= 0 && dx < g_seam.width && dy < g_seam.height && g_seam.pixel)
          out.SetPixel(col, row, g_seam.pixel(dx, dy));
      }
    return;
  }
  GrabFromX(x, y, out);
}

void InstallDesktopSeam(int width, int height, DesktopPixel pixel) {
  g_seam = Seam{true, width, height, pixel};
}

void RemoveDesktopSeam() { g_seam = Seam{}; }

}  // namespace host
