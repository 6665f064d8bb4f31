// A small ready font for menu tests: glyphs 'a', 'b', 'c' of widths 10, 12
// and 14, height 16, space 5, spacing 1 (so TextWidth: a 11, b 13, c 15).
#pragma once
#include <memory>
#include <vector>

#include "engine/font.h"
#include "platform/image.h"

inline std::unique_ptr<Font> MakeStripFont() {
  const std::vector<int> widths = {10, 12, 14};
  int total = 1;
  for (int w : widths) total += w + 1;
  std::unique_ptr<Image> strip(new Image(total, 16, IMG_ARGB8888));
  int x = 1;
  for (int w : widths) {
    for (int c = 0; c < w; ++c, ++x) {
      for (int y = 0; y < 16; ++y) {
        std::uint8_t* p = strip->pixels + y * strip->pitch + 4 * x;
        p[0] = p[1] = p[2] = p[3] = 255;
      }
    }
    ++x;
  }
  std::unique_ptr<Font> font(Font::FontWithAlpha(nullptr, nullptr, nullptr, 0, 0));
  font->Init(strip.get(), "abc", 5, 1);
  return font;
}
