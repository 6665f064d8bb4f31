// Whether a file name is a screenshot's: "sx", twelve digits, ".jpg".
#pragma once
#include <cctype>
#include <string>

namespace matchtest {

inline bool IsScreenshotName(const std::string& name) {
  if (name.size() != 18 || name.compare(0, 2, "sx") != 0 || name.compare(14, 4, ".jpg") != 0) return false;
  for (int i = 2; i < 14; ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[std::size_t(i)]))) return false;
  return true;
}

}  // namespace matchtest
