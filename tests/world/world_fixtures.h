// Small scene fixtures for the world tests: square and grid meshes, a level
// model made by hand, and the data kit's data set made once per run.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/mesh.h"
#include "engine/model3ds/model_3ds.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"

namespace world_test {

// Adds the triangle (a, b, c) as face f, turned so that its normal points
// along `facing` (its sign on the normal's largest axis).
inline void Triangle(Mesh* mesh, int f, int a, int b, int c, const Vec3& facing) {
  Face& face = mesh->faces[f];
  Vec3 n;
  TriangleNormal(n, mesh->vertices[a].position, mesh->vertices[b].position,
                 mesh->vertices[c].position);
  if (Dot(n, facing) < 0.0f) std::swap(b, c);
  face.vertices[0] = &mesh->vertices[a];
  face.vertices[1] = &mesh->vertices[b];
  face.vertices[2] = &mesh->vertices[c];
}

// A node with a square of half-size h in the plane z = 0 (two triangles)
// whose faces look along `facing` (0, 0, +-1).
inline MeshNode* Square(const char* name, float h, const Vec3& facing = Vec3(0, 0, -1)) {
  auto* node = new MeshNode(4, 2);
  Mesh* m = node->mesh;
  const float p[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
  for (int i = 0; i < 4; ++i) m->vertices[i].position = Vec3(p[i][0], p[i][1], 0.0f);
  Triangle(m, 0, 0, 1, 2, facing);
  Triangle(m, 1, 0, 2, 3, facing);
  m->ComputeNormals();
  node->UpdateBounds();
  node->name.Assign(name);
  return node;
}

// A grid of n x n cells (2 triangles each) of the given cell size in the
// plane y = height, cells from (x0, z0), faces looking along `facing`.
inline MeshNode* Grid(const char* name, int n, float cell, float x0, float z0, float height,
                      const Vec3& facing = Vec3(0, 1, 0)) {
  auto* node = new MeshNode((n + 1) * (n + 1), 2 * n * n);
  Mesh* m = node->mesh;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
      m->vertices[j * (n + 1) + i].position = Vec3(x0 + i * cell, height, z0 + j * cell);
  int f = 0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int a = j * (n + 1) + i, b = a + 1, c = a + n + 2, d = a + n + 1;
      Triangle(m, f++, a, b, c, facing);
      Triangle(m, f++, a, c, d, facing);
    }
  m->ComputeNormals();
  node->UpdateBounds();
  node->name.Assign(name);
  return node;
}

// A level model put together by hand: an empty root with the mesh objects
// added to it and to the model's list.
class HandLevel {
 public:
  HandLevel() : model(Model3DS::WithTextureList(nullptr, "", nullptr)) {
    model->root = new SceneRoot;
    model->loadFailed = 0;
  }
  ~HandLevel() {
    for (MeshNode* piece : pieces) delete piece;
    model->Clear();
    delete model;
  }
  HandLevel(const HandLevel&) = delete;
  HandLevel& operator=(const HandLevel&) = delete;

  MeshNode* Add(MeshNode* node, const Vec3& position = Vec3(0, 0, 0)) {
    node->position = position;
    node->AttachTo(model->root);
    model->meshObjects.Add(node);
    return node;
  }

  Model3DS* model;
  std::vector<MeshNode*> pieces;
};

// The data kit's data set, shared by every test process of a build: made
// once in the build folder under a lock, again when mkdata is rebuilt.
// Tests only read it.
inline const std::string& DataDir() {
  static const std::string dir = [] {
    const std::string root = WORLD_DATA_DIR;
    const int lock = open((root + ".lock").c_str(), O_CREAT | O_RDWR, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) return std::string();
    std::error_code error;
    const std::string made =
        std::to_string(std::filesystem::last_write_time(MKDATA_PROGRAM, error).time_since_epoch().count());
    std::string stamp;
    std::ifstream(root + "/.made") >> stamp;
    bool ok = stamp == made;
    if (!ok) {
      std::filesystem::remove_all(root, error);
      std::filesystem::create_directories(root, error);
      const std::string command = std::string("'") + MKDATA_PROGRAM + "' '" + root + "' > /dev/null 2>&1";
      ok = std::system(command.c_str()) == 0;
      if (ok) std::ofstream(root + "/.made") << made;
    }
    flock(lock, LOCK_UN);
    close(lock);
    return ok ? root : std::string();
  }();
  return dir;
}

// Runs the test in the data set's directory.
class InDataDir : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(DataDir().empty()) << "mkdata failed";
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(DataDir());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

}  // namespace world_test
