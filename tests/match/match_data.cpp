/*
 * Runs the mkdata command to fill a cache folder, then gives each MatchDir its own directory of
 * links into it. A static local keeps the result for the process, and a file lock orders separate
 * processes. A failed run shows as an empty path, which leaves MatchDir not ok.
 */
#include "tests/match/match_data.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace matchtest {

namespace {
// Modification time of a file, 0 when missing.
long long MTime(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return 0;
  return (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
}

std::string MakeDataSet() {
  const std::string cache = MARKSPLAT_DATA_CACHE;
  const std::string stamp = cache + "/.made";
  std::error_code ec;
  fs::create_directories(fs::path(cache).parent_path(), ec);
  // The lock file lies beside the cache, so remove_all cannot delete it while it is held.
  const std::string lockPath = cache + ".lock";
  int lock = open(lockPath.c_str(), O_CREAT | O_RDWR, 0644);
  if (lock >= 0) flock(lock, LOCK_EX);
  // Tested under the lock: a process that waited finds the stamp of the one that built. A tool
  // newer than the stamp forces a new run.
  if (MTime(stamp) == 0 || MTime(stamp) < MTime(MARKSPLAT_MKDATA)) {
    fs::remove_all(cache, ec);
    const std::string command = std::string("'") + MARKSPLAT_MKDATA + "' '" + cache + "' >/dev/null";
    if (std::system(command.c_str()) == 0) {
      // Stamped only after exit status 0, so a half-made cache is built again next time.
      int fd = open(stamp.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
      if (fd >= 0) close(fd);
    }
  }
  std::string result = MTime(stamp) != 0 ? cache : std::string();
  if (lock >= 0) {
    flock(lock, LOCK_UN);
    close(lock);
  }
  return result;
}
}  // namespace

const std::string& DataSet() {
  static const std::string dir = MakeDataSet();
  return dir;
}

MatchDir::MatchDir() {
  const std::string& data = DataSet();
  if (data.empty()) return;
  dir_ = std::make_unique<ScratchDir>(ScratchDir::kEnter);
  path_ = dir_->Path();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    if (name == ".made") continue;
    fs::create_symlink(entry.path(), fs::path(path_) / name, ec);
  }
}

MatchDir::~MatchDir() = default;

}  // namespace matchtest
