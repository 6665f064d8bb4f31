/*
 * Finds includes that break the layering of the library folders. It collects the source files
 * below each folder in a table, reads their quoted includes line by line, turns each name into a
 * path relative to the root and compares that path's first folder with what the table allows. The
 * renderer has a special case: a set of engine headers, gathered before the scan, that it may also
 * include. The check reads plain text and runs no preprocessor, so an include inside an inactive
 * #if block counts as well.
 */
#include "tests/layering/include_layers.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <string_view>

namespace layering {
namespace {

namespace fs = std::filesystem;

// Each library folder and the folders it may include from (besides itself).
struct Layer {
  std::string_view folder;
  std::vector<std::string_view> mayUse;
};
// A folder missing from this table is neither scanned nor reported as a target unless
// kOutsideLibraries names it, so a new library needs a row here and an entry in the rows of its
// users.
const std::vector<Layer> kLayers = {
    {"host", {}},
    {"platform", {"host"}},
    {"winobj", {"platform", "host"}},
    {"engine", {"platform", "host"}},
    {"menulib", {"engine", "platform", "host"}},
    {"game", {"menulib", "engine", "platform", "host"}},
    {"frontend", {"game", "menulib", "engine", "platform", "host", "winobj"}},
    // The module links platform (and so host); of the engine it sees only
    // kRendererInterface and what that header includes.
    {"renderer", {"platform", "host"}},
};
constexpr std::string_view kRendererFolder = "renderer";
constexpr std::string_view kEngineFolder = "engine";
constexpr std::string_view kRendererInterface = "engine/render_device.h";
// Folders that no library may include from.
const std::vector<std::string_view> kOutsideLibraries = {"tests", "tools", "bench", "fuzz"};

bool IsSource(const fs::path& p) {
  static const std::set<std::string> kExtensions = {".h", ".hpp", ".hh", ".cpp", ".cc", ".cxx", ".inc", ".ipp"};
  return kExtensions.count(p.extension().string()) != 0;
}

// Without a slash, find gives npos and the whole text comes back, so "generated.h" yields itself
// and matches no layer.
std::string FirstPart(const std::string& generic) { return generic.substr(0, generic.find('/')); }

// Null means that the folder is no library; otherwise the pointer leads into kLayers and stays
// valid.
const Layer* LayerOf(std::string_view folder) {
  for (const Layer& l : kLayers)
    if (l.folder == folder) return &l;
  return nullptr;
}

struct Include {
  int line;
  std::string text;
};

// The quoted name of an `#include "..."` line (spaces allowed around the
// '#'), or an empty view.
std::string_view QuotedInclude(std::string_view line) {
  // Gives the first position from `at` on that is no blank, or line.size() when there is none, so
  // callers test the bound before they read.
  auto skipSpace = [&](std::size_t at) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    return at;
  };
  std::size_t at = skipSpace(0);
  if (at >= line.size() || line[at] != '#') return {};
  at = skipSpace(at + 1);
  constexpr std::string_view kWord = "include";
  // `at` is at most line.size() here, which substr accepts; a line that is too short gives a
  // shorter piece and fails the comparison.
  if (line.substr(at, kWord.size()) != kWord) return {};
  at = skipSpace(at + kWord.size());
  // Also turns away <...> includes and longer words such as include_next, where something other
  // than a quote follows.
  if (at >= line.size() || line[at] != '"') return {};
  const std::size_t close = line.find('"', at + 1);
  if (close == std::string_view::npos || close == at + 1) return {};
  // For #include "b.h" the quotes stand at 9 and 13, so this takes 3 characters from 10. The view
  // points into the caller's line.
  return line.substr(at + 1, close - at - 1);
}

std::vector<Include> IncludesOf(const fs::path& file) {
  std::vector<Include> out;
  std::ifstream in(file);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    const std::string_view name = QuotedInclude(line);
    // The name is copied because the next getline overwrites the buffer it points into.
    if (!name.empty()) out.push_back({n, std::string(name)});
  }
  return out;
}

// The project-relative path an include names: beside the including file when
// such a file exists there, else from the project root.
std::string Resolve(const fs::path& root, const std::string& includer, const std::string& text) {
  // Normalizing folds the dots: "../e.h" in engine/math/v.h becomes engine/e.h.
  const fs::path beside = (fs::path(includer).parent_path() / text).lexically_normal();
  std::error_code ignored;
  // A path that climbs out of the root is not taken, and a lookup error counts as no such file.
  if (fs::exists(root / beside, ignored) && !beside.empty() && *beside.begin() != "..") return beside.generic_string();
  // The file need not exist, so an include of a missing header is still judged by its folder.
  return fs::path(text).lexically_normal().generic_string();
}

// kRendererInterface and every project header it includes, directly or not.
std::set<std::string> RendererInterfaceClosure(const fs::path& root) {
  std::set<std::string> seen;
  std::vector<std::string> open = {std::string(kRendererInterface)};
  while (!open.empty()) {
    const std::string file = open.back();
    open.pop_back();
    // Skipping names already seen ends the loop even when headers include each other.
    if (!seen.insert(file).second) continue;
    for (const Include& inc : IncludesOf(root / file)) open.push_back(Resolve(root, file, inc.text));
  }
  return seen;
}

}  // namespace

Report CheckIncludeLayers(const fs::path& root) {
  Report report;
  const std::set<std::string> rendererMay = RendererInterfaceClosure(root);
  std::vector<std::string> files;
  for (const Layer& layer : kLayers) {
    std::error_code ec;
    const fs::path dir = root / layer.folder;
    // An absent folder is no error, which lets the tests use trees with only a few libraries.
    if (!fs::is_directory(dir, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file() && IsSource(it->path()))
        files.push_back(it->path().lexically_relative(root).generic_string());
  }
  // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    // LayerOf cannot return null here, since each path was collected below a folder of kLayers.
    const Layer& layer = *LayerOf(FirstPart(file));
    for (const Include& inc : IncludesOf(root / file)) {
      const std::string target = Resolve(root, file, inc.text);
      const std::string folder = FirstPart(target);
      const std::string where = file + ":" + std::to_string(inc.line) + ": includes \"" + inc.text + "\"";
      if (folder == layer.folder) continue;
      // Has to come before the unknown-folder test: these folders are not in kLayers either and
      // would pass there as system headers.
      if (std::find(kOutsideLibraries.begin(), kOutsideLibraries.end(), folder) != kOutsideLibraries.end()) {
        report.push_back(where + ": " + folder + "/ is outside the libraries");
        continue;
      }
      if (LayerOf(folder) == nullptr) continue;  // a system or generated header
      if (std::find(layer.mayUse.begin(), layer.mayUse.end(), folder) != layer.mayUse.end()) continue;
      // Engine is missing from the renderer's row on purpose, so its includes get this far and are
      // checked header by header against the closure.
      if (layer.folder == kRendererFolder && folder == kEngineFolder) {
        if (rendererMay.count(target) == 0)
          report.push_back(where + ": the renderer module may use of the engine only " +
                           std::string(kRendererInterface) + " and what it includes");
        continue;
      }
      report.push_back(where + ": " + std::string(layer.folder) + "/ may not include from " + folder + "/");
    }
  }
  return report;
}

}  // namespace layering
