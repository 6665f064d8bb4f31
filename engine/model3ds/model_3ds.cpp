/*
 * Hands construction to Load3DS, which fills an already built model, then poses or deletes the
 * keyframe nodes.
 */
#include "engine/model3ds/model_3ds.h"

Model3DS::Model3DS(const char* file, const char* textureDirectory) {
  Load3DS(this, file, textureDirectory, nullptr);
}

Model3DS* Model3DS::WithTextureList(const char* file, const char* textureDirectory,
                                    TextureList* list) {
  // The caller owns this object and must delete it.
  auto* model = new Model3DS;
  Load3DS(model, file, textureDirectory, list);
  return model;
}

Model3DS::~Model3DS() { keyframeNodes.DeleteAll(); }

void Model3DS::ApplyFrame(float frame) {
  keyframeNodes.ForEach([frame](KeyframeNode* node) { node->Apply(frame); });
}
