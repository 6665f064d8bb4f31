// The fuzz input as a temporary plain file, for readers that open a path;
// the file is removed when the object goes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

class FuzzInputFile {
 public:
  FuzzInputFile(const char* name, const uint8_t* data, size_t size)
      : path_("/tmp/fuzz_" + std::string(name) + "_" + std::to_string(getpid())) {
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
