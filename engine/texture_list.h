// A small named cache of textures, so that a model's materials, the menus and
// the game load each image file once. The list does not own its textures.
#pragma once
#include <cstdint>

class RenderDevice;
class Texture;

class TextureList {
 public:
  struct Node {
    Node* next = nullptr;
    Node* prev = nullptr;
    Texture* texture = nullptr;
  };

  TextureList() = default;
  ~TextureList() { Clear(); }
  TextureList(const TextureList&) = delete;
  TextureList& operator=(const TextureList&) = delete;

  // Unlinks and frees every node; the textures are not deleted.
  void Clear();
  // Puts a texture at the head of the list.
  void Add(Texture* texture);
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

  Node* head = nullptr;
  Node* tail = nullptr;
  std::int32_t count = 0;
};
