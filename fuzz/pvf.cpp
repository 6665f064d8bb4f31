// PVF vertex animations read from arbitrary bytes, then played on a mesh:
// the loader accepts only what the file holds and the step stays within the
// model and the mesh.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/mesh.h"
#include "fuzz/input_file.h"
#include "game/media/animation_queue.h"
#include "game/media/pvf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInputFile input(data, size, ".pvf");
  if (!input.ok()) return 0;

  PvfModel model;
  if (LoadPVF(&model, input.path(), nullptr) && model.vertexCount <= 4096) {
    Mesh mesh(model.vertexCount, 0);
    AnimationQueue queue;
    queue.PushRange(-1, model.frameCount);
    for (int step = 0; step < 8; ++step) queue.Step(&mesh, &model, 0.4f, step & 1, nullptr);
  }
  return 0;
}
