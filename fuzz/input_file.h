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

#include <fcntl.h>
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

// Standard error sent to /dev/null for the object's life, for readers that
// name every damaged file they meet (nearly every fuzz input is one).
class QuietStderr {
 public:
  QuietStderr() : saved_(::dup(2)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      ::dup2(null, 2);
      ::close(null);
    }
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    ::dup2(saved_, 2);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};
