// Opens and reads an archive made from the input: the signature scan, the
// directory chain and every entry's decode. An even first byte takes the rest
// as the archive file itself (seeds are real archives after a 0 byte); an odd
// one builds a sound archive from entries described by the input and then
// flips bytes of it, to reach deep paths. Refused archives are named on
// standard error once per name, so the lines stay few.

#include "platform/archive.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/lstream.h"
#include "tests/support/scratch_dir.h"
#include "tools/writers/archive_writer.h"

namespace {

// The scratch directory is the working directory only while an input runs,
// so the corpus and artifact paths libFuzzer was given (relative ones too)
// keep pointing where they did.
class InScratchDirectory {
 public:
  InScratchDirectory() : back_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    static const ScratchDir dir;
    if (back_ < 0 || ::chdir(dir.Path().c_str()) != 0) std::abort();
  }
  ~InScratchDirectory() {
    if (::fchdir(back_) != 0) std::abort();
    ::close(back_);
  }
  InScratchDirectory(const InScratchDirectory&) = delete;
  InScratchDirectory& operator=(const InScratchDirectory&) = delete;

 private:
  int back_;
};

constexpr std::size_t kMaxEntriesRead = 16;
constexpr std::uint32_t kMaxStoredRead = 256u << 10;

struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool Has(std::size_t n) const { return size - at >= n; }
  unsigned Byte() { return Has(1) ? data[at++] : 0; }
};

writers::Bytes BuildFromDescription(Reader& in) {
  std::vector<ArchiveWriterEntry> entries;
  const unsigned count = in.Byte() % 8;
  for (unsigned i = 0; i < count && in.Has(3); ++i) {
    ArchiveWriterEntry e;
    e.flags = in.Byte() & 3;
    const unsigned pathLength = 1 + in.Byte() % 16;
    for (unsigned k = 0; k < pathLength && in.Has(1); ++k)
      e.path += static_cast<char>('a' + in.Byte() % 26);
    const unsigned length = in.Byte() * 8 + in.Byte() % 8;
    for (unsigned k = 0; k < length; ++k)
      e.bytes.push_back(static_cast<unsigned char>(in.Byte() ^ k));
    if (in.Byte() == 0xFF) e.unpackedSizeOverride = in.Byte() * 1000u;
    entries.push_back(std::move(e));
  }
  ArchiveWriterOptions options;
  options.headerEntry = (in.Byte() & 1) != 0;
  options.headerText = std::string(in.Byte() * 8, 'h');
  writers::Bytes file = BuildArchive(entries, options);
  // The rest of the input: (offset low, offset high, value) XORed into the file.
  while (in.Has(3) && !file.empty()) {
    const std::size_t offset = (in.Byte() | in.Byte() << 8) % file.size();
    file[offset] ^= static_cast<unsigned char>(in.Byte());
  }
  return file;
}

void ReadWhole(const std::string& path) {
  lstream s(path.c_str());
  if (!s.IsOpen()) return;
  s.Seek(0, 2);
  const long size = s.Tell();
  s.Seek(0, 0);
  std::vector<unsigned char> buffer(static_cast<std::size_t>(size > 0 ? size : 0) + 16);
  s.Read(buffer.data(), buffer.size());
  s.Seek(-5, 1).Seek(3, 2);
  s.Read(buffer.data(), 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const InScratchDirectory inScratch;
  Reader in{data + 1, size - 1};
  const writers::Bytes file =
      (data[0] & 1) ? BuildFromDescription(in) : writers::Bytes(data + 1, data + size);
  // A new file under the same name: the directory must be read again.
  lstream().CloseArchive();
  if (!writers::WriteFileBytes("f.dat", file)) return 0;

  std::vector<std::string> paths;
  {
    lstream probe("f.dat/the lstream header");
    if (GetArchiveState().name.empty()) return 0;
    // The listing is freed whenever a stream closes: take the paths first.
    for (ArchiveFileInfo* i = ListArchive(probe); i != nullptr && paths.size() < kMaxEntriesRead / 2; i = i->next)
      paths.push_back(i->path);
  }
  // Entries of real archives are large: those stored in more than
  // kMaxStoredRead bytes are left out, so whole archives run quickly.
  for (const ArchiveEntry& e : GetArchiveState().directory) {
    if (paths.size() >= kMaxEntriesRead) break;
    if (e.storedSize <= kMaxStoredRead && std::find(paths.begin(), paths.end(), e.path) == paths.end())
      paths.push_back(e.path);
  }
  for (const std::string& p : paths) ReadWhole("f.dat/" + p);
  return 0;
}
