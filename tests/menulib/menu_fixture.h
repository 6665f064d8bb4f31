// Shared pieces of the menu library's tests: a scratch working directory
// that menu files are written into, and image files made on the spot.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/writers/tga_writer.h"

namespace menu_test {

// A fresh directory made the working directory for the fixture's life.
class ScratchCwd {
 public:
  ScratchCwd() {
    old_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "menulib-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
      std::filesystem::current_path(path_);
    }
  }
  ~ScratchCwd() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchCwd(const ScratchCwd&) = delete;
  ScratchCwd& operator=(const ScratchCwd&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path old_, path_;
};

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
