#include "platform/file_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

unsigned char FoldAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(static_cast<unsigned char>(a[i])) != FoldAscii(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The name in dir that equals name ignoring case; the smallest one when
// several do, so the choice does not depend on directory order.
bool FindIgnoringCase(const std::string& dir, std::string_view name, std::string& found) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return false;
  bool any = false;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view candidate(e->d_name);
    if (!EqualsIgnoringCase(candidate, name)) continue;
    if (!any || candidate < found) found.assign(candidate);
    any = true;
  }
  ::closedir(d);
  return any;
}

}  // namespace

std::string ResolveFilePath(std::string_view path) {
  std::string normal(path);
  std::replace(normal.begin(), normal.end(), '\\', '/');
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  if (normal.empty() || Exists(normal)) return normal;

  std::string resolved;
  std::size_t start = 0;
  if (normal[0] == '/') {
    resolved = "/";
    start = 1;
  }
  while (start <= normal.size()) {
    std::size_t end = normal.find('/', start);
    if (end == std::string::npos) end = normal.size();
    const std::string_view component(normal.data() + start, end - start);
    const bool last = end == normal.size();
    // The directory the component lives in, and the path up to and with it.
    const std::string dir = resolved;
    std::string exact = resolved;
    exact.append(component);
    std::string found;
    if (component.empty() || component == "." || component == ".." || Exists(exact) ||
        !FindIgnoringCase(dir, component, found)) {
      // Empty and dot components, exact names and names nothing matches stay as written.
      resolved = std::move(exact);
    } else {
      resolved = dir + found;
    }
    if (last) break;
    resolved += '/';
    start = end + 1;
  }
  return resolved;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
