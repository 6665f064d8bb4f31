// A small named cache of textures, so that a model's materials, the menus and
// the game load each image file once. The list does not own its textures.
// Add (at the head), Clear (the nodes only), DeleteAll and the nodes come
// from the engine's object list.
#pragma once
#include <cstdint>

#include "engine/object_list.h"

class RenderDevice;
class Texture;

class TextureList : public ObjectList<Texture> {
 public:
  // The first texture from the head whose name equals name byte for byte
  // (case-sensitive), or null.
  Texture* Find(const char* name) const;
  // Find, else loads the file as a texture with flags 3 (mip chain, bilinear):
  // formats 8, 9, 15, 17 and 32 are kept, every other becomes 16. A file that
  // cannot be loaded ends the program with "VORN: File "<file>" not found.".
  Texture* Load(const char* file);
  // Find, else Texture::FromFile (file, 0, flags).
  Texture* Get(const char* file, std::uint32_t flags);
  // Texture::Upload of every texture from the head; nothing without a device.
  void UploadAll(RenderDevice* device);
  // A new null-terminated array (delete[] by the caller) of the textures in
  // list order; null for an empty list.
  Texture** ToArray() const;
};
