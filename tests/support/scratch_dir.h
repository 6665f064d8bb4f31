// A fresh temporary directory per use, for tests, benchmarks and fuzz
// targets. It is removed with everything in it when the object goes, and by
// an exit handler when the process ends through exit() while it lives; a
// forked child (death tests) never removes its parent's directory. With
// kEnter the directory is also the working directory for the object's life,
// and the previous one is restored before removal. `under` names the parent
// directory (the system's temporary directory when empty).
//
// Header-only, so the fuzz targets and benchmarks use it without the test
// support library.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

class ScratchDir {
 public:
  enum WorkDir { kStay, kEnter };

  explicit ScratchDir(WorkDir work = kStay, std::string_view under = {}) {
    const std::filesystem::path parent =
        under.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(under);
    std::string pattern = (parent / "marksplat-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("scratch directory");
      std::abort();  // nothing can be tested without one
    }
    path_ = pattern;
    Live().Add(path_, owner_);
    if (work == kEnter) {
      std::error_code ec;
      previous_ = std::filesystem::current_path(ec);
      std::filesystem::current_path(path_, ec);
      if (ec) {
        std::perror("scratch directory: enter");
        std::abort();
      }
      entered_ = true;
    }
  }
  ~ScratchDir() {
    if (::getpid() != owner_) return;
    if (entered_) {
      std::error_code ignored;
      std::filesystem::current_path(previous_, ignored);
    }
    Live().Remove(path_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // The directory's absolute path, without a trailing slash.
  const std::string& Path() const { return path_; }
  // The path of `name` inside the directory ("" gives the directory with a slash).
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

  // The whole content of a file in the directory; empty when it cannot be read.
  std::vector<unsigned char> Read(std::string_view name) const {
    std::ifstream in(File(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Writes (replaces) a file in the directory; true when every byte was written.
  bool Write(std::string_view name, const void* data, std::size_t size) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    return bool(out.flush());
  }
  template <class Bytes>
  bool Write(std::string_view name, const Bytes& bytes) const {
    return Write(name, bytes.data(), bytes.size() * sizeof(bytes[0]));
  }
  bool Exists(std::string_view name) const {
    std::error_code ignored;
    return std::filesystem::exists(File(name), ignored);
  }
  // The number of entries directly in the directory.
  std::size_t EntryCount() const {
    std::size_t n = 0;
    std::error_code ignored;
    for (auto it = std::filesystem::directory_iterator(path_, ignored);
         it != std::filesystem::directory_iterator(); it.increment(ignored))
      ++n;
    return n;
  }

 private:
  // Directories alive in this process, removed by the exit handler. Never
  // destroyed, so it outlives every static ScratchDir.
  class Registry {
   public:
    void Add(const std::string& path, pid_t owner) {
      std::lock_guard<std::mutex> lock(mutex_);
      entries_.push_back({path, owner});
    }
    void Remove(const std::string& path) {
      std::lock_guard<std::mutex> lock(mutex_);
      entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& e) { return e.path == path; }),
                     entries_.end());
    }
    void RemoveAllOwned() {
      std::lock_guard<std::mutex> lock(mutex_);
      const pid_t self = ::getpid();
      for (const Entry& e : entries_) {
        std::error_code ignored;
        if (e.owner == self) std::filesystem::remove_all(e.path, ignored);
      }
      entries_.clear();
    }

   private:
    struct Entry {
      std::string path;
      pid_t owner;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
  };
  static Registry& Live() {
    static Registry* registry = [] {
      auto* r = new Registry;
      std::atexit([] { Live().RemoveAllOwned(); });
      return r;
    }();
    return *registry;
  }

  std::string path_;
  std::filesystem::path previous_;
  pid_t owner_ = ::getpid();
  bool entered_ = false;
};
