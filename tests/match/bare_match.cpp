/*
 * Builds a small match in memory: a game object wired to the fixture's own map, display, input and
 * player slots, plus box meshes for players and level. The collision list lies outside the
 * fixture, so it is rebuilt when level boxes are added and emptied before their meshes go.
 */
#include "tests/match/bare_match.h"

#include "engine/mesh.h"
#include "game/level/collision.h"

namespace matchtest {

MeshNode* NewBox(const Vec3& h) {
  auto* node = new MeshNode(8, 6);
  Mesh* m = node->mesh;
  // The bits of i choose the signs of x, y and z: corner 5 (binary 101) is (+x, -y, +z).
  for (int i = 0; i < 8; ++i)
    m->vertices[i].position = Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
  // Corner sets of the six sides: -x, +x, -y, +y, -z, +z.
  const int sides[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                           {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  const Vec3 outward[6] = {Vec3(-1, 0, 0), Vec3(1, 0, 0), Vec3(0, -1, 0),
                           Vec3(0, 1, 0),  Vec3(0, 0, -1), Vec3(0, 0, 1)};
  for (int f = 0; f < 6; ++f) {
    Face& face = m->faces[f];
    face.SetVertexCount(4);
    for (int k = 0; k < 4; ++k) face.vertices[k] = &m->vertices[sides[f][k]];
    Vec3 n;
    TriangleNormal(n, face.vertices[0]->position, face.vertices[1]->position, face.vertices[2]->position);
    // Swapping the second and fourth corners reverses the winding but keeps the outline: 0, 2, 6,
    // 4 becomes 0, 4, 6, 2.
    if (Dot(n, outward[f]) < 0.0f) std::swap(face.vertices[1], face.vertices[3]);
  }
  // Comes after the windings are settled, since the normals depend on them.
  m->ComputeNormals();
  m->ComputeBounds();
  node->UpdateBounds();
  node->local.SetIdentity();
  return node;
}

BareMatch::BareMatch() {
  game.map = &map;
  game.players = slots;
  game.display = &display;
  game.input = &input;
  display.width = 640;
  display.height = 480;
  input.keyboard = &keyboard;
  for (int i = 0; i < 8; ++i) {
    map.ffaSpawns[i] = Vec3(100.0f * float(i), 0.0f, 0.0f);
    map.teamSpawns[i] = Vec3(0.0f, 0.0f, 100.0f * float(i));
  }
  map.scene = &scene;
  level.local.SetIdentity();
  level.AttachTo(&scene);
  BuildCollisionList(&level);
}

BareMatch::~BareMatch() {
  ClearCollisionList();
  for (Player*& p : slots) {
    if (p == nullptr) continue;
    p->DetachNodes();
    p->mesh = nullptr;  // owned by the test
    delete p;
    p = nullptr;
  }
  // `meshes` is declared after `level` and is destroyed first, so its nodes leave their parents
  // now.
  for (auto& m : meshes) m->Detach();
  map.scene = nullptr;
  game.map = nullptr;
  game.players = nullptr;
}

Player* BareMatch::Add(int team, Vec3 at, float height) {
  auto* p = new Player(&game, team);
  p->body = new SceneNode;
  p->body->local.SetIdentity();
  p->body->position = at;
  // Half sizes: 15 gives the width of 30, and a height of 80 reaches from -40 to +40 around the
  // body.
  meshes.emplace_back(NewBox(Vec3(15.0f, height * 0.5f, 15.0f)));
  p->mesh = meshes.back().get();
  p->mesh->AttachTo(p->body);
  p->body->AttachTo(&scene);
  // The slot is the count before it grows, so the first player gets slot 0.
  p->slot = game.numPlayers;
  slots[game.numPlayers++] = p;
  scene.Update();
  return p;
}

MeshNode* BareMatch::AddLevelBox(Vec3 at, Vec3 half) {
  meshes.emplace_back(NewBox(half));
  MeshNode* box = meshes.back().get();
  box->position = at;
  box->AttachTo(&level);
  scene.Update();
  BuildCollisionList(&level);
  return box;
}

}  // namespace matchtest
