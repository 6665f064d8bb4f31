/*
 * Writes a finished byte buffer to disk, replacing an existing file and making its parent
 * directories first.
 */
#include "tools/writers/byte_writer.h"

#include <cstdio>
#include <filesystem>

namespace writers {

bool WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::error_code ec;
  std::filesystem::path p(path);
  // ec only keeps this call from throwing; if the directory could not be made, the open below
  // fails and reports it.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so the handle is released even after a short write; its result counts
  // because buffered bytes may reach the disk only here.
  return std::fclose(f) == 0 && ok;
}

}  // namespace writers
