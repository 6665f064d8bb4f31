/*
 * Serves reads from an archive entry held in memory or from an ordinary file stream, behind the
 * same calls. Open tries the archive first and then the disk, and archiveMode records which source
 * Read, Seek and Tell use. Closing a stream also resets archive state that is shared between
 * streams, not just its own members.
 */
#include "platform/lstream.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "host/text1251.h"
#include "platform/archive.h"
#include "platform/file_lookup.h"

lstream::lstream() {
  // Makes the shared state first, so it outlives even a static stream.
  GetArchiveState();
}

lstream::lstream(const char* path, std::ios::openmode mode, int protection) {
  Open(path, mode, protection);
}

lstream::~lstream() { Close(); }

void lstream::Open(const char* path, std::ios::openmode mode,
                   int /*protection: no meaning on Linux*/) {
  Close();
  nullState = 0;
  if (OpenInArchive(*this, path)) {
    archiveMode = 1;
    position = 0;
    return;
  }
  // Clears whatever the archive attempt set, here or in the shared state, before the path is tried
  // on disk.
  Close();
  if (path == nullptr) return;
  file = std::make_unique<std::ifstream>();
  const std::string diskPath = ResolveFilePath(host::ToUtf8(path));
  struct stat st;
  if (::stat(diskPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    // A directory opens on Linux but reads nothing: it is not a file.
    file->setstate(std::ios::failbit);
    return;
  }
  file->open(diskPath, mode | std::ios::in);
}

lstream& lstream::Read(void* buffer, std::size_t count) {
  if (nullState || buffer == nullptr) return *this;
  if (archiveMode) {
    if (!content) return *this;
    // Seek's clamp and this minimum keep position at most size, so the subtraction does not wrap.
    // With size 100 and position 90, a request for 25 copies 10, and the next one copies 0.
    const std::size_t n = std::min<std::size_t>(count, size - position);
    std::memcpy(buffer, content.get() + position, n);
    position += static_cast<std::uint32_t>(n);
  } else if (file) {
    file->read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
  }
  return *this;
}

lstream& lstream::ReadBytes(unsigned char* buffer, std::size_t count) {
  return Read(buffer, count);
}

lstream& lstream::ReadBytes(signed char* buffer, std::size_t count) { return Read(buffer, count); }

lstream& lstream::Seek(long offset, int whence) {
  if (whence < 0 || whence > 2) return *this;
  if (archiveMode) {
    const std::int64_t base = whence == 0   ? 0
                              : whence == 1 ? std::int64_t{position}
                                            : std::int64_t{size};
    // With size 100, Seek(-150, 2) lands on 0 and Seek(20, 2) on 100.
    const std::int64_t target = std::clamp<std::int64_t>(base + offset, 0, size);
    position = static_cast<std::uint32_t>(target);
  } else if (file) {
    static constexpr std::ios::seekdir kDirections[] = {std::ios::beg, std::ios::cur,
                                                        std::ios::end};
    file->seekg(offset, kDirections[whence]);
  }
  return *this;
}

long lstream::Tell() {
  if (nullState) return 0;
  if (archiveMode) return position;
  if (!file) return 0;
  // A file stream that has already failed gives -1 here.
  return static_cast<long>(file->tellg());
}

int lstream::IsOpen() {
  if (archiveMode) return nullState ? 1 : content != nullptr;
  return file ? file->good() : 0;
}

// A file that could not be opened sets the fail bit, not the bad bit, so this returns 0 for it;
// IsOpen is the call that detects it.
int lstream::Fail() {
  if (archiveMode) return nullState ? 0 : content == nullptr;
  return file ? file->bad() : 1;
}

void lstream::Close() {
  ArchiveState& s = GetArchiveState();
  if (!archiveMode && file) file->close();
  file.reset();
  content.reset();
  position = 0;
  size = 0;
  s.cipher.reset();
  archiveMode = 0;
  s.current = nullptr;
  s.listing.Clear();
  iceKeySet = 0;
}

void lstream::CloseArchive() {
  Close();
  ArchiveState& s = GetArchiveState();
  s.file.reset();
  s.name.clear();
  s.directory.clear();
  s.length = 0;
}
