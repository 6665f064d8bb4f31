// RIFF WAVE files with the canonical 44-byte header: "fmt " of size 16, then
// "data", 16-bit PCM.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/writers/byte_writer.h"

namespace writers {

// samples are interleaved when channels is 2.
Bytes EncodeWav(const std::vector<std::int16_t>& samples, int channels, int sampleRate);

}  // namespace writers
