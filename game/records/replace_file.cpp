#include "game/records/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const unsigned char* p, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= std::size_t(n);
  }
  return true;
}

int CreateTemporary(const std::string& name) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
    ::unlink(name.c_str());  // left over from a run that ended mid-write
  }
  return -1;
}

}  // namespace

bool WriteFileReplacing(const char* path, const void* data, std::size_t size) {
  if (!path || !*path) return false;
  std::string temporary = std::string(path) + ".tmp" + std::to_string(::getpid());
  int fd = CreateTemporary(temporary);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, static_cast<const unsigned char*>(data), size) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), path) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}
