#pragma once
// The working directory and small helpers for the archive tests.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lstream.h"
#include "tests/support/scratch_dir.h"
#include "tools/writers/byte_writer.h"

// A scratch directory made the working directory for the life of the
// object; the open archive is closed first on the way out.
class ArchiveDir : public ScratchDir {
 public:
  ArchiveDir() : ScratchDir(kEnter) {}
  ~ArchiveDir() { lstream().CloseArchive(); }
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
