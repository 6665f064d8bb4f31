// Files, pixel patterns and outside converters for the codec tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace codec_test {

using ::ScratchDir;

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a shell command; true when it exits 0.
inline bool RunShell(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }

// Whether a program is on the path.
inline bool HasProgram(const std::string& name) { return RunShell("command -v " + name + " >/dev/null"); }

// R, G, B samples of a width x height test picture. With `colours` above 0
// the picture uses only that many distinct colours (each channel a multiple
// of 17, so 4-bit colour maps hold them exactly).
inline std::vector<uint8_t> Pattern(int w, int h, int colours = 0) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      if (colours > 0) {
        const int c = (x / 3 + y * 5 + (x * y) % 7) % colours;
        p[0] = static_cast<uint8_t>((c * 7 % 16) * 17);
        p[1] = static_cast<uint8_t>((c * 3 % 16) * 17);
        p[2] = static_cast<uint8_t>((c / 16 + c % 5) % 16 * 17);
      } else {
        p[0] = static_cast<uint8_t>(x * 255 / (w > 1 ? w - 1 : 1));
        p[1] = static_cast<uint8_t>(y * 255 / (h > 1 ? h - 1 : 1));
        p[2] = static_cast<uint8_t>((x * 7 + y * 13) & 255);
      }
    }
  }
  return rgb;
}

// A binary (P6) pixmap of R, G, B samples.
inline std::vector<uint8_t> MakePpm(int w, int h, const std::vector<uint8_t>& rgb) {
  const std::string head = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  std::vector<uint8_t> out(head.begin(), head.end());
  out.insert(out.end(), rgb.begin(), rgb.end());
  return out;
}

// A binary (P5) greymap.
inline std::vector<uint8_t> MakePgm(int w, int h, const std::vector<uint8_t>& grey) {
  const std::string head = "P5\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  std::vector<uint8_t> out(head.begin(), head.end());
  out.insert(out.end(), grey.begin(), grey.end());
  return out;
}

// R, G, B of pixel (x, y) of decoded pixels in any of the formats codecs give.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

inline Rgb PixelRgb(int format, const uint8_t* pixels, const uint8_t* palette, int width, int x, int y) {
  const size_t i = static_cast<size_t>(y) * width + x;
  switch (format) {
    case 8: {
      const uint8_t* e = palette + pixels[i] * 3;
      return {e[0], e[1], e[2]};
    }
    case 9: return {pixels[i], pixels[i], pixels[i]};
    case 24: return {pixels[i * 3 + 2], pixels[i * 3 + 1], pixels[i * 3]};
    case 32: return {pixels[i * 4 + 2], pixels[i * 4 + 1], pixels[i * 4]};
    default: return {-1, -1, -1};
  }
}

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

}  // namespace codec_test
