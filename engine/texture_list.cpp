/*
 * Finds textures by name in the linked list and loads the ones it lacks. Load and Get both ask
 * Find first and pass a new texture to Add, so a later request for that name returns the same
 * object. The name is the whole key: flags given with a later request do not change a texture
 * already listed.
 */
#include "engine/texture_list.h"

#include <cstring>

#include "engine/fatal_error.h"
#include "engine/texture.h"

Texture* TextureList::Find(const char* name) const {
  if (name == nullptr) return nullptr;
  for (const Node* node = head; node != nullptr; node = node->next) {
    const Texture* texture = node->object;
    // A texture with an empty name is passed over, so even an empty search name finds nothing.
    if (texture != nullptr && !texture->name.Empty() && std::strcmp(texture->name.Get(), name) == 0)
      return node->object;
  }
  return nullptr;
}

Texture* TextureList::Load(const char* file) {
  if (Texture* found = Find(file)) return found;
  Image image(file);
  if (!image.IsOk()) FatalError("VORN: File \"%s\" not found.", file != nullptr ? file : "NULL");
  std::int32_t format = IMG_RGB565;
  switch (image.format) {
    case IMG_PAL8:
    case IMG_GRAY8:
    case IMG_ARGB1555:
    case IMG_ARGB4444:
    case IMG_ARGB8888:
      format = image.format;
      break;
    default:
      break;
  }
  // FromImage copies the pixels, so the local image may be destroyed on return.
  Texture* texture = Texture::FromImage(&image, file, format, 3);
  Add(texture);
  return texture;
}

Texture* TextureList::Get(const char* file, std::uint32_t flags) {
  if (Texture* found = Find(file)) return found;
  Texture* texture = Texture::FromFile(file, 0, flags);
  Add(texture);
  return texture;
}

void TextureList::UploadAll(RenderDevice* device) {
  if (device == nullptr) return;
  for (Node* node = head; node != nullptr; node = node->next)
    if (node->object != nullptr) node->object->Upload(device);
}

Texture** TextureList::ToArray() const {
  if (count < 1) return nullptr;
  // One slot more than count holds the closing null: 3 textures take 4 slots, with the null at
  // index 3.
  Texture** array = new Texture*[static_cast<std::size_t>(count) + 1];
  std::int32_t n = 0;
  for (const Node* node = head; node != nullptr && n < count; node = node->next)
    array[n++] = node->object;
  array[n] = nullptr;
  return array;
}
