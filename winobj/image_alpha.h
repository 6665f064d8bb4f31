// Alpha made from a picture's own brightness, for glyph strips without alpha.
#pragma once
#include <cstdint>

class Image;

// Converts the image to format 32 and sets each pixel's fourth byte to
// 0.299 x its first byte + 0.587 x its second + 0.114 x its third, rounded.
// 1 done; 0 for a missing or unusable image.
std::int32_t AlphaFromLuminance(Image* image);
