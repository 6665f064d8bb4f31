/*
 * Shrinks or enlarges frames to equal cells as they arrive and keeps them as plain RGB bytes until
 * the sheet is saved. Saving lays the cells out row by row in the order they were added, on a grey
 * ground, and encodes the whole as a PNG.
 */
#include "tools/preview/contact_sheet.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/image.h"
#include "tools/writers/png_writer.h"

namespace preview {

void ContactSheet::Add(const Image& frame) {
  // A frame that is empty or of another format still takes a cell, left black.
  std::vector<unsigned char> cell(std::size_t(cellWidth_) * cellHeight_ * 3, 0);
  const int bpp = frame.format == IMG_ARGB8888 ? 4 : 3;
  if (frame.pixels != nullptr && frame.width > 0 && frame.height > 0 &&
      (frame.format == IMG_RGB888 || frame.format == IMG_ARGB8888))
    for (int y = 0; y < cellHeight_; ++y)
      for (int x = 0; x < cellWidth_; ++x) {
        // The mean of the source pixels this cell pixel covers.
        const int x0 = x * frame.width / cellWidth_, x1 = std::max(x0 + 1, (x + 1) * frame.width / cellWidth_);
        // At least one source row is taken even when enlarging, so n below is never zero.
        const int y0 = y * frame.height / cellHeight_, y1 = std::max(y0 + 1, (y + 1) * frame.height / cellHeight_);
        int sum[3] = {0, 0, 0}, n = 0;
        for (int sy = y0; sy < y1; ++sy)
          for (int sx = x0; sx < x1; ++sx, ++n) {
            const unsigned char* p = frame.pixels + std::ptrdiff_t(sy) * frame.pitch + bpp * sx;
            // Source pixels lie as B, G, R; the cell wants R, G, B.
            sum[0] += p[2], sum[1] += p[1], sum[2] += p[0];
          }
        for (int c = 0; c < 3; ++c)
          cell[(std::size_t(y) * cellWidth_ + x) * 3 + std::size_t(c)] = static_cast<unsigned char>(sum[c] / n);
      }
  cells_.push_back(std::move(cell));
}

bool ContactSheet::Save(const std::string& path) const {
  // Rounds up: 5 frames in 4 columns need (5 + 3) / 4 = 2 rows.
  const int rows = (Count() + columns_ - 1) / columns_;
  const int gap = 4, width = columns_ * (cellWidth_ + gap) + gap, height = rows * (cellHeight_ + gap) + gap;
  std::vector<unsigned char> rgb(std::size_t(width) * height * 3, 48);
  for (int i = 0; i < Count(); ++i) {
    // With 4 columns of 320 x 240 cells, frame 5 lands at 4 + 324 = 328, 4 + 244 = 248.
    const int ox = gap + (i % columns_) * (cellWidth_ + gap), oy = gap + (i / columns_) * (cellHeight_ + gap);
    for (int y = 0; y < cellHeight_; ++y)
      std::copy_n(cells_[std::size_t(i)].begin() + std::ptrdiff_t(y) * cellWidth_ * 3, cellWidth_ * 3,
                  rgb.begin() + (std::ptrdiff_t(oy + y) * width + ox) * 3);
  }
  const writers::Bytes png = writers::EncodePng(width, height, rgb);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  if (png.empty() || !out) {
    std::fprintf(stderr, "preview: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace preview
