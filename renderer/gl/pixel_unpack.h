// Turns the pixel formats a texture may arrive in into 8-bit BGRA texels
// (bytes blue, green, red, alpha), the one layout the module uploads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glr {

// Bytes per texel of a pixel-format code; 0 for a code the module cannot read.
int TexelBytes(int format);

// Unpacks count texels of format from src into dst (4 x count bytes).
// palette (256 x RGB) is needed by the palettised formats 8 and 11; in 11
// index 255 is transparent. Returns false for an unknown format or a missing
// palette, leaving dst untouched.
bool UnpackToBgra(int format, const std::uint8_t* src, std::size_t count,
                  const std::uint8_t* palette, std::uint8_t* dst);

}  // namespace glr
