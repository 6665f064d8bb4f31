// Handing a texture back to the device before it is deleted, so that the
// device keeps no copy of a texture that no longer exists.
#pragma once

class RenderDevice;
class Texture;
class TextureList;

// TextureManager::Release of the texture; nothing without a device, its
// texture manager or the texture.
void ReleaseFromDevice(RenderDevice* device, Texture* texture);
// The same for every texture of the list.
void ReleaseFromDevice(RenderDevice* device, const TextureList* list);
