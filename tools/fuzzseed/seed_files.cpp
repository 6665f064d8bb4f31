/*
 * Turns a data kit into seed files by reading it through the program's own stream and archive
 * code. WriteSeedFiles makes the kit the working directory, copies the files it finds, and hands
 * top-level archives to Unpack, which writes their entries out one by one. The open archive is
 * shared state behind GetArchiveState, so archives are handled one at a time. The default records
 * come last, after the working directory is restored.
 */
#include "tools/fuzzseed/seed_files.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/records/default_records.h"
#include "game/records/record_table.h"
#include "game/records/settings.h"
#include "platform/archive.h"
#include "platform/lstream.h"
#include "tools/writers/byte_writer.h"

namespace fuzzseed {
namespace {

namespace fs = std::filesystem;

// Returns false so that a caller can report and give up in one return statement.
bool Fail(const std::string& what) {
  std::fprintf(stderr, "fuzzseed: %s\n", what.c_str());
  return false;
}

bool Write(const fs::path& path, const writers::Bytes& bytes) {
  // The error code is not looked at: if the directory is missing, the write below fails and
  // reports it.
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  return writers::WriteFileBytes(path.string(), bytes) || Fail("cannot write " + path.string());
}

writers::Bytes ReadStream(lstream& s) {
  // Seeks to the end to learn the length, then back to the start; a length of zero or less gives
  // an empty result.
  s.Seek(0, 2);
  const long size = s.Tell();
  s.Seek(0, 0);
  writers::Bytes out(size > 0 ? static_cast<std::size_t>(size) : 0);
  s.Read(out.data(), out.size());
  return out;
}

// Every entry of the archive `name` (in the working directory) into dir.
bool Unpack(const std::string& name, const fs::path& dir) {
  std::vector<std::string> paths;
  {
    // Opening an entry path loads the archive's directory into the shared state. The names are
    // copied out before other streams are opened.
    lstream probe((name + "/the lstream header").c_str());
    for (const ArchiveEntry& e : GetArchiveState().directory) paths.push_back(e.path);
  }
  if (GetArchiveState().name.empty()) return Fail("cannot open the archive " + name);
  for (const std::string& inner : paths) {
    // An entry name containing ".." could resolve to a place outside dir.
    if (inner == "the lstream header" || inner.find("..") != std::string::npos || inner.empty()) continue;
    lstream s((name + "/" + inner).c_str());
    if (!s.archiveMode) return Fail("cannot read " + name + "/" + inner);
    if (!Write(dir / inner, ReadStream(s))) return false;
  }
  lstream().CloseArchive();
  return true;
}

bool WriteRecords(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  {
    PlayerProfileTable players((dir / "player.rec").c_str());
    WeaponTable weapons((dir / "weapon.rec").c_str());
    ArenaTable arenas((dir / "arena.rec").c_str());
    KeyMap keys((dir / "keyboard.rec").c_str());
    CreateDefaultRecords(players, weapons, arenas, keys);
  }
  return SaveGameSettingsTo((dir / "states.rec").c_str()) || Fail("cannot write states.rec");
}

}  // namespace

bool WriteSeedFiles(const std::string& kitDir, const std::string& outDir) {
  std::error_code ec;
  // Made absolute before the working directory changes, or a relative outDir would end up inside
  // the kit.
  const fs::path kit = fs::absolute(kitDir, ec), out = fs::absolute(outDir, ec);
  if (!fs::is_directory(kit, ec)) return Fail("no data kit at " + kitDir);
  // Archives are opened from the working directory, as the program does.
  const fs::path previous = fs::current_path(ec);
  fs::current_path(kit, ec);
  if (ec) return Fail("cannot enter " + kitDir);
  bool ok = true;
  for (auto it = fs::recursive_directory_iterator(kit, ec); ok && !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const fs::path relative = it->path().lexically_relative(kit);
    const std::string name = relative.generic_string();
    writers::Bytes bytes;
    {
      lstream s(name.c_str());
      bytes = ReadStream(s);
    }
    // Only files directly in the kit count as archives; one in a subdirectory is copied as a loose
    // file.
    const bool archive = relative.parent_path().empty() && FindArchiveSignature(name.c_str()) != 0;
    if (archive) ok = Write(out / "archives" / name, bytes) && Unpack(name, out / "files" / name);
    else ok = Write(out / "files" / relative, bytes);
  }
  fs::current_path(previous, ec);
  return ok && WriteRecords(out / "records");
}

}  // namespace fuzzseed
