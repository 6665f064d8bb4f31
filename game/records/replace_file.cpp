/*
 * Saves a file by building its full new content under a temporary name in the same directory and
 * renaming that over the target. Both the save and the clean-up first resolve symbolic links
 * through SaveTarget, so they agree on the directory and on the temporary name. The process id in
 * that name keeps two running processes apart and lets the clean-up tell a dead save from a live
 * one.
 */
#include "game/records/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kMaxLinkHops = 40;
constexpr const char* kTemporaryMark = ".tmp";

// "a/b.rec" gives "a", "/b.rec" gives "/", and a bare "b.rec" gives "." so that the result can
// always be opened.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TemporaryFor(const std::string& target, pid_t pid) {
  return target + kTemporaryMark + std::to_string(pid);
}

// A write may take only part of the bytes, so the loop moves on by what was taken and retries when
// a signal interrupts it.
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

// O_EXCL refuses a name that already exists, so the content never goes into an old file or through
// a link. The second attempt follows the removal of a leftover.
int CreateTemporary(const std::string& name, mode_t mode) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
    ::unlink(name.c_str());  // left over from a run of the same id that ended mid-write
  }
  return -1;
}

// Makes a finished rename durable; file systems that cannot sync a
// directory leave the save as it is.
void SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The process id a temporary name of `base` carries, or 0 when the name is
// not one of ours.
pid_t TemporaryOwner(const std::string& name, const std::string& base) {
  const std::string prefix = base + kTemporaryMark;
  // For the base player.rec, "player.rec.tmp12" gives 12, while "player.rec.tmp" and
  // "player.rec.tmp1x" give 0.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  long long pid = 0;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9' || pid > 0x3FFFFFFF) return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return static_cast<pid_t>(pid);
}

// Signal 0 sends nothing and only tests that the process exists; EPERM means it exists but belongs
// to another user.
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::string SaveTarget(const char* path) {
  std::string target = path ? path : "";
  // The hop limit ends a circle of links.
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    // One byte more than the reported length: a link of 6 characters gets 7 bytes, and if all 7
    // are filled the name may be cut off, so the loop stops.
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) break;
    link.resize(static_cast<std::size_t>(n));
    // A relative link counts from the directory of the link itself: "save/a.rec" pointing to
    // "b.rec" becomes "save/b.rec".
    target = link[0] == '/' || target.find('/') == std::string::npos ? link : DirectoryOf(target) + "/" + link;
  }
  return target;
}

bool WriteFileReplacing(const char* path, const void* data, std::size_t size) {
  if (!path || !*path) return false;
  const std::string target = SaveTarget(path);
  const std::string temporary = TemporaryFor(target, ::getpid());
  mode_t mode = 0666;  // before the umask, for a new file
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  // Drops the file type and keeps the permission bits: 0100640 becomes 0640.
  if (exists) mode = old.st_mode & 07777;

  const auto fail = [&](const char* what) {
    // Taken before the unlink, which may change errno.
    const int error = errno;
    ::unlink(temporary.c_str());
    std::fprintf(stderr, "marksplat: could not save %s (%s: %s); the file keeps its old content\n", path, what,
                 std::strerror(error));
    return false;
  };
  const int fd = CreateTemporary(temporary, mode);
  if (fd < 0) return fail("cannot create its temporary file");
  // The order matters: content, mode and sync must all succeed before the rename makes the new
  // file visible.
  const bool written = WriteAll(fd, static_cast<const unsigned char*>(data), size) &&
                       // the umask applied at creation: an existing file's bits are set exactly
                       (!exists || ::fchmod(fd, mode) == 0) && ::fsync(fd) == 0;
  if (!written) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return fail("cannot write");
  }
  // Some file systems report a failed write only at close, so this too is checked before the old
  // file is replaced.
  if (::close(fd) != 0) return fail("cannot write");
  if (std::rename(temporary.c_str(), target.c_str()) != 0) return fail("cannot rename");
  SyncDirectory(DirectoryOf(target));
  return true;
}

void RemoveStaleTemporaries(const char* path) {
  if (!path || !*path) return;
  const std::string target = SaveTarget(path);
  const std::string directory = DirectoryOf(target), base = BaseOf(target);
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return;
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t owner = TemporaryOwner(entry->d_name, base);
    // A temporary with this process's own id can only come from an earlier process that had the
    // same id.
    if (owner <= 0 || (owner != self && ProcessRuns(owner))) continue;
    ::unlink((directory + "/" + entry->d_name).c_str());
  }
  ::closedir(dir);
}
