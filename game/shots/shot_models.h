// The two copies of a pellet or splat model a match loads and the two
// prototype nodes that share their first meshes, from which the pool objects
// are cloned.
#pragma once

class MeshNode;
class Model3DS;

struct ShotModels {
  // Loads the file twice, scales the first mesh object of each, and makes
  // prototype 0 share the second model's mesh and prototype 1 the first's.
  // A model without a mesh object leaves its prototype null.
  void Load(const char* file, const char* textureDirectory, float scale);
  // Deletes the prototypes, then both models with their objects.
  void Free();

  Model3DS* models[2] = {nullptr, nullptr};
  MeshNode* prototype[2] = {nullptr, nullptr};
};

// A new node sharing the prototype's mesh, with its position, pivot and local
// matrix; null for a null prototype.
MeshNode* NewSharedNode(MeshNode* prototype);

// Frees a model loaded with its own texture list, with every object it made.
void FreeOwnModel(Model3DS* model);
