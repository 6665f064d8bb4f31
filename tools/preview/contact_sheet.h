// A contact sheet: frames laid out in rows at 640 x 480 divided by `shrink`,
// saved as a PNG picture to look at.
#pragma once
#include <string>
#include <vector>

class Image;

namespace preview {

class ContactSheet {
 public:
  ContactSheet(int columns, int shrink) : columns_(columns), cellWidth_(640 / shrink), cellHeight_(480 / shrink) {}
  // Adds a frame (format 24 or 32, any size; scaled to the cell size).
  void Add(const Image& frame);
  int Count() const { return int(cells_.size()); }
  // Writes the sheet; false with a message on standard error when it cannot.
  bool Save(const std::string& path) const;

 private:
  int columns_, cellWidth_, cellHeight_;
  std::vector<std::vector<unsigned char>> cells_;  // R, G, B rows of each cell
};

}  // namespace preview
