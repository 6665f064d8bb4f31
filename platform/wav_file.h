// WAV sounds as the program reads them: the canonical 44-byte header
// (channels at 22, samples per second at 24, block alignment at 32, bits per
// sample at 34, the letters "data" in any case at 36, the data size at 40)
// followed by the samples. Nothing else of the file is interpreted, so a file
// with further chunks before its samples does not load.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

inline constexpr std::size_t kWavHeaderBytes = 44;

struct WavHeader {
  int channels = 0;
  int samplesPerSec = 0;
  int blockAlign = 0;
  int bitsPerSample = 0;
  std::uint32_t dataBytes = 0;
};

// Reads the header; false unless "data" stands at 36 and the samples are PCM
// of 8 or 16 bits in 1 or 2 channels at a nonzero rate.
bool ParseWavHeader(const unsigned char (&bytes)[kWavHeaderBytes], WavHeader& header);

struct WavSound {
  WavHeader header;
  std::unique_ptr<unsigned char[]> samples;  // the data, cut to what the file holds
  std::size_t size = 0;
};

// Reads a WAV file through lstream (archive entry or plain file); false when
// it cannot be opened, is shorter than its header or the header is refused.
bool ReadWavFile(const char* path, WavSound& out);
