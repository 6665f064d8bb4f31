#pragma once
// The process-wide archive state behind lstream and the functions over it.
// One archive is open at a time; it stays open until a path in another
// archive is opened. Everything runs on the main thread, unguarded.

#include <cstdint>
#include <fstream>
#include <list>
#include <memory>
#include <string>

#include "platform/archive_entry.h"
#include "platform/base_object.h"
#include "platform/ice_key.h"
#include "platform/stream_cipher.h"

class lstream;

// One line of the archive listing.
class ArchiveFileInfo : public BaseObject {
 public:
  ArchiveFileInfo* next = nullptr;
  ArchiveFileInfo* previous = nullptr;
  std::string path;
  std::uint32_t storedSize = 0;
  std::uint32_t unpackedSize = 0;
  int kind = 0;  // 0 plain, 1 compressed, 2 enciphered, 3 both
  // The entry's file time in local time.
  std::uint8_t second = 0, minute = 0, hour = 0, day = 0, month = 0;
  std::uint16_t year = 0;
};

struct ArchiveListing {
  ArchiveFileInfo* head = nullptr;
  ArchiveFileInfo* tail = nullptr;
  int count = 0;
  ArchiveListing() = default;
  ArchiveListing(const ArchiveListing&) = delete;
  ArchiveListing& operator=(const ArchiveListing&) = delete;
  ~ArchiveListing() { Clear(); }
  // Deletes every record.
  void Clear();
  void PushFront(ArchiveFileInfo* info);
};

struct ArchiveState {
  std::unique_ptr<std::ifstream> file;  // the open archive, raw bytes
  std::string name;                     // its name as found on disk
  std::uint64_t length = 0;
  std::list<ArchiveEntry> directory;  // newest record at the front
  const ArchiveEntry* current = nullptr;
  std::unique_ptr<StreamCipher> cipher;
  IceKey ice{0};
  ArchiveListing listing;
};

// The one process-wide state, made on first use.
ArchiveState& GetArchiveState();

// Serves path from its archive into stream: 1 with content and size set, else 0.
int OpenInArchive(lstream& stream, const char* path);
// Directory offset D of the named file, or 0 when it is not an archive.
std::uint64_t FindArchiveSignature(const char* name);
// Reads the open archive's directory chain from offset; 0 without an archive
// file, name or cipher, or when memory runs out.
int ReadArchiveDirectory(std::uint64_t offset);
// First record from the directory's front whose path equals innerPath, or null.
const ArchiveEntry* FindArchiveEntry(const char* innerPath);
// Sets the shared Thin-ICE key from a 40-byte block; anything else is ignored.
void SetArchiveIceKey(lstream* stream, const unsigned char* block, int length);
// A fresh listing of the open archive but its header entry; null when stream is not open.
ArchiveFileInfo* ListArchive(lstream& stream);
