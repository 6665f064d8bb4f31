// The whole test program runs in a scratch directory of its own, so the
// record tables that the roster touches read and write their files there.
// Built before main, it goes after the tables (made on first use) have
// written their files at exit.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

struct WorkDir {
  WorkDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "marksplat-world-work-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) {
      path = made;
      std::error_code ignored;
      std::filesystem::current_path(path, ignored);
    }
  }
  ~WorkDir() {
    if (path.empty()) return;
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

WorkDir g_workDir;

}  // namespace
