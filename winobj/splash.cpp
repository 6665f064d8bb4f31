/*
 * Makes a hidden window centred on the desktop, grabs the screen behind it and blends a colour
 * image over the grab, byte by byte, into one finished bitmap. All of that happens in the
 * constructor; afterwards Show and Hide just switch the window, and the window procedure calls
 * Paint when the background is erased. The procedure finds the object through the window's user
 * data and clears its window field on destruction.
 */
#include "winobj/splash.h"

#include "host/desktop.h"
#include "host/messages.h"
#include "host/surface.h"
#include "winobj/library.h"
#include "winobj/object_window.h"
#include "winobj/window_procs.h"

// With c = 200, a = 128, b = 100 and d = 1 the blend is 38400 >> 8 = 150, and the dither makes it
// 151. Alpha 0 gives exactly b before the dither, while alpha 255 still keeps 1/256 of b.
std::uint8_t SplashBlend(std::uint8_t c, std::uint8_t a, std::uint8_t b, int d) {
  const int out = ((256 - a) * b + a * c) >> 8;
  const int dithered = out + (c & 3) + d;
  return std::uint8_t(dithered <= 255 ? dithered : out);
}

WObjectSplash::WObjectSplash(Image* colour, Image* alpha) {
  status = kWObjectFailed;
  if (!LibraryInitialised()) {
    status = kWObjectNoLibrary;
    return;
  }
  if (!ImageUsable(colour) || !ImageUsable(alpha)) return;
  if (colour->format != IMG_RGB888) colour->ConvertTo(IMG_RGB888);
  if (alpha->format != IMG_GRAY8) alpha->ConvertTo(IMG_GRAY8);
  if (alpha->width != colour->width || alpha->height != colour->height)
    alpha->Resize(colour->width, colour->height);
  // Conversion and resizing work in place and return nothing that is looked at here, so their
  // outcome is checked on the images themselves.
  if (!ImageUsable(colour) || !ImageUsable(alpha) || colour->format != IMG_RGB888 ||
      alpha->format != IMG_GRAY8 || alpha->width != colour->width ||
      alpha->height != colour->height)
    return;

  int screenW = 0, screenH = 0;
  host::GetDesktopSize(screenW, screenH);
  const int cx = screenW >> 1, cy = screenH >> 1;
  const int hw = colour->width >> 1, hh = colour->height >> 1;
  rect = Rect(cx - hw, cy - hh, cx + hw, cy + hh);
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  // A picture one pixel wide or high halves to 0 and ends here.
  if (w < 1 || h < 1) return;
  Image work(w, h, IMG_RGB888);
  if (!ImageUsable(&work)) return;

  window = MakeObjectWindow(kSplashClass, kSplashStyle, 0, rect, GetInternalWindow(), 0, this);
  if (window == nullptr) return;
  host::SetWindowOnScreen(window, true);

  host::Surface screen(w, h);
  // Has to run before Show, or the grab would contain the splash itself.
  host::GrabDesktop(rect.left, rect.top, screen);

  // Colour and alpha come from the same (x, y) of the picture as the window
  // pixel they make, so the picture is cut at the right and bottom.
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* c = colour->pixels + std::ptrdiff_t(y) * colour->pitch;
    const std::uint8_t* a = alpha->pixels + std::ptrdiff_t(y) * alpha->pitch;
    const std::uint8_t* b = screen.Row(y);
    std::uint8_t* out = work.pixels + std::ptrdiff_t(y) * work.pitch;
    for (int x = 0; x < w; ++x) {
      const int p = y * w + x;
      // w is even, so p & 1 equals x & 1 and d repeats in 2 by 2 blocks: 0, 1 on even rows and 1,
      // 2 on odd rows.
      const int d = (y & 1) + (p & 1);
      for (int k = 0; k < 3; ++k) out[3 * x + k] = SplashBlend(c[3 * x + k], a[x], b[3 * x + k], d);
    }
  }

  bitmap = std::make_unique<WObjectBitmap>(&work);
  if (!bitmap->IsOK()) return;
  status = kWObjectOk;
}

WObjectSplash::~WObjectSplash() {
  // The field is null if the window was already destroyed, because the window procedure clears it
  // on kMsgDestroy.
  if (window != nullptr) host::DestroyWindow(window);
}

void WObjectSplash::Show() {
  if (status != kWObjectOk) return;
  host::ShowWindow(window, true);
  host::MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   true);
}

void WObjectSplash::Hide() {
  if (status == kWObjectOk) host::ShowWindow(window, false);
}

void WObjectSplash::Paint(DeviceContext dc) const {
  if (status == kWObjectOk && bitmap)
    bitmap->Draw(dc, 0, 0, rect.right - rect.left, rect.bottom - rect.top);
}

std::intptr_t SplashWindowProc(host::Window* window, std::uint32_t id, std::uintptr_t wparam,
                               std::intptr_t lparam) {
  auto* splash = reinterpret_cast<WObjectSplash*>(host::GetWindowUserData(window));
  switch (id) {
    case host::kMsgCreate:
    // Nothing is drawn here; the picture goes out with the background erase below.
    case host::kMsgPaint:
      return 0;
    case host::kMsgEraseBackground:
      if (splash == nullptr) return 0;
      splash->Paint(reinterpret_cast<DeviceContext>(wparam));
      return 1;
    case host::kMsgDestroy:
      if (splash != nullptr && splash->window == window) splash->window = nullptr;
      return host::DefaultWindowProc(window, id, wparam, lparam);
    default:
      return host::DefaultWindowProc(window, id, wparam, lparam);
  }
}
