// A 3DS model file read into a scene of its own ("Autodesk3DS"), with its
// keyframe tracks, posed at frame 0. Files come through lstream (archives or
// plain files). A file that cannot be opened leaves an empty model with the
// load-failed flag set; a texture file that cannot be loaded ends the
// program (TextureList::Load). Malformed chunks are cut at their bounds.
#pragma once
#include <cstdint>

#include "engine/keyframe/keyframe_node.h"
#include "engine/model3ds/model_scene_base.h"

class Texture;

class Model3DS : public ModelSceneBase {
 public:
  // Loads the file with a texture list of its own; textures are read from
  // textureDirectory + the map's file name.
  Model3DS(const char* file, const char* textureDirectory);
  // Loads the file adding its textures to the given shared list.
  static Model3DS* WithTextureList(const char* file, const char* textureDirectory,
                                   TextureList* list);
  // Also deletes the keyframe nodes and their tracks.
  ~Model3DS() override;

  // Poses every keyframed object at the frame.
  void ApplyFrame(float frame);

  std::int32_t frameCount = 0;
  ObjectList<KeyframeNode> keyframeNodes;

 private:
  Model3DS() = default;
};

// Where the reader gets a material's textures: map files through the
// model's texture list (TextureList::Load), opacity files as new grey
// textures (Texture::FromFile, deleted by the reader). Tests and fuzzing
// replace it to work without image files; null restores the default.
struct ModelTextureSource {
  Texture* (*map)(TextureList* list, const char* path);
  Texture* (*opacity)(const char* path, std::uint32_t flags);
};
void SetModelTextureSource(const ModelTextureSource* source);

// Reads the file into the model (see Model3DS); list null makes a new one.
void Load3DS(Model3DS* model, const char* file, const char* textureDirectory, TextureList* list);
