/*
 * Serves files stored inside an archive, addressed as the archive's name, a separator and an inner
 * path. OpenInArchive finds the directory behind the archive's signature, reads the chain of
 * records into the shared state, looks the inner path up there and decodes the entry's bytes into
 * the stream. File handle, directory and cipher stay in that state, so a further path in the same
 * archive skips reading the directory again. The name, cipher and ICE key have to be in place
 * before records and entry data are decoded. ListArchive builds its listing from the same
 * directory.
 */
#include "platform/archive.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>
#include <set>
#include <unordered_set>

#include "host/text1251.h"
#include "platform/archive_compression.h"
#include "platform/asset_limits.h"
#include "platform/archive_keys.h"
#include "platform/file_lookup.h"
#include "platform/lstream.h"

namespace {

constexpr std::size_t kMaxPathLength = 259;  // paths of 260 characters or more fail
constexpr std::size_t kScanBlockSize = 1024;

// FILETIME (100 ns since 1601-01-01 UTC) as local time into info.
void SetLocalTime(ArchiveFileInfo& info, std::uint32_t low, std::uint32_t high) {
  const std::uint64_t ticks = (std::uint64_t{high} << 32) | low;
  constexpr std::uint64_t kUnixEpochSeconds = 11644473600ull;
  const std::uint64_t seconds = ticks / 10000000ull;
  // Times before 1970 leave the time fields at zero; without this test the unsigned subtraction
  // below would wrap to a huge value. At 11644473601 seconds the result is t = 1, one second into
  // 1970.
  if (seconds < kUnixEpochSeconds) return;
  const std::time_t t = static_cast<std::time_t>(seconds - kUnixEpochSeconds);
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return;
  info.second = static_cast<std::uint8_t>(tm.tm_sec);
  info.minute = static_cast<std::uint8_t>(tm.tm_min);
  info.hour = static_cast<std::uint8_t>(tm.tm_hour);
  info.day = static_cast<std::uint8_t>(tm.tm_mday);
  // tm_mon counts from 0 and tm_year from 1900, so January 2000 arrives as 0 and 100 and is stored
  // as 1 and 2000.
  info.month = static_cast<std::uint8_t>(tm.tm_mon + 1);
  info.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
}

int ListingKind(std::uint32_t flags) {
  const bool ice = flags & kArchiveEntryIce;
  const bool packed = flags & kArchiveEntryCompressed;
  return ice && packed ? 3 : ice ? 2 : packed ? 1 : 0;
}

// One line on standard error per key (an archive, or an entry of one), so a
// damaged file is named once however often it is asked for; after
// kMaxReports lines a last one says that the rest go unreported.
constexpr std::size_t kMaxReports = 100;

void ReportOnce(const std::string& key, const std::string& line) {
  static std::mutex mutex;
  static std::set<std::string> reported;
  std::lock_guard<std::mutex> lock(mutex);
  // The size is tested before the insert, so the set stops growing at 101 keys. The 101st distinct
  // key still gets in, takes the size past kMaxReports and prints the closing line in place of its
  // own; later calls leave here.
  if (reported.size() > kMaxReports || !reported.insert(key).second) return;
  if (reported.size() > kMaxReports)
    std::fputs("marksplat: further archive problems are not reported\n", stderr);
  else
    std::fprintf(stderr, "marksplat: %s\n", line.c_str());
}

void ReportArchive(const std::string& name, const std::string& why) {
  ReportOnce(name, "archive " + name + " " + why + "; loose files are used in its place");
}

// Forgets the open archive after its directory could not be read, so the
// next opening reads it again instead of reusing a partial directory.
void DropArchive(ArchiveState& s) {
  s.file.reset();
  s.name.clear();
  s.directory.clear();
  s.length = 0;
  // current points at a node of the directory cleared above, so it must not outlive it.
  s.current = nullptr;
}

// The stored data of entry, deciphered and decompressed; null on any failure.
std::unique_ptr<unsigned char[]> DecodeEntryData(ArchiveState& s, const ArchiveEntry& e) {
  const bool packed = e.flags & kArchiveEntryCompressed;
  // Sizes and offsets come from the file: check them before allocating.
  if (e.unpackedSize > static_cast<std::uint64_t>(kMaxAssetBytes)) {
    ReportOnce(s.name + "/" + e.path, "archive " + s.name + ": entry " + e.path + " refused: " +
                                          std::to_string(e.unpackedSize) + " bytes unpacked, more than the " +
                                          std::to_string(kMaxAssetBytes) + " allowed");
    return nullptr;
  }
  // Added in 64 bits: offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 in 32 bits and pass.
  // s.length was measured by ReadArchiveDirectory.
  if (std::uint64_t{e.dataOffset} + e.storedSize > s.length) return nullptr;
  // A packed entry may claim no more than deflate can yield, so 10 stored bytes allow at most
  // 10320. A plain entry needs equal sizes, because the buffer is allocated by storedSize while
  // the stream's size is taken from unpackedSize.
  if (packed ? (e.unpackedSize == 0 || e.unpackedSize > MaxUnpackedSize(e.storedSize))
             : e.unpackedSize != e.storedSize)
    return nullptr;

  std::unique_ptr<unsigned char[]> stored(
      new (std::nothrow) unsigned char[std::max<std::uint32_t>(e.storedSize, 1)]);
  if (!stored) return nullptr;
  // A failed state left by an earlier read would make the seek fail as well.
  s.file->clear();
  s.file->seekg(static_cast<std::streamoff>(e.dataOffset));
  s.file->read(reinterpret_cast<char*>(stored.get()), static_cast<std::streamsize>(e.storedSize));
  if (!s.file->good()) {
    s.file->clear();
    return nullptr;
  }
  // The layers come off in a fixed order: ICE, then the stream cipher, then zlib. ICE runs in
  // place on whole 8-byte blocks, so of 20 stored bytes the first 16 are decrypted here and the
  // last 4 pass only through the stream cipher.
  if ((e.flags & kArchiveEntryIce) && e.storedSize >= 8)
    for (std::uint32_t block = 0; block < e.storedSize / 8; ++block)
      s.ice.decrypt(stored.get() + 8 * block, stored.get() + 8 * block);
  if (e.storedSize > 0 && !s.cipher->Apply(stored.get(), stored.get(), e.storedSize))
    return nullptr;
  if (!packed) return stored;

  std::unique_ptr<unsigned char[]> unpacked(new (std::nothrow) unsigned char[e.unpackedSize]);
  if (!unpacked) return nullptr;
  // Data that inflates to less than the record claims is refused, so the size given to the stream
  // always matches the bytes filled in.
  if (UnpackBuffer(stored.get(), unpacked.get(), e.storedSize, e.unpackedSize) != e.unpackedSize)
    return nullptr;
  return unpacked;
}

}  // namespace

void ArchiveListing::Clear() {
  while (head != nullptr) {
    // next has to be read before the record that holds it is deleted.
    ArchiveFileInfo* next = head->next;
    delete head;
    head = next;
  }
  tail = nullptr;
  count = 0;
}

// The listing owns info from here on and Clear deletes it, so it must come from new and be in no
// other list.
void ArchiveListing::PushFront(ArchiveFileInfo* info) {
  info->previous = nullptr;
  info->next = head;
  if (head != nullptr) head->previous = info;
  head = info;
  if (tail == nullptr) tail = info;
  ++count;
}

ArchiveState& GetArchiveState() {
  static ArchiveState state;
  return state;
}

// Looks for the first NUL in the file. The 16 bytes after it are two halves whose XOR must spell
// the signature, and the directory starts right behind them. With the first NUL at 1500, found at
// index 476 of the second block, the halves fill 1501 to 1516 and the result is 1517. A valid
// result is at least 17, which leaves 0 free to mean failure.
std::uint64_t FindArchiveSignature(const char* name) {
  if (name == nullptr || !IsRegularFile(name)) return 0;
  std::ifstream in(name, std::ios::in | std::ios::binary);
  if (!in.good()) return 0;
  char block[kScanBlockSize];
  // A non-zero filling keeps bytes that a short read did not reach from passing for the NUL. In
  // later rounds the leftovers come from a block already searched without finding one.
  std::memset(block, 1, sizeof block);
  for (std::uint64_t offset = 0;; offset += kScanBlockSize) {
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(block, kScanBlockSize);
    const bool whole = in.good() && in.gcount() == static_cast<std::streamsize>(kScanBlockSize);
    const char* nul = static_cast<const char*>(std::memchr(block, 0, kScanBlockSize));
    if (nul == nullptr) {
      if (!whole) return 0;
      continue;
    }
    // The block holding the NUL must have been read whole: a file that ends
    // inside it leaves the stream failed, and the 16-byte read fails too.
    const std::uint64_t n = offset + static_cast<std::uint64_t>(nul - block);
    in.seekg(static_cast<std::streamoff>(n + 1));
    char halves[2 * kArchiveSignatureSize];
    in.read(halves, sizeof halves);
    if (!in.good()) return 0;
    for (std::size_t i = 0; i < kArchiveSignatureSize; ++i)
      if ((halves[i] ^ halves[kArchiveSignatureSize + i]) != kArchiveSignature[i]) return 0;
    return n + 1 + sizeof halves;
  }
}

int ReadArchiveDirectory(std::uint64_t offset) {
  ArchiveState& s = GetArchiveState();
  if (!s.file || s.name.empty() || !s.cipher) return 0;
  s.file->clear();
  // The end position becomes s.length, the bound for the chain here and for the data offsets in
  // DecodeEntryData.
  s.file->seekg(0, std::ios::end);
  const std::streamoff end = s.file->tellg();
  if (end < 0) return 0;
  s.length = static_cast<std::uint64_t>(end);

  // The chain ends at an offset seen before, at a record whose next offset
  // points back into itself, after as many records as the file can hold,
  // or at a record cut short by the end of the file.
  const std::uint64_t maxRecords = s.length / kArchiveEntrySize;
  std::unordered_set<std::uint64_t> seen;
  std::uint64_t at = offset;
  const char* damage = nullptr;
  try {
    // An offset at or past the end of the file is the regular end of the chain and is not reported
    // as damage.
    for (std::uint64_t records = 0; at < s.length; ++records) {
      // A file of 1000 bytes has room for 3 records of 316, so a fourth step counts as a loop even
      // if its offset is new.
      if (records >= maxRecords || !seen.insert(at).second) {
        damage = "loops";
        break;
      }
      unsigned char raw[kArchiveEntrySize];
      s.file->seekg(static_cast<std::streamoff>(at));
      s.file->read(reinterpret_cast<char*>(raw), sizeof raw);
      if (s.file->gcount() != static_cast<std::streamsize>(sizeof raw)) {
        damage = "is cut short by the end of the file";
        break;
      }
      ArchiveEntry entry;
      if (!DecodeArchiveEntry(*s.cipher, raw, entry)) return 0;
      // The record read last ends up in front, so when two records share a path, FindArchiveEntry
      // returns the one later in the chain. List nodes do not move, which keeps pointers to
      // earlier entries valid.
      s.directory.push_front(entry);
      // From a record at 1000, next offsets 1001 to 1315 are refused; 1000 itself is caught by the
      // seen set in the next round. The record is already in the directory and stays usable.
      if (entry.nextEntry > at && entry.nextEntry < at + kArchiveEntrySize) {
        damage = "points into one of its own entries";
        break;
      }
      at = entry.nextEntry;
    }
  } catch (const std::bad_alloc&) {
    // The partial directory is left in place here; OpenInArchive drops it when it sees the 0.
    s.file->clear();
    return 0;
  }
  // A record cut short leaves the stream failed, though the entries before it are still to be read
  // through it.
  s.file->clear();
  if (damage != nullptr)
    ReportOnce(s.name, "archive " + s.name + ": its directory " + damage + " at offset " + std::to_string(at) +
                           "; the " + std::to_string(s.directory.size()) + " entries before it are used");
  return 1;
}

// Compares byte by byte, case included. The pointer refers into the shared directory and is good
// only until that is cleared.
const ArchiveEntry* FindArchiveEntry(const char* innerPath) {
  if (innerPath == nullptr) return nullptr;
  for (const ArchiveEntry& e : GetArchiveState().directory)
    if (std::strcmp(e.path, innerPath) == 0) return &e;
  return nullptr;
}

void SetArchiveIceKey(lstream* stream, const unsigned char* block, int length) {
  if (block == nullptr || length != static_cast<int>(kArchiveIceBlockLength)) return;
  if (stream != nullptr) stream->iceKeySet = 1;
  const ArchiveIceKeyBytes key = DeriveArchiveIceKey(block);
  GetArchiveState().ice.set(key.data());
  if (stream != nullptr) stream->iceKeySet = 0;
}

int OpenInArchive(lstream& stream, const char* path) {
  ArchiveState& s = GetArchiveState();
  s.current = nullptr;
  if (path == nullptr) return 0;
  // Reads at most 260 characters, enough to tell a path of 259, which is accepted, from a longer
  // one.
  const std::size_t length = strnlen(path, kMaxPathLength + 1);
  if (length > kMaxPathLength) return 0;
  if (length == 0) {
    stream.nullState = 1;
    return 0;
  }
  const std::string_view whole(path, length);
  // The first separator of either kind splits the path: "data.dat/a/b.txt" becomes archive
  // "data.dat" and inner path "a/b.txt".
  const std::size_t separator = whole.find_first_of("/\\");
  if (separator == std::string_view::npos || separator + 1 == length) return 0;

  const std::string archiveName = ResolveFilePath(host::ToUtf8(whole.substr(0, separator)));
  // Checked on every opening, but the offset is used only when the directory has to be read.
  const std::uint64_t directoryOffset = FindArchiveSignature(archiveName.c_str());
  if (directoryOffset == 0) {
    // Only a file that exists is refused; a directory of loose files is not.
    if (IsRegularFile(archiveName.c_str())) ReportArchive(archiveName, "has no archive signature");
    return 0;
  }

  if (!s.cipher) s.cipher.reset(new (std::nothrow) StreamCipher);
  if (!s.file || s.name != archiveName) {
    stream.CloseArchive();
    // Makes the cipher again if the state holds none after CloseArchive; the decoding below
    // dereferences it.
    if (!s.cipher) s.cipher.reset(new (std::nothrow) StreamCipher);
    if (!s.cipher || s.cipher->Table() == nullptr) return 0;
    s.file = std::make_unique<std::ifstream>(archiveName, std::ios::in | std::ios::binary);
    if (!s.file->good()) {
      DropArchive(s);
      ReportArchive(archiveName, "cannot be opened");
      return 0;
    }
    // Must be set before ReadArchiveDirectory, which returns 0 while the name is empty.
    s.name = archiveName;
    SetArchiveIceKey(&stream, ArchiveIceBlock().data(), static_cast<int>(kArchiveIceBlockLength));
    if (!ReadArchiveDirectory(directoryOffset)) {
      DropArchive(s);
      ReportArchive(archiveName, "has a directory that cannot be read");
      return 0;
    }
  }
  if (!s.cipher || s.cipher->Table() == nullptr) return 0;

  std::string inner(whole.substr(separator + 1));
  // Records use '/', so a path given with backslashes finds the same entry.
  std::replace(inner.begin(), inner.end(), '\\', '/');
  const ArchiveEntry* entry = FindArchiveEntry(inner.c_str());
  if (entry == nullptr) return 0;
  s.current = entry;

  std::unique_ptr<unsigned char[]> content = DecodeEntryData(s, *entry);
  if (!content) return 0;
  // Content and size are replaced only after the whole entry has decoded.
  stream.content = std::move(content);
  stream.size = entry->unpackedSize;
  return 1;
}

// The records belong to the shared state, and the next call deletes them, so callers must not keep
// or delete them.
ArchiveFileInfo* ListArchive(lstream& stream) {
  if (!stream.IsOpen()) return nullptr;
  ArchiveState& s = GetArchiveState();
  s.listing.Clear();
  for (const ArchiveEntry& e : s.directory) {
    if (std::strcmp(e.path, kArchiveHeaderEntryPath) == 0) continue;
    auto* info = new (std::nothrow) ArchiveFileInfo;
    if (info == nullptr) break;
    info->path = e.path;
    info->storedSize = e.storedSize;
    info->unpackedSize = e.unpackedSize;
    info->kind = ListingKind(e.flags);
    SetLocalTime(*info, e.fileTimeLow, e.fileTimeHigh);
    // The directory runs newest first and pushing to the front turns it round: a chain A, B, C is
    // held as C, B, A and listed as A, B, C.
    s.listing.PushFront(info);
  }
  return s.listing.head;
}
