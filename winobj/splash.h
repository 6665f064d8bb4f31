// The start-up splash: a borderless window in the middle of the screen whose
// picture is a colour image blended through an alpha image over what the
// desktop showed there when the splash was made. The grab is taken once.
#pragma once
#include <cstdint>
#include <memory>

#include "host/windows.h"
#include "platform/image.h"
#include "winobj/bitmap.h"
#include "winobj/wobject.h"

// Window style of the splash: the pop-up and child bits (it behaves as a pop-up).
inline constexpr std::uint32_t kSplashStyle = 0xC0000000u;

class WObjectSplash : public WObject {
 public:
  // Builds the window (hidden) and its picture. The colour image becomes
  // format 24 and the alpha image format 9 in place, resized to the colour
  // image's size. The window is width / 2 x 2 by height / 2 x 2, centred on
  // the desktop; an odd-sized picture is cut at the right and bottom. Status
  // 0, 1 (a missing or unusable image, or no window) or 2 (library not
  // initialised).
  WObjectSplash(Image* colour, Image* alpha);
  ~WObjectSplash() override;

  // Shows the window at its rectangle and paints it; nothing unless usable.
  void Show();
  void Hide();
  // Draws the picture into the context over the window's area (status 0 only).
  void Paint(DeviceContext dc) const;

  Rect rect;
  std::unique_ptr<WObjectBitmap> bitmap;
  host::Window* window = nullptr;
};

// The blend of one colour byte c with alpha a over the desktop byte b, with
// the dither term d: ((256 - a) b + a c) >> 8, plus (c & 3) + d unless that
// passes 255.
std::uint8_t SplashBlend(std::uint8_t c, std::uint8_t a, std::uint8_t b, int d);
