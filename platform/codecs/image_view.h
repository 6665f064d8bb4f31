// A read-only look at packed pixels, what the encoders write from.
#pragma once

#include <cstdint>

struct ImageView {
  int32_t width = 0;
  int32_t height = 0;
  int32_t format = 0;
  const uint8_t* pixels = nullptr;   // packed rows, width * bytes per pixel each
  const uint8_t* palette = nullptr;  // 768 bytes R, G, B, or null
};
