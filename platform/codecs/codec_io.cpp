/*
 * Moves whole files between disk and memory around the codecs' decode and encode functions.
 * Loading runs ReadAsset, the decoder and TakeDecoded in that order, and the image is changed only
 * by the last. Saving encodes into a vector first, so a refused image leaves the target file
 * untouched.
 */
#include "platform/codecs/codec_io.h"

#include <cstdio>
#include <new>

#include "platform/image.h"
#include "platform/lstream.h"

bool ReadAsset(const char* file, AssetBytes& out) {
  out = AssetBytes();
  if (!file) return false;
  lstream in(file);
  if (!in.IsOpen()) return false;
  in.Seek(0, 2);
  const long size = in.Tell();
  in.Seek(0, 0);
  // Also keeps a negative size from turning into a huge size_t below.
  if (size <= 0 || size > kMaxAssetBytes) return false;
  out.data.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
  if (!out.data) return false;
  in.Read(out.data.get(), static_cast<size_t>(size));
  // A plain file that read short has left its clear state.
  if (!in.IsOpen()) {
    out = AssetBytes();
    return false;
  }
  out.size = static_cast<size_t>(size);
  return true;
}

// After release() the decoded object owns nothing, so its destructor cannot free what the image
// now holds. The image must not be null.
void TakeDecoded(Image* image, DecodedImage& decoded) {
  delete[] image->pixels;
  delete[] image->palette;
  image->width = decoded.width;
  image->height = decoded.height;
  image->pixelCount = decoded.width * decoded.height;
  image->bytesPerPixel = decoded.bytesPerPixel;
  image->format = decoded.format;
  image->pixels = decoded.pixels.release();
  image->palette = decoded.palette.release();
  decoded.Reset();
}

int LoadDecoded(Image* image, const char* file, DecodeBytes decode) {
  AssetBytes bytes;
  if (!image || !ReadAsset(file, bytes)) return 0;
  DecodedImage decoded;
  if (!decode(bytes.data.get(), bytes.size, decoded)) return 0;
  TakeDecoded(image, decoded);
  return 1;
}

ImageView ViewOf(const Image& image) {
  return ImageView{image.width, image.height, image.format, image.pixels, image.palette};
}

int WriteBytes(const char* file, const std::vector<uint8_t>& bytes) {
  if (!file) return 0;
  std::FILE* out = std::fopen(file, "wb");
  if (!out) return 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // Buffered data may reach the file only here, so a failed close counts as a failed write.
  const bool closed = std::fclose(out) == 0;
  if (written && closed) return 1;
  std::remove(file);
  return 0;
}

int SaveEncoded(const Image& image, const char* file, EncodeView encode) {
  std::vector<uint8_t> bytes;
  if (!encode(ViewOf(image), bytes)) return 0;
  return WriteBytes(file, bytes);
}
