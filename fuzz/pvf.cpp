// PVF vertex animations read from arbitrary bytes, then played on a mesh:
// the loader accepts only what the file holds and the step stays within the
// model and the mesh.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "engine/mesh.h"
#include "game/media/animation_queue.h"
#include "game/media/pvf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz_pvf_" + std::to_string(getpid()) + ".pvf";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  PvfModel model;
  if (LoadPVF(&model, path.c_str(), nullptr) && model.vertexCount <= 4096) {
    Mesh mesh(model.vertexCount, 0);
    AnimationQueue queue;
    queue.PushRange(-1, model.frameCount);
    for (int step = 0; step < 8; ++step) queue.Step(&mesh, &model, 0.4f, step & 1, nullptr);
  }
  std::remove(path.c_str());
  return 0;
}
