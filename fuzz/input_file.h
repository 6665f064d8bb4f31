// The fuzz input as a plain file, for readers that open a path. Every input
// goes to the same name (with the given extension, such as ".ldf") in the
// process's scratch directory; the file is removed when the object goes and
// the directory at exit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <unistd.h>

#include "tests/support/scratch_dir.h"

// The one scratch directory of a fuzz run, in memory where the system offers
// it (some readers sync what they write).
inline const ScratchDir& FuzzScratch() {
  static const ScratchDir dir(ScratchDir::kStay, ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "");
  return dir;
}

class FuzzInputFile {
 public:
  FuzzInputFile(const uint8_t* data, size_t size, std::string_view extension)
      : path_(FuzzScratch().File("input" + std::string(extension))) {
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    if (!f) return;
    written_ = size == 0 || std::fwrite(data, 1, size, f) == size;
    written_ = std::fclose(f) == 0 && written_;
  }
  ~FuzzInputFile() { std::remove(path_.c_str()); }
  FuzzInputFile(const FuzzInputFile&) = delete;
  FuzzInputFile& operator=(const FuzzInputFile&) = delete;

  bool ok() const { return written_; }
  const char* path() const { return path_.c_str(); }

 private:
  std::string path_;
  bool written_ = false;
};
