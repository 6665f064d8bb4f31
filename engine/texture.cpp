/*
 * Builds textures from files, images or nothing, and brings them to the form the texture manager
 * takes. Each constructor function sets the flags before calling Resize, which makes the pixels
 * square with a power-of-two side and, if the flags ask for it, has BuildMipChain append the
 * smaller levels. A requested format is applied after that. Upload converts once more, to the
 * manager's preferred format, before creating the device texture.
 */
#include "engine/texture.h"

#include <cstring>
#include <unordered_map>

#include "engine/fatal_error.h"
#include "engine/render_device.h"

namespace {
// 256 for sizes of at least 256, else the largest power of two not above v
// (0 below 1).
std::int32_t PowerOfTwoFloor(std::int32_t v) {
  if (v >= kMaxTextureSide) return kMaxTextureSide;
  if (v < 1) return 0;
  std::int32_t p = 1;
  while (p * 2 <= v) p *= 2;
  return p;
}

std::int32_t Log2(std::int32_t side) {
  std::int32_t level = 0;
  while ((1 << (level + 1)) <= side) ++level;
  return level;
}

const char* Printable(const char* text) { return text != nullptr ? text : "NULL"; }

// The palette index of the smallest squared distance to (r, g, b); the first
// of equals wins. entry(i, c) reads channel c of palette entry i.
template <typename Entry>
std::uint8_t NearestEntry(const Entry& entry, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  // A bestDistance of -1 means nothing has been compared yet, so entry 0 is always taken first.
  // The strict comparison afterwards keeps the lowest index among equals.
  const std::int32_t want[3] = {std::int32_t(r), std::int32_t(g), std::int32_t(b)};
  int best = 0;
  std::int32_t bestDistance = -1;
  for (int i = 0; i < 256; ++i) {
    std::int32_t d = 0;
    for (int c = 0; c < 3; ++c) {
      const std::int32_t diff = want[c] - entry(i, c);
      d += diff * diff;
    }
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return static_cast<std::uint8_t>(best);
}
}  // namespace

std::int32_t MipChainTexels(std::int32_t sizeLevel) {
  std::int32_t total = 0;
  // Level 2 gives 16 + 4 + 1 = 21 texels.
  for (std::int32_t side = 1 << sizeLevel; side >= 1; side >>= 1) total += side * side;
  return total;
}

Texture* Texture::FromFile(const char* file, std::int32_t format, std::uint32_t flags) {
  Texture* texture = new Texture;
  texture->name.Assign(file);
  texture->Load(file);
  if (!texture->IsOk()) FatalError("VORN: File \"%s\" not found.", Printable(file));
  // Set before Resize, which reads the mip chain flag.
  texture->flags = flags;
  texture->Resize(texture->width, texture->height);
  if (format != 0) texture->ConvertTo(format);
  return texture;
}

Texture* Texture::FromImage(const Image* image, const char* name, std::int32_t format,
                            std::uint32_t flags) {
  Texture* texture = new Texture;
  texture->name.Assign(name);
  texture->flags = flags;
  // A bad image still yields a texture, never null: it carries the image's own error if there is
  // one, and valid is 0, so callers must check it.
  if (image == nullptr || !image->IsOk() || image->valid == 0) {
    texture->error = image != nullptr && image->Failed() ? image->error : IMAGE_BAD_PARAMETERS;
    texture->valid = 0;
    return texture;
  }
  texture->width = image->width;
  texture->height = image->height;
  texture->pixelCount = image->pixelCount;
  texture->bytesPerPixel = image->bytesPerPixel;
  texture->pitch = image->width * image->bytesPerPixel;
  texture->format = image->format;
  const std::size_t bytes =
      static_cast<std::size_t>(image->pixelCount) * static_cast<std::size_t>(image->bytesPerPixel);
  if (image->pixels != nullptr && bytes > 0) {
    texture->pixels = new std::uint8_t[bytes];
    std::memcpy(texture->pixels, image->pixels, bytes);
  }
  if (image->palette != nullptr) {
    texture->palette = new std::uint8_t[kPaletteBytes];
    std::memcpy(texture->palette, image->palette, kPaletteBytes);
  }
  texture->Resize(texture->width, texture->height);
  if (format != 0) texture->ConvertTo(format);
  return texture;
}

Texture* Texture::Blank(const char* name, std::int32_t width, std::int32_t height,
                        std::int32_t format, std::uint32_t flags) {
  Texture* texture = new Texture;
  texture->name.Assign(name);
  texture->flags = flags;
  // Negative sizes count as 0; with no texels no pixel block is allocated, and Resize then only
  // sets the size level.
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  texture->width = width;
  texture->height = height;
  texture->pixelCount = width * height;
  texture->bytesPerPixel = BytesPerPixel(format);
  texture->pitch = width * texture->bytesPerPixel;
  texture->format = format;
  const std::size_t bytes = static_cast<std::size_t>(texture->pixelCount) *
                            static_cast<std::size_t>(texture->bytesPerPixel);
  if (bytes > 0) texture->pixels = new std::uint8_t[bytes]();
  // Room for 256 four-byte entries; the image reads the first 768 bytes.
  if (format == IMG_PAL8) texture->palette = new std::uint8_t[1024]();
  texture->Resize(width, height);
  return texture;
}

void Texture::Resize(int newWidth, int newHeight) {
  // Both sides become the larger of the two rounded-down sizes: 200 x 60 gives 128 and 32, so the
  // image becomes 128 x 128 with sizeLevel 7. The level is set even when there are no pixels to
  // resize.
  std::int32_t side = PowerOfTwoFloor(newWidth);
  const std::int32_t sideY = PowerOfTwoFloor(newHeight);
  if (sideY > side) side = sideY;
  if (side < 1) side = 1;  // an empty image still has a size level
  sizeLevel = Log2(side);
  if (pixels == nullptr || pixelCount < 1) return;
  if (width != side || height != side) Image::Resize(side, side);
  if ((flags & kTexMipChain) != 0) BuildMipChain();
}

void Texture::BuildMipChain() {
  // Replaces the pixels with one block holding level 0 and then each smaller level down to 1 x 1:
  // a 4 x 4 image has its levels at texels 0, 16 and 20. Width and height keep describing level 0,
  // while pixelCount grows to the whole chain. The side must be a power of two, which Resize
  // ensures.
  if (!IsOk() || valid == 0 || pixels == nullptr || width != height || width < 1) return;
  const std::int32_t side = width;
  const std::int32_t level0 = side * side;
  const std::int32_t total = MipChainTexels(Log2(side));
  const bool indexed = format == IMG_PAL8 || format == IMG_PAL8_KEYED;

  if (!indexed) {
    const std::int32_t original = format;
    pixelCount = level0;  // a chain built before is rebuilt from level 0
    ConvertTo(IMG_ARGB8888);
    if (!IsOk() || format != IMG_ARGB8888) return;
    std::uint8_t* block = new std::uint8_t[static_cast<std::size_t>(total) * 4];
    std::memcpy(block, pixels, static_cast<std::size_t>(level0) * 4);
    std::uint8_t* out = block + static_cast<std::size_t>(level0) * 4;
    for (std::int32_t k = 1; (side >> k) >= 1; ++k) {
      const std::int32_t n = side >> k, cell = 1 << k;
      for (std::int32_t y = 0; y < n; ++y)
        for (std::int32_t x = 0; x < n; ++x) {
          // Each level is averaged straight from level 0, so rounding does not build up from level
          // to level. At level k a cell holds 4^k texels and the shift by 2k divides by that: 10 +
          // 20 + 30 + 41 = 101 gives 25 at level 1.
          std::uint32_t sum[4] = {0, 0, 0, 0};
          for (std::int32_t sy = 0; sy < cell; ++sy) {
            const std::uint8_t* row =
                pixels + (static_cast<std::size_t>(y * cell + sy) * side + x * cell) * 4;
            for (std::int32_t sx = 0; sx < cell; ++sx)
              for (int c = 0; c < 4; ++c) sum[c] += row[sx * 4 + c];
          }
          for (int c = 0; c < 4; ++c) *out++ = static_cast<std::uint8_t>(sum[c] >> (2 * k));
        }
    }
    delete[] pixels;
    pixels = block;
    // pixelCount has to match the new block before the conversion back to the original format.
    pixelCount = total;
    ConvertTo(original);
    return;
  }

  // Indexed: average the palette colours, then take the nearest entry (the
  // first of equals). Without a palette the indices read as grey levels.
  auto entry = [&](int index, int c) {
    return palette != nullptr ? palette[index * 3 + c] : static_cast<std::uint8_t>(index);
  };
  std::unordered_map<std::uint32_t, std::uint8_t> nearest;  // averaged colour -> index
  std::uint8_t* block = new std::uint8_t[static_cast<std::size_t>(total)];
  std::memcpy(block, pixels, static_cast<std::size_t>(level0));
  std::uint8_t* out = block + level0;
  for (std::int32_t k = 1; (side >> k) >= 1; ++k) {
    const std::int32_t n = side >> k, cell = 1 << k;
    for (std::int32_t y = 0; y < n; ++y)
      for (std::int32_t x = 0; x < n; ++x) {
        // Indices cannot be averaged themselves, as neighbouring palette entries may have
        // unrelated colours. Without a palette the sums are of the indices: 10, 20, 30 and 41
        // average to grey 25, whose nearest entry is index 25.
        std::uint32_t sum[3] = {0, 0, 0};
        for (std::int32_t sy = 0; sy < cell; ++sy) {
          const std::uint8_t* row =
              pixels + static_cast<std::size_t>(y * cell + sy) * side + x * cell;
          for (std::int32_t sx = 0; sx < cell; ++sx)
            for (int c = 0; c < 3; ++c) sum[c] += entry(row[sx], c);
        }
        const std::uint32_t r = sum[0] >> (2 * k), g = sum[1] >> (2 * k), b = sum[2] >> (2 * k);
        // Each channel is at most 255, so the packed key is unique to its colour. The search
        // through 256 entries runs only when a colour first appears.
        auto [slot, added] = nearest.try_emplace(r << 16 | g << 8 | b, 0);
        if (added) slot->second = NearestEntry(entry, r, g, b);
        *out++ = slot->second;
      }
  }
  delete[] pixels;
  pixels = block;
  pixelCount = total;
}

std::int32_t Texture::Upload(RenderDevice* device) {
  if (device == nullptr || device->textureManager == nullptr) return 0;
  TextureManager* manager = device->textureManager;
  // The conversion comes before Create and stays in effect even if Create fails. Success also
  // needs the manager to report the texture ready, so 0 can follow a Create that worked.
  ConvertTo(manager->PreferredFormat(this));
  if (manager->Create(this) == 0) return 0;
  return manager->IsReady(this) > 0 ? 1 : 0;
}
