// Looking at grabbed frames: distinct colours, the mean brightness of a box,
// and keeping a frame as a picture when MARKSPLAT_FRAME_DIR names a folder.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "platform/image.h"

namespace menu_test {

// Distinct colours of a format-24 frame.
inline int Colours(const Image* frame) {
  std::set<std::uint32_t> seen;
  for (int y = 0; y < frame->height; ++y)
    for (int x = 0; x < frame->width; ++x) {
      const std::uint8_t* p = frame->pixels + y * frame->pitch + x * 3;
      seen.insert(p[0] | p[1] << 8 | p[2] << 16);
    }
  return int(seen.size());
}

// Mean of the three channels over a w x h box at (x0, y0).
inline double Brightness(const Image* frame, int x0, int y0, int w, int h) {
  double sum = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const std::uint8_t* p = frame->pixels + y * frame->pitch + x * 3;
      sum += p[0] + p[1] + p[2];
    }
  return sum / (3.0 * w * h);
}

inline void KeepFrame(Image* frame, const std::string& name) {
  const char* dir = std::getenv("MARKSPLAT_FRAME_DIR");
  if (dir == nullptr || frame == nullptr) return;
  std::unique_ptr<Image> copy(frame->Clone());
  if (copy) copy->Save((std::string(dir) + "/" + name + ".jpg").c_str());
}

}  // namespace menu_test
