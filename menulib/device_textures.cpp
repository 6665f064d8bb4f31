/*
 * Passes one texture, or each texture of a list, to the device's texture manager for release,
 * without deleting the textures here.
 */
#include "menulib/device_textures.h"

#include "engine/render_device.h"
#include "engine/texture.h"
#include "engine/texture_list.h"

void ReleaseFromDevice(RenderDevice* device, Texture* texture) {
  if (device == nullptr || device->textureManager == nullptr || texture == nullptr) return;
  device->textureManager->Release(texture);
}

void ReleaseFromDevice(RenderDevice* device, const TextureList* list) {
  if (device == nullptr || device->textureManager == nullptr || list == nullptr) return;
  Texture** textures = list->ToArray();
  if (textures == nullptr) return;
  // A null entry ends the array; only the array itself is deleted afterwards.
  for (Texture** t = textures; *t != nullptr; ++t) device->textureManager->Release(*t);
  delete[] textures;
}
