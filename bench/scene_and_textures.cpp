// The engine core's per-frame and per-load work: the scene passes over many
// mesh nodes, mesh welding and the texture mip chain.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/mesh.h"
#include "engine/render_device.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "engine/texture.h"
#include "tests/support/null_device.h"

namespace {

// n x n mesh nodes spread over a plane in front of the camera.
struct Field {
  // Declared first, so it is destroyed last: the nodes and the camera attached to it go away
  // before it does.
  SceneRoot scene;
  CameraNode camera;
  std::vector<std::unique_ptr<MeshNode>> nodes;
  // With n = 10, x runs from -100 to 80 and z from 0 to 180 in steps of 20.
  explicit Field(int n) {
    camera.AttachTo(&scene);
    for (int i = 0; i < n * n; ++i) {
      auto node = std::make_unique<MeshNode>(3, 1);
      Mesh& m = *node->mesh;
      m.vertices[0].position = Vec3(-1, 0, 0);
      m.vertices[1].position = Vec3(1, 0, 0);
      m.vertices[2].position = Vec3(0, 1, 0);
      // Faces point into the mesh's own vertex array, so that array has to stay where it is.
      for (int k = 0; k < 3; ++k) m.faces[0].vertices[k] = &m.vertices[k];
      // Runs after the positions are written, because the bounds have to cover the finished
      // triangle.
      node->UpdateBounds();
      node->position = Vec3(float(i % n) * 20.0f - float(n) * 10.0f, 0, float(i / n) * 20.0f);
      node->AttachTo(&scene);
      // Only the owning pointer moves; the node keeps the address it had when it was attached,
      // even when the vector grows.
      nodes.push_back(std::move(node));
    }
  }
};

// The field is built once outside the loop, so its construction stays out of the timing.
void BM_SceneUpdatePrepare(benchmark::State& state) {
  Field field(int(state.range(0)));
  for (auto _ : state) {
    field.scene.Update();
    field.scene.Prepare(&field.camera);
    benchmark::DoNotOptimize(field.scene.renderList);
  }
  // One item is one node: an argument of 40 counts 1600 per iteration.
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_SceneUpdatePrepare)->Arg(10)->Arg(40);

// Update and Prepare run once ahead of the loop, which leaves Render alone to be timed on an
// unchanging scene.
void BM_SceneRender(benchmark::State& state) {
  Field field(int(state.range(0)));
  NullDevice device;
  field.scene.Update();
  field.scene.Prepare(&field.camera);
  for (auto _ : state) {
    field.scene.Render(&device, &field.camera);
    benchmark::DoNotOptimize(device.polygonsIn);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_SceneRender)->Arg(10)->Arg(40);

// A grid of quads with four vertices each, as a model file stores them.
std::unique_ptr<Mesh> QuadGrid(int n) {
  auto mesh = std::make_unique<Mesh>(n * n * 4, n * n * 2);
  for (int q = 0; q < n * n; ++q) {
    const float x = float(q % n), z = float(q / n);
    // Neighbouring quads repeat their shared corners at equal positions, which gives Weld its
    // duplicates: n = 16 makes 1024 vertices at 17 x 17 = 289 distinct points.
    const Vec3 corner[4] = {{x, 0, z}, {x + 1, 0, z}, {x + 1, 0, z + 1}, {x, 0, z + 1}};
    for (int k = 0; k < 4; ++k) mesh->vertices[q * 4 + k].position = corner[k];
    MeshVertex* v = mesh->vertices + q * 4;
    Face* f = mesh->faces + q * 2;
    f[0].vertices[0] = v;
    f[0].vertices[1] = v + 1;
    f[0].vertices[2] = v + 2;
    f[1].vertices[0] = v;
    f[1].vertices[1] = v + 2;
    f[1].vertices[2] = v + 3;
  }
  return mesh;
}

void BM_Weld(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    // Welding changes the mesh, so each iteration needs a fresh grid, built with the clock
    // stopped.
    state.PauseTiming();
    auto mesh = QuadGrid(n);
    state.ResumeTiming();
    // The tolerance is tiny beside the grid step of 1, so only coincident corners lie within it.
    benchmark::DoNotOptimize(mesh->Weld(0.0001f));
  }
  state.SetItemsProcessed(state.iterations() * n * n * 4);
}
BENCHMARK(BM_Weld)->Arg(16)->Arg(128);

void BM_MipChain(benchmark::State& state) {
  const int side = int(state.range(0));
  const int format = int(state.range(1));
  Image image(side, side, format);
  // The bytes wrap modulo 256 (i = 20 gives 260, stored as 4), so the image is varied yet the same
  // on every run.
  for (int i = 0; i < side * side * image.bytesPerPixel; ++i) image.pixels[i] = std::uint8_t(i * 13);
  if (image.palette != nullptr)
    for (int i = 0; i < kPaletteBytes; ++i) image.palette[i] = std::uint8_t(i * 7);
  for (auto _ : state) {
    std::unique_ptr<Texture> t(Texture::FromImage(&image, "bench", 0, kTexMipChain));
    benchmark::DoNotOptimize(t->pixels);
  }
  // Counts base-level pixels only; the smaller mip levels add time but no items.
  state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_MipChain)->Args({256, IMG_ARGB8888})->Args({256, IMG_RGB565})->Args({128, IMG_PAL8});

}  // namespace
