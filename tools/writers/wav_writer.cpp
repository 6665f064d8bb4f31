/*
 * Builds a 16-bit PCM WAV file in memory: a 44-byte header, then the samples in the order given.
 */
#include "tools/writers/wav_writer.h"

namespace writers {

Bytes EncodeWav(const std::vector<std::int16_t>& samples, int channels, int sampleRate) {
  Bytes out;
  const std::uint32_t dataSize = std::uint32_t(samples.size() * 2);
  // Bytes for one sample of every channel: stereo gives 4, so at 44100 Hz the byte rate below is
  // 176400.
  const unsigned blockAlign = unsigned(channels) * 2;
  out.reserve(44 + dataSize);
  PutBytes(out, "RIFF", 4);
  // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36 plus the data.
  PutU32(out, 36 + dataSize);
  PutBytes(out, "WAVE", 4);
  PutBytes(out, "fmt ", 4);
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, unsigned(channels));
  PutU32(out, std::uint32_t(sampleRate));
  PutU32(out, std::uint32_t(sampleRate) * blockAlign);
  PutU16(out, blockAlign);
  PutU16(out, 16);
  PutBytes(out, "data", 4);
  PutU32(out, dataSize);
  for (std::int16_t s : samples) PutU16(out, std::uint16_t(s));
  return out;
}

}  // namespace writers
