// Vertex animation: one step of a player-sized mesh between PVF frames,
// linear and Catmull-Rom, and loading a PVF file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/mesh.h"
#include "game/media/animation_queue.h"
#include "game/media/pvf.h"
#include "tests/support/scratch_dir.h"
#include "tools/writers/level_files_writer.h"

namespace {

constexpr int kVertices = 600;
constexpr int kFrames = 64;

// A PVF file written once per run, in a scratch directory removed at exit.
const std::string& PvfPath() {
  static const ScratchDir dir;
  static const std::string path{[] {
    std::vector<std::vector<writers::Point3>> frames(kFrames);
    for (int f = 0; f < kFrames; ++f)
      for (int v = 0; v < kVertices; ++v) frames[std::size_t(f)].push_back({float(f), float(v % 17), float(v % 5)});
    writers::Bytes bytes = writers::EncodePvf(frames);
    std::string name = dir.File("animation.pvf");
    if (std::FILE* f = std::fopen(name.c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    return name;
  }()};
  return path;
}

void BM_AnimationStep(benchmark::State& state) {
  PvfModel model;
  if (!LoadPVF(&model, PvfPath().c_str(), nullptr)) {
    state.SkipWithError("no PVF file");
    return;
  }
  Mesh mesh(kVertices, kVertices / 2);
  // Neighbouring faces share a vertex, and the modulo keeps the last one in range: face 299 takes
  // vertices 598, 599 and 0.
  for (int i = 0; i < mesh.faceCount; ++i)
    for (int k = 0; k < 3; ++k) mesh.faces[i].vertices[k] = &mesh.vertices[(i * 2 + k) % kVertices];
  AnimationQueue queue;
  const int mode = int(state.range(0));
  for (auto _ : state) {
    if (!queue.Step(&mesh, &model, 0.1f, mode, nullptr)) queue.PushRange(0, kFrames - 1);
    benchmark::DoNotOptimize(mesh.vertices[0].position.x);
  }
  state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_AnimationStep)->Arg(AnimationQueue::Linear)->Arg(AnimationQueue::Spline);

void BM_LoadPvf(benchmark::State& state) {
  const std::string& path = PvfPath();
  for (auto _ : state) {
    PvfModel model;
    benchmark::DoNotOptimize(LoadPVF(&model, path.c_str(), nullptr));
  }
  // The size of one file, 14 + 64 * (4 + 12 * 600) = 461070 bytes; it has to follow any change of
  // the frame or vertex count.
  state.SetBytesProcessed(state.iterations() * (14 + kFrames * (4 + 12 * kVertices)));
}
BENCHMARK(BM_LoadPvf);

}  // namespace
