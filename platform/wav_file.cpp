/*
 * Loads a PCM WAV file into a header and a block of samples. ReadWavFile measures the file and
 * reads its first 44 bytes, ParseWavHeader checks them and fills the header, and then the sample
 * bytes are read into a buffer owned by the result. On failure the result may be partly filled, so
 * callers must test the returned bool.
 */
#include "platform/wav_file.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "platform/lstream.h"

namespace {

// Built byte by byte, so host byte order and alignment do not matter: 0x44, 0xAC gives 44100.
std::uint32_t Le16(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8;
}
std::uint32_t Le32(const unsigned char* p) { return Le16(p) | Le16(p + 2) << 16; }

constexpr std::uint32_t kFormatPcm = 1;

}  // namespace

bool ParseWavHeader(const unsigned char (&bytes)[kWavHeaderBytes], WavHeader& header) {
  static const char kData[] = "data";
  for (int i = 0; i < 4; ++i) {
    // The tag matches in either case, so "DATA" passes too.
    if (std::tolower(bytes[36 + i]) != kData[i]) return false;
  }
  const std::uint32_t format = Le16(bytes + 20);
  const std::uint32_t channels = Le16(bytes + 22);
  const std::uint32_t rate = Le32(bytes + 24);
  const std::uint32_t bits = Le16(bytes + 34);
  // The upper limit on the rate keeps the cast to int in range. The header is not touched unless
  // every check passes.
  if (format != kFormatPcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
      rate == 0 || rate > 0x7FFFFFFF) {
    return false;
  }
  header.channels = static_cast<int>(channels);
  header.samplesPerSec = static_cast<int>(rate);
  header.blockAlign = static_cast<int>(Le16(bytes + 32));
  header.bitsPerSample = static_cast<int>(bits);
  header.dataBytes = Le32(bytes + 40);
  return true;
}

bool ReadWavFile(const char* path, WavSound& out) {
  if (!path) return false;
  lstream in(path);
  if (in.Fail() || !in.IsOpen()) return false;
  in.Seek(0, 2);
  const long total = in.Tell();
  if (total < static_cast<long>(kWavHeaderBytes)) return false;
  in.Seek(0, 0);
  unsigned char bytes[kWavHeaderBytes];
  in.Read(bytes, sizeof bytes);
  if (in.Fail() || !ParseWavHeader(bytes, out.header)) return false;
  // A data size beyond the end of the file is cut to the bytes it holds.
  const std::size_t available = static_cast<std::size_t>(total) - kWavHeaderBytes;
  // If the header claims 1000 bytes but the file is 544 long, 500 are read; dataBytes keeps the
  // claimed figure and out.size the real one.
  const std::size_t size = std::min<std::size_t>(out.header.dataBytes, available);
  out.samples.reset();
  out.size = 0;
  // A file without sample data still succeeds, with null samples and size 0.
  if (size > 0) {
    out.samples.reset(new (std::nothrow) unsigned char[size]);
    if (!out.samples) return false;
    in.Seek(static_cast<long>(kWavHeaderBytes), 0);
    in.Read(out.samples.get(), size);
    if (in.Fail()) return false;
    // Set only after a full read, so a failed one leaves size 0.
    out.size = size;
  }
  return true;
}
