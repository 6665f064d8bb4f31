// The four player bodies (two men, two women): one welded-safe mesh each
// (every vertex at its own position) and its vertex animation over the 270
// frames of the body animation ranges.
#pragma once
#include <string>
#include <vector>

#include "tools/mkdata/mesh_builder.h"
#include "tools/mkdata/sounds.h"
#include "tools/writers/level_files_writer.h"
#include "tools/writers/model_3ds_writer.h"

namespace mkdata {

inline constexpr int kBodyFrames = 270;

struct BodyModel {
  std::string directory;       // "models/male1/"
  writers::Scene3ds scene;     // model.3ds
  std::vector<std::vector<writers::Point3>> frames;  // model.pvf, engine coordinates
  MeshBuilder mesh;            // the object "body" as built, rest pose
  float facing = 0;            // where its front looks: radians about z from file +x
  // Points inside closed parts (chest, head) and those parts' faces.
  struct Solid {
    Float3 point;
    int firstFace, lastFace;
  };
  std::vector<Solid> inside;
};

// male1, male2, female1, female2.
std::vector<BodyModel> MakeBodies();

// The engine coordinates of a file point: (-x, z, -y).
writers::Point3 ToEngine(const writers::Float3& p);

}  // namespace mkdata
