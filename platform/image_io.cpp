// Image loading and saving through the codec registry.
#include <cstring>

#include "platform/codecs/codec_registry.h"
#include "platform/image.h"

namespace {

ImageCodec* CodecFor(const char* file) {
  if (!GetCodecRegistry()) BuildCodecRegistry();
  return FindCodec(file);
}

}  // namespace

int Image::Load(const char* file) {
  if (!file) {
    error = IMAGE_BAD_PARAMETERS;
    return 0;
  }
  return LoadWithOptions(file, nullptr);
}

// A null file is turned down before anything is freed, so the old pixels stay and only error
// changes.
int Image::LoadWithOptions(const char* file, void* options) {
  if (!file) {
    error = IMAGE_BAD_PARAMETERS;
    return 0;
  }
  // Whatever the image held is replaced (or dropped when the load fails).
  delete[] pixels;
  delete[] palette;
  pixels = nullptr;
  palette = nullptr;
  width = height = pixelCount = bytesPerPixel = pitch = format = 0;
  error = 0;
  ImageCodec* codec = CodecFor(file);
  // A file no codec claims takes the same failure path as a codec that reports 0.
  valid = codec ? codec->Load(this, file, options) : 0;
  if (!valid) {
    // A codec may have attached buffers before it failed; they are dropped so that a failed image
    // is empty.
    delete[] pixels;
    delete[] palette;
    pixels = nullptr;
    palette = nullptr;
    width = height = pixelCount = bytesPerPixel = format = 0;
    error = IMAGE_LOAD_FAILED;
  }
  // Computed here for every codec, so a codec has to leave its rows packed.
  pitch = bytesPerPixel * width;
  return valid ? 1 : 0;
}

int Image::Save(const char* file) { return SaveWithOptions(file, nullptr); }

int Image::SaveWithOptions(const char* file, void* options) {
  if (!valid || error) return 0;
  if (!file) {
    error = IMAGE_BAD_PARAMETERS;
    return 0;
  }
  ImageCodec* codec = CodecFor(file);
  // No codec for the name gives 0 without setting error, so the image stays usable and can be
  // saved under another name.
  if (!codec) return 0;
  const int packedRow = width * bytesPerPixel;
  if (pitch == packedRow) return codec->Save(this, file, options);
  // Codecs write packed rows: hand them a packed copy.
  Image packed(width, height, format);
  if (packed.Failed()) return 0;
  for (int y = 0; y < height; ++y) {
    std::memcpy(packed.pixels + static_cast<size_t>(y) * packedRow, pixels + static_cast<size_t>(y) * pitch,
                static_cast<size_t>(packedRow));
  }
  // The copied rows hold only indices in a palettised image, so the colours must go along.
  if (palette && packed.palette) std::memcpy(packed.palette, palette, kPaletteBytes);
  return codec->Save(&packed, file, options);
}
