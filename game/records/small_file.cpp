#include "game/records/small_file.h"

#include <algorithm>

#include "platform/lstream.h"

bool ReadSmallFile(const char* path, std::size_t maxBytes, std::vector<std::uint8_t>& out) {
  out.clear();
  if (!path) return false;
  lstream in(path, lstream::kReadRaw);
  if (in.Fail()) return false;
  // An empty plain file opens at once at its end; a missing one has no stream.
  if (!in.IsOpen() && !(in.file && in.file->is_open())) return false;
  in.Seek(0, 2);
  const long size = in.Tell();
  in.Seek(0, 0);
  if (size <= 0) return true;
  out.resize(std::min<std::size_t>(std::size_t(size), maxBytes));
  in.Read(out.data(), out.size());
  if (!in.archiveMode && in.file) {
    // A plain file that changed under us may read short: keep what arrived.
    out.resize(std::size_t(std::max<std::streamsize>(in.file->gcount(), 0)));
  }
  return true;
}
