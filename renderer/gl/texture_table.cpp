/*
 * Turns engine textures into GL textures and remembers them in a map under the source's key.
 * Create, Resolve and IsReady all lead to Upload, which has UnpackLevels convert the pixels to
 * BGRA and then hands each level to GL. The entry also records the source's shape and a checksum,
 * and later calls compare against these to decide whether another upload is due. Uploading and
 * releasing need the GL context current.
 */
#include "renderer/gl/texture_table.h"

#include "engine/texture.h"
#include "renderer/gl/pixel_unpack.h"

namespace glr {

namespace {
// The engine's texture flag bits (engine/texture.h).
constexpr std::uint32_t kBilinear = kTexBilinear, kMipChain = kTexMipChain, kClampU = kTexClampU,
                        kClampV = kTexClampV;
}

// Drops the names without a GL call, since the context may be gone by now. Call ReleaseAll first,
// while it is current, to free the textures themselves.
TextureTable::~TextureTable() { Abandon(); }

// Hashes the raw pixel block, before unpacking; a source without pixels gives the starting value.
std::uint64_t TextureTable::Checksum(const TextureSource& src) {
  const std::size_t bytes = src.pixelCount * static_cast<std::size_t>(TexelBytes(src.format));
  std::uint64_t h = 1469598103934665603ull;
  if (!src.pixels) return h;
  for (std::size_t i = 0; i < bytes; ++i) h = (h ^ src.pixels[i]) * 1099511628211ull;
  return h;
}

bool TextureTable::UnpackLevels(const TextureSource& src, std::vector<std::uint8_t>& out,
                                std::vector<int>& levelSides) {
  out.clear();
  levelSides.clear();
  if (src.width <= 0 || src.height <= 0 || !src.pixels || TexelBytes(src.format) == 0) return false;
  const std::size_t base = static_cast<std::size_t>(src.width) * src.height;
  if (src.pixelCount < base) return false;
  std::size_t texels = base;
  levelSides.push_back(src.width);
  // A mip chain is only taken from a square texture whose block holds every level.
  if ((src.flags & kMipChain) && src.sizeLevel >= 0 && src.sizeLevel < 16 &&
      src.width == src.height && src.width == (1 << src.sizeLevel)) {
    // An 8 x 8 texture with sizeLevel 3 needs 64 + 16 + 4 + 1 = 85 texels. With fewer in the block
    // only the full-size level is used, and the call still succeeds.
    std::size_t total = 0;
    for (int side = src.width; side >= 1; side >>= 1)
      total += static_cast<std::size_t>(side) * side;
    if (src.pixelCount >= total) {
      for (int side = src.width >> 1; side >= 1; side >>= 1) levelSides.push_back(side);
      texels = total;
    }
  }
  out.resize(texels * 4);
  if (!UnpackToBgra(src.format, src.pixels, texels, src.palette, out.data())) {
    out.clear();
    levelSides.clear();
    return false;
  }
  return true;
}

bool TextureTable::SameShape(const Entry& e, const TextureSource& s) {
  return e.pixels == s.pixels && e.width == s.width && e.height == s.height &&
         e.format == s.format && e.flags == s.flags && e.pixelCount == s.pixelCount;
}

// Unpacks before touching GL, so a failure leaves the entry and its texture as they were. An
// existing name is reused, which keeps it valid for whoever holds it.
bool TextureTable::Upload(const TextureSource& src, Entry& e) {
  std::vector<std::uint8_t> texels;
  std::vector<int> sides;
  if (!UnpackLevels(src, texels, sides)) return false;
  ++uploads_;
  if (!e.name) glGenTextures(1, &e.name);
  glBindTexture(GL_TEXTURE_2D, e.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  std::size_t offset = 0;
  for (std::size_t level = 0; level < sides.size(); ++level) {
    // The side list holds only the width for level 0, so a non-square texture takes its height
    // from the source.
    const int w = level == 0 ? src.width : sides[level];
    const int h = level == 0 ? src.height : sides[level];
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, w, h, 0, GL_BGRA,
                 GL_UNSIGNED_BYTE, texels.data() + offset);
    offset += static_cast<std::size_t>(w) * h * 4;
  }
  const bool mips = sides.size() > 1;
  // Without this limit GL expects levels down to 1 x 1, and a mipmapped filter would find the
  // texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(sides.size() - 1));
  const bool bilinear = src.flags & kBilinear;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, bilinear ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mips ? (bilinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST)
                       : (bilinear ? GL_LINEAR : GL_NEAREST));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S,
                  (src.flags & kClampU) ? GL_CLAMP_TO_EDGE : GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T,
                  (src.flags & kClampV) ? GL_CLAMP_TO_EDGE : GL_REPEAT);
  e.pixels = src.pixels;
  e.width = src.width;
  e.height = src.height;
  e.format = src.format;
  e.flags = src.flags;
  e.pixelCount = src.pixelCount;
  e.checksum = Checksum(src);
  return true;
}

// The lookup inserts an empty entry for a new key. On failure Release removes it, along with any
// older texture under that key.
bool TextureTable::Create(const TextureSource& src) {
  if (!src.key) return false;
  Entry& e = entries_[src.key];
  if (Upload(src, e)) return true;
  Release(src.key);
  return false;
}

// Compares shape only, which avoids hashing the pixels; texels rewritten in place are noticed by
// IsReady instead.
GLuint TextureTable::Resolve(const TextureSource& src) {
  if (!src.key) return 0;
  auto it = entries_.find(src.key);
  if (it != entries_.end() && SameShape(it->second, src)) return it->second.name;
  return Create(src) ? entries_[src.key].name : 0;
}

// An unknown key is answered false with no upload attempted.
bool TextureTable::IsReady(const TextureSource& src) {
  auto it = entries_.find(src.key);
  if (it == entries_.end()) return false;
  if (SameShape(it->second, src) && it->second.checksum == Checksum(src)) return true;
  return Create(src);
}

void TextureTable::Release(const void* key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  if (it->second.name) glDeleteTextures(1, &it->second.name);
  entries_.erase(it);
}

void TextureTable::ReleaseAll() {
  for (auto& kv : entries_)
    if (kv.second.name) glDeleteTextures(1, &kv.second.name);
  entries_.clear();
}

}  // namespace glr
