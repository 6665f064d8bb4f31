/*
 * Checks the type of the opened descriptor before any byte is read, then hands out bytes until the
 * end or an error. Read serves only kOpen and can still change the state, so callers check state()
 * after reading too.
 */
#include "game/records/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

RegularFileReader::RegularFileReader(const char* path) {
  if (path == nullptr || *path == '\0') return;
  // O_NONBLOCK: opening a FIFO for reading must not wait for a writer.
  fd_ = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    // A missing file keeps the initial kMissing state, which callers treat as normal, not as an
    // error.
    if (errno != ENOENT) {
      state_ = State::kUnreadable;
      why_ = std::strerror(errno);
    }
    return;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    state_ = State::kUnreadable;
    why_ = "not a regular file";
    ::close(fd_);
    fd_ = -1;
    return;
  }
  state_ = State::kOpen;
  size_ = static_cast<std::size_t>(st.st_size);
}

RegularFileReader::~RegularFileReader() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t RegularFileReader::Read(void* buffer, std::size_t n) {
  if (state_ != State::kOpen) return 0;
  auto* p = static_cast<unsigned char*>(buffer);
  std::size_t got = 0;
  // One read may deliver fewer bytes than asked; only 0 means the end.
  while (got < n) {
    const ssize_t r = ::read(fd_, p + got, n - got);
    if (r == 0) break;
    if (r < 0) {
      if (errno == EINTR) continue;
      state_ = State::kUnreadable;
      why_ = std::strerror(errno);
      return 0;
    }
    got += static_cast<std::size_t>(r);
  }
  return got;
}
