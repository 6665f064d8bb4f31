// The image data of a non-interlaced PNG held in memory, read without
// libpng: the IDAT chunks inflated in one stream, the rows unfiltered, and the
// chunks after the image data checked up to IEND. Every decision on corrupt
// or surplus data is the one libpng's sequential reader takes, so a file
// fails or loads (and counts warnings) the same way through either.
#pragma once

#include <cstddef>
#include <cstdint>

// The layout of the picture the data must fill.
struct PngDataLayout {
  uint32_t height = 0;
  size_t rowBytes = 0;  // samples of one row, without its filter byte
  int bytesPerPixel = 0;
};

// Inflates the IDAT chunks starting with the one whose data begins at
// `dataStart` (its length and type are the 8 bytes before it) into `rows`,
// height x (1 + rowBytes) bytes: each row's filter byte, then its samples.
// Every IDAT's CRC is checked, and zlib checks the stream's Adler-32. Fails
// when the stream is broken or ends early, or the IDATs end before it does.
// Data beyond the picture is inflated and dropped with a warning, as is
// compressed data left in the chunk where the stream ends. On success *next
// is the offset of the chunk after the last one taken.
bool InflatePngImageData(const uint8_t* file, size_t size, size_t dataStart, const PngDataLayout& layout,
                         uint8_t* rows, size_t* next, int* warnings);

// Undoes the row filter of the row `row` (filter byte first, then rowBytes
// samples) in place, `prior` being the previous row's unfiltered samples (all
// zero above the first row). False for a filter type above 4.
bool UnfilterPngRow(uint8_t* row, const uint8_t* prior, size_t rowBytes, int bytesPerPixel);

// The chunks from `at` to IEND, as libpng reads the end of a file: every
// chunk's CRC is checked (a critical chunk's failure ends the decode, an
// ancillary one counts a warning), a misnamed chunk, a second IHDR or a file
// ending before IEND fails, an IEND with data or a chunk longer than libpng
// allows counts a warning.
bool CheckPngChunksAfterImageData(const uint8_t* file, size_t size, size_t at, const PngDataLayout& layout,
                                  int* warnings);
