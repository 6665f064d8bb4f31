// The image data of a non-interlaced PNG held in memory, read without
// libpng: the IDAT chunks inflated as one stream, the rows unfiltered, and
// the chunks after the image data checked up to IEND. Every decision on
// corrupt or surplus data is the one libpng's sequential reader takes, so a
// file fails or loads (and counts warnings) the same way through either; only
// a wrong Adler-32 after the last row's data always fails, where libpng would
// let one pass with a warning when it sits in an IDAT of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include <zlib.h>

// The layout of the picture the data must fill.
struct PngDataLayout {
  uint32_t height = 0;
  size_t rowBytes = 0;  // samples of one row, without its filter byte
};

struct PngChunkInFile;

// The IDAT chunks of one file, inflated as one stream in stripes of rows.
// Every IDAT's CRC is checked, and zlib checks the stream's Adler-32.
class PngImageData {
 public:
  // The image data from the IDAT whose data begins at `dataStart` (its
  // length and type are the 8 bytes before it).
  PngImageData(const uint8_t* file, size_t size, size_t dataStart, const PngDataLayout& layout);
  ~PngImageData();
  PngImageData(const PngImageData&) = delete;
  PngImageData& operator=(const PngImageData&) = delete;

  // The next `count` rows into `rows`, count x (1 + rowBytes) bytes: each
  // row's filter byte, then its samples. Fails when the stream is broken or
  // ends early, or the IDATs end before it does.
  bool ReadRows(uint8_t* rows, uint32_t count, int* warnings);

  // Once every row is read: the stream's end, then the chunks up to IEND as
  // libpng reads the end of a file (each chunk's CRC checked: a critical
  // chunk's failure ends the decode, an ancillary one counts a warning; a
  // misnamed chunk, a second IHDR or no IEND fails; an IEND with data or a
  // chunk longer than libpng allows counts a warning). Data beyond the
  // picture is inflated and dropped with a warning, a fault in it only
  // counts one; so does compressed data left in the chunk where the stream
  // ends.
  bool Finish(int* warnings);

 private:
  bool Take(const PngChunkInFile& chunk);
  // The chunk after the current one, which must be an IDAT.
  bool NextChunk(int* warnings);

  const uint8_t* file_;
  size_t size_;
  PngDataLayout layout_;
  z_stream z_{};
  size_t chunkEnd_ = 0;  // offset of the chunk after the current one
  bool open_ = false, ok_ = false, ended_ = false;
};

// Undoes the row filter of the row `row` (filter byte first, then rowBytes
// samples) in place, `prior` being the previous row's unfiltered samples (all
// zero above the first row). False for a filter type above 4.
bool UnfilterPngRow(uint8_t* row, const uint8_t* prior, size_t rowBytes, int bytesPerPixel);
