#pragma once
// Scratch working directory and small helpers for the archive tests.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lstream.h"
#include "tools/writers/byte_writer.h"

// A fresh directory under the temporary directory, made the working
// directory for the life of the object; the open archive is closed on exit.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "marksplat-archive-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    previous_ = std::filesystem::current_path();
    if (!path_.empty()) std::filesystem::current_path(path_);
  }
  ~ScratchDir() {
    lstream().CloseArchive();
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::filesystem::path previous_;
};

inline std::vector<unsigned char> TextBytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// A test pattern of n bytes that compresses somewhat.
inline std::vector<unsigned char> Pattern(std::size_t n, unsigned seed = 7) {
  std::vector<unsigned char> out(n);
  for (std::size_t i = 0; i < n; ++i)
    out[i] = static_cast<unsigned char>((i * seed + i / 13) ^ (i >> 7));
  return out;
}

inline std::vector<unsigned char> ReadFileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The whole content of a stream, learnt the way callers do: Seek to the end, Tell, Seek back.
inline std::vector<unsigned char> ReadAll(lstream& s) {
  s.Seek(0, 2);
  const long size = s.Tell();
  s.Seek(0, 0);
  std::vector<unsigned char> out(size > 0 ? static_cast<std::size_t>(size) : 0);
  s.Read(out.data(), out.size());
  return out;
}

inline std::vector<unsigned char> ReadPath(const char* path) {
  lstream s(path);
  if (!s.IsOpen()) return {};
  return ReadAll(s);
}
