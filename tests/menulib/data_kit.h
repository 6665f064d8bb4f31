// The data kit's files (made by mkdata at build time) as the working
// directory of a test, with the two menu fonts as the program loads them.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/font.h"
#include "tools/mkdata/fonts.h"

namespace menu_test {

// Enters the data kit's directory for the object's life.
class InDataKit {
 public:
  InDataKit() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(MENULIB_DATA_DIR);
  }
  ~InDataKit() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  InDataKit(const InDataKit&) = delete;
  InDataKit& operator=(const InDataKit&) = delete;

 private:
  std::filesystem::path previous_;
};

// Menu font 1 and 2 as the program's start-up makes them.
inline std::unique_ptr<Font> MenuFont1() {
  static const std::string glyphs = mkdata::MenuFont1Glyphs();
  return std::make_unique<Font>("data/menu/font1.tga", glyphs.c_str(), 8, -3);
}
inline std::unique_ptr<Font> MenuFont2() {
  static const std::string glyphs = mkdata::MenuFont2Glyphs();
  return std::make_unique<Font>("data/menu/font2.tga", glyphs.c_str(), 4, -3);
}

}  // namespace menu_test
