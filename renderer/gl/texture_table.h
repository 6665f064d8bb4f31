// The module's own table of device textures, keyed by the address of the
// engine texture they were made from. The table copies what it needs when a
// texture is created and only reads a texture again when a caller hands it
// over anew; it never writes into the engine's texture.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace glr {

// What the module reads from an engine texture.
struct TextureSource {
  const void* key = nullptr;
  int width = 0, height = 0;
  int format = 0;
  int sizeLevel = 0;        // log2 of the side
  std::uint32_t flags = 0;  // bit 0 bilinear, 1 mip chain, 2 clamp u, 3 clamp v
  const std::uint8_t* pixels = nullptr;
  std::size_t pixelCount = 0;  // all mip levels when the chain is present
  const std::uint8_t* palette = nullptr;
};

class TextureTable {
 public:
  TextureTable() = default;
  TextureTable(const TextureTable&) = delete;
  TextureTable& operator=(const TextureTable&) = delete;
  ~TextureTable();

  // Uploads (or uploads again) the texture; false when its pixels cannot be read.
  bool Create(const TextureSource& src);
  // The GL texture for src: uploads it when missing or when its size, format
  // or pixel block changed since the upload; 0 when it cannot be made.
  GLuint Resolve(const TextureSource& src);
  // Re-reads the pixels when they changed since upload; true when usable.
  bool IsReady(const TextureSource& src);
  void Release(const void* key);
  // Frees every texture (GL names are deleted only while a context is current).
  void ReleaseAll();
  // Forgets every GL name without deleting (the context is already gone).
  void Abandon() { entries_.clear(); }
  std::size_t Size() const { return entries_.size(); }
  // How many uploads the table has made (each one rebinds GL_TEXTURE_2D).
  std::size_t Uploads() const { return uploads_; }

  // The BGRA levels (full size first) a source unpacks to; empty on failure.
  static bool UnpackLevels(const TextureSource& src, std::vector<std::uint8_t>& out,
                           std::vector<int>& levelSides);
  static std::uint64_t Checksum(const TextureSource& src);

 private:
  struct Entry {
    GLuint name = 0;
    const std::uint8_t* pixels = nullptr;
    int width = 0, height = 0, format = 0;
    std::uint32_t flags = 0;
    std::size_t pixelCount = 0;
    std::uint64_t checksum = 0;
  };
  static bool SameShape(const Entry& e, const TextureSource& src);
  bool Upload(const TextureSource& src, Entry& e);

  std::unordered_map<const void*, Entry> entries_;
  std::size_t uploads_ = 0;
};

}  // namespace glr
