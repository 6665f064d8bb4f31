/*
 * Tears a loaded scene down in two ways: Clear deletes the objects the lists point at, while the
 * destructor deletes only an owned texture list.
 */
#include "engine/model3ds/model_scene_base.h"

#include "engine/material.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/light_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "engine/texture.h"
#include "engine/texture_list.h"

ModelSceneBase::~ModelSceneBase() {
  if (ownsTextures) delete textures;
}

void ModelSceneBase::Clear() {
  cameras.DeleteAll();
  meshObjects.DeleteAll();
  lights.DeleteAll();
  helpers.DeleteAll();
  delete root;
  root = nullptr;
  materials.DeleteAll();
  if (textures != nullptr) textures->DeleteAll();
}
