// Reading the program's own files (.rec tables, states.rec) only when they
// are regular files: a FIFO, device or directory at the name is never read,
// since it could block the start or never end, and is reported as unreadable.
#pragma once
#include <cstddef>
#include <string>

class RegularFileReader {
 public:
  enum class State { kMissing, kOpen, kUnreadable };

  // Opens path without blocking; symbolic links are followed.
  explicit RegularFileReader(const char* path);
  ~RegularFileReader();
  RegularFileReader(const RegularFileReader&) = delete;
  RegularFileReader& operator=(const RegularFileReader&) = delete;

  // kMissing: no file at the name; kUnreadable: something there that cannot
  // be read (no permission, not a regular file, a read error).
  State state() const { return state_; }
  // Why the file is unreadable ("Permission denied", "not a regular file").
  const std::string& why() const { return why_; }
  // The file's size when open, else 0.
  std::size_t size() const { return size_; }
  // Reads up to n bytes; the number read (fewer only at the end). A read
  // error makes the file unreadable and gives 0.
  std::size_t Read(void* buffer, std::size_t n);

 private:
  int fd_ = -1;
  State state_ = State::kMissing;
  std::string why_;
  std::size_t size_ = 0;
};
