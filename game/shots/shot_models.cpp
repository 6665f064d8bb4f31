/*
 * Loads one model file into two separate copies, scales the first mesh of each, and builds two
 * nodes that share those meshes crosswise. Load begins with Free, so calling it again replaces
 * what is held.
 */
#include "game/shots/shot_models.h"

#include "engine/mesh.h"
#include "engine/model3ds/model_3ds.h"
#include "engine/scene/mesh_node.h"
#include "game/shots/pellets.h"

void ShotModels::Load(const char* file, const char* textureDirectory, float scale) {
  Free();
  for (Model3DS*& m : models) {
    m = new Model3DS(file, textureDirectory);
    MeshNode* first = m->MeshObjectCount() > 0 ? m->MeshObjectAt(0) : nullptr;
    if (first != nullptr && first->mesh != nullptr) {
      first->mesh->Scale(scale);
      first->UpdateBounds();
    }
  }
  for (int k = 0; k < 2; ++k) {
    Model3DS* source = models[1 - k];
    MeshNode* first = source->MeshObjectCount() > 0 ? source->MeshObjectAt(0) : nullptr;
    // A null first node may be passed: NewSharedNode answers it with null, and the prototype
    // simply stays empty.
    prototype[k] = NewSharedNode(first);
  }
}

void ShotModels::Free() {
  for (MeshNode*& p : prototype) {
    DeleteSharedMeshNode(p);
    // Resetting each pointer lets Free run twice, or at the start of Load, without deleting
    // anything a second time.
    p = nullptr;
  }
  for (Model3DS*& m : models) {
    FreeOwnModel(m);
    m = nullptr;
  }
}

MeshNode* NewSharedNode(MeshNode* prototype) {
  if (prototype == nullptr || prototype->mesh == nullptr) return nullptr;
  auto* node = new MeshNode;
  node->CopyFrom(*prototype);
  node->position = prototype->position;
  node->pivot = prototype->pivot;
  node->local = prototype->local;
  return node;
}

void DeleteSharedMeshNode(MeshNode* node) {
  // The node holds one share of the mesh; the last holder frees it.
  delete node;
}

void FreeOwnModel(Model3DS* model) {
  if (model == nullptr) return;
  model->Clear();
  delete model;
}
