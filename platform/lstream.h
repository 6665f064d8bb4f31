#pragma once
// The input stream every asset read goes through. A path whose first
// component names an archive file ("graphics.dat/models/splot.3ds") serves
// the entry of that archive, deciphered and decompressed whole into memory;
// otherwise the same path opens as a plain file (found case-insensitively,
// '\' read as '/'). Construction never fails outright: test IsOpen at once.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <ios>
#include <memory>

class lstream {
 public:
  // The mode every caller passes: read raw bytes, never create the file.
  static constexpr std::ios::openmode kReadRaw = std::ios::in | std::ios::binary;
  static constexpr int kDefaultProtection = 0;

  // A closed stream: no content, no file.
  lstream();
  // Opens path from its archive, else as a plain file.
  lstream(const char* path, std::ios::openmode mode = kReadRaw,
          int protection = kDefaultProtection);
  ~lstream();
  lstream(const lstream&) = delete;
  lstream& operator=(const lstream&) = delete;

  // Closes what was open and opens path as the constructor does.
  void Open(const char* path, std::ios::openmode mode = kReadRaw,
            int protection = kDefaultProtection);

  // Copies up to count bytes; archive mode stops at the end of the content
  // without an error. The stream itself is returned, not a count.
  lstream& Read(void* buffer, std::size_t count);
  lstream& ReadBytes(unsigned char* buffer, std::size_t count);
  lstream& ReadBytes(signed char* buffer, std::size_t count);

  // whence 0 start, 1 current, 2 end; archive mode clamps to [0, size].
  lstream& Seek(long offset, int whence);
  // Position; 0 in the null state or without a file.
  long Tell();

  // Archive mode: content present (1 in the null state); plain mode: the
  // file stream has neither an error nor the end of file.
  int IsOpen();
  // Archive mode: content missing (0 in the null state); plain mode: no file
  // stream, or its bad bit.
  int Fail();

  // Drops this stream's content or file and the shared per-stream archive
  // state (cipher, current entry, listing); the archive file stays open.
  void Close();
  // Close, then closes the archive file and discards its directory.
  void CloseArchive();

  // State filled in by the archive code.
  int archiveMode = 0;
  std::unique_ptr<unsigned char[]> content;
  std::uint32_t position = 0;
  std::uint32_t size = 0;
  int iceKeySet = 0;
  int nullState = 0;
  std::unique_ptr<std::ifstream> file;
};
