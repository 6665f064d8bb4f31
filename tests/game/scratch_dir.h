// A fresh temporary directory for one test, removed with everything in it.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Owns one directory for its lifetime: the constructor creates it and the destructor deletes it.
// Names passed to the methods are relative to it.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "marksplat-game-XXXXXX").string();
    // mkdtemp replaces the X's in place and returns null on failure, in which case path_ stays
    // empty.
    if (char* made = mkdtemp(pattern.data())) path_ = made;
  }
  ~ScratchDir() {
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the directory while the other object still used it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  // A file that cannot be opened reads as no bytes, the same as an empty one; Exists tells them
  // apart.
  std::vector<unsigned char> Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Write(const std::string& name, const void* data, std::size_t size) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }
  std::size_t EntryCount() const {
    std::size_t n = 0;
    // Counts direct entries, without descending into subdirectories.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path_)) ++n;
    return n;
  }

 private:
  std::string path_;
};
