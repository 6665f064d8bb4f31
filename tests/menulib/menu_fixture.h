// Shared pieces of the menu library's tests: menu files written on the spot
// into the working directory (a ScratchDir entered by the test).
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/writers/tga_writer.h"

namespace menu_test {

inline void WriteBytes(const std::string& relative, const std::vector<unsigned char>& bytes) {
  const std::filesystem::path path(relative);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A w x h 32-bit TGA filled with one B, G, R, A colour.
inline void WriteTga(const std::string& relative, int w, int h, unsigned char b, unsigned char g,
                     unsigned char r, unsigned char a = 255) {
  std::vector<unsigned char> bgra;
  for (int i = 0; i < w * h; ++i) bgra.insert(bgra.end(), {b, g, r, a});
  WriteBytes(relative, writers::EncodeTga(w, h, bgra));
}

}  // namespace menu_test
