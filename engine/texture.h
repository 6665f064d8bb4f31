// An Image prepared for the renderer: square with a power-of-two side of at
// most 256, optionally holding its mip chain, converted to the format the
// device prefers and created on the device through its TextureManager. The
// renderer module reads textures by address, so the layout is pinned below.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/string.h"
#include "platform/image.h"

class RenderDevice;

// Texture::flags bits, read by the renderer module at TextureManager::Create.
inline constexpr std::uint32_t kTexBilinear = 1u;  // bit 0: bilinear filtering
inline constexpr std::uint32_t kTexMipChain = 2u;  // bit 1: the pixels hold a mip chain
inline constexpr std::uint32_t kTexClampU = 4u;    // bit 2: clamp u (else repeat)
inline constexpr std::uint32_t kTexClampV = 8u;    // bit 3: clamp v (else repeat)

// The largest texture side and its size level.
inline constexpr std::int32_t kMaxTextureSide = 256;

// Texels of a texture of size level 0 to 8 with its whole mip chain:
// 1, 5, 21, 85, 341, 1365, 5461, 21845, 87381.
std::int32_t MipChainTexels(std::int32_t sizeLevel);

class Texture : public Image {
 public:
  // Loads the file; a file that cannot be loaded ends the program with
  // "VORN: File "<file>" not found.". Then squares it (Resize, with the mip
  // chain when flags has bit 1) and converts it when format is not 0.
  static Texture* FromFile(const char* file, std::int32_t format, std::uint32_t flags);
  // A texture from a copy of the image's pixels and palette, squared and
  // converted like FromFile. A missing or unusable image gives an invalid
  // texture carrying the image's error (301 without an image).
  static Texture* FromImage(const Image* image, const char* name, std::int32_t format,
                            std::uint32_t flags);
  // A texture of zeroed pixels of the format (a zeroed palette for format 8),
  // then squared.
  static Texture* Blank(const char* name, std::int32_t width, std::int32_t height,
                        std::int32_t format, std::uint32_t flags);

  ~Texture() override = default;

  // Squares the texture: each of width and height becomes 256 when at least
  // 256, else the largest power of two not above it (0 below 1); the side is
  // the larger one (1 when both are 0). The pixels are resampled to side x
  // side unless they already are that size; sizeLevel = log2(side); with
  // flags bit 1 the mip chain is built after.
  void Resize(int width, int height) override;

  // Converts to the device's preferred format and creates the texture on the
  // device. 1 when the device reports it ready, 0 otherwise (also without a
  // device); callers go on with the texture not on the device.
  std::int32_t Upload(RenderDevice* device);

  std::uint32_t deviceWord = 0;  // for the renderer module
  std::int32_t sizeLevel = 0;    // log2 of the side, 0 to 8
  std::uint32_t flags = 0;       // handed to the module; bit 1 the mip chain
  String name;                   // the file name or the name given

 private:
  Texture() = default;
  // Every level from level 0 by box average: each byte on its own for direct
  // colour formats, the nearest palette colour for formats 8 and 11.
  void BuildMipChain();
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(Texture, width) == 16);
static_assert(offsetof(Texture, pixelCount) == 24);
static_assert(offsetof(Texture, format) == 36);
static_assert(offsetof(Texture, pixels) == 40);
static_assert(offsetof(Texture, palette) == 48);
static_assert(offsetof(Texture, deviceWord) == 56);
static_assert(offsetof(Texture, sizeLevel) == 60);
static_assert(offsetof(Texture, flags) == 64);
static_assert(offsetof(Texture, name) == 72);
static_assert(sizeof(Texture) == 80);
#pragma GCC diagnostic pop
