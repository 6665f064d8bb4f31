// Reads every entry of a large archive through lstream, beside zlib's own
// uncompress of the same compressed entries, so the cost of the archive layer
// (signature scan, file read, ciphers) shows as a ratio. Throughput counts the
// compressed bytes.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/archive_compression.h"
#include "platform/archive_entry.h"
#include "platform/lstream.h"
#include "tests/support/scratch_dir.h"
#include "tools/writers/archive_writer.h"

namespace {

constexpr int kEntries = 80;
constexpr std::size_t kEntrySize = 1 << 20;

// The generated archives in a scratch working directory, removed at exit.
struct Fixture {
  Fixture();
  ScratchDir dir{ScratchDir::kEnter};
  std::vector<writers::Bytes> packed;  // plain zlib streams of the contents
  std::size_t packedTotal = 0;
};

// Content with about six bits of entropy a byte, so it packs to roughly 3/4.
writers::Bytes MakeContent(std::uint32_t seed) {
  writers::Bytes out(kEntrySize);
  std::uint32_t s = seed;
  for (unsigned char& b : out) {
    s = s * 1664525u + 1013904223u;
    b = static_cast<unsigned char>((s >> 24) & 0x3F);
  }
  return out;
}

Fixture::Fixture() {
  std::vector<ArchiveWriterEntry> entries;
  for (int i = 0; i < kEntries; ++i) {
    ArchiveWriterEntry e;
    e.path = "data/entry" + std::to_string(i);
    e.bytes = MakeContent(static_cast<std::uint32_t>(i + 1));
    e.flags = kArchiveEntryCompressed;
    writers::Bytes z(PackBound(kEntrySize));
    z.resize(PackBuffer(e.bytes.data(), z.data(), kEntrySize, 2));
    packedTotal += z.size();
    packed.push_back(std::move(z));
    entries.push_back(std::move(e));
  }
  ArchiveWriterOptions options;
  options.packMode = 2;
  if (!WriteArchive("packed.dat", entries, options)) std::abort();
  for (auto& e : entries) e.flags |= kArchiveEntryIce;
  if (!WriteArchive("packedice.dat", entries, options)) std::abort();
}

const Fixture& GetFixture() {
  static const Fixture f;
  return f;
}

void ReportBytes(benchmark::State& state, const Fixture& f) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.packedTotal));
  state.counters["compressed_MB"] = static_cast<double>(f.packedTotal) / 1e6;
}

void BM_ZlibUncompress(benchmark::State& state) {
  const Fixture& f = GetFixture();
  writers::Bytes out(kEntrySize);
  for (auto _ : state) {
    for (const writers::Bytes& z : f.packed) {
      uLongf length = out.size();
      if (uncompress(out.data(), &length, z.data(), z.size()) != Z_OK) state.SkipWithError("zlib");
      benchmark::DoNotOptimize(out.data());
    }
  }
  ReportBytes(state, f);
}

void ReadArchive(benchmark::State& state, const char* archive) {
  const Fixture& f = GetFixture();
  writers::Bytes out(kEntrySize);
  for (auto _ : state) {
    for (int i = 0; i < kEntries; ++i) {
      const std::string path = std::string(archive) + "/data/entry" + std::to_string(i);
      lstream s(path.c_str());
      s.Seek(0, 2);
      const long size = s.Tell();
      s.Seek(0, 0);
      if (!s.archiveMode || size != static_cast<long>(kEntrySize)) state.SkipWithError("entry");
      s.Read(out.data(), out.size());
      benchmark::DoNotOptimize(out.data());
    }
  }
  ReportBytes(state, f);
}

void BM_LstreamCompressed(benchmark::State& state) { ReadArchive(state, "packed.dat"); }
void BM_LstreamCompressedIce(benchmark::State& state) { ReadArchive(state, "packedice.dat"); }

BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LstreamCompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LstreamCompressedIce)->Unit(benchmark::kMillisecond);

}  // namespace
