// What the codecs share between a file and an Image: reading a whole asset
// through lstream, handing decoded pixels over, writing files and saving
// from a converted clone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/asset_limits.h"
#include "platform/codecs/decoded_image.h"
#include "platform/codecs/image_view.h"
#include "platform/image.h"

struct AssetBytes {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
};

// Reads the whole file (an archive entry or a plain file); false when it
// cannot be opened, is empty or too large, reads short, or memory runs out.
bool ReadAsset(const char* file, AssetBytes& out);

// Moves decoded pixels and palette into the image (replacing what it held).
void TakeDecoded(Image* image, DecodedImage& decoded);

using DecodeBytes = bool (*)(const uint8_t*, size_t, DecodedImage&);
// Reads the file and decodes it into the image: 1 done, 0 not.
int LoadDecoded(Image* image, const char* file, DecodeBytes decode);

// The packed pixels of an image.
ImageView ViewOf(const Image& image);

// Writes the bytes to a new file; a file that could not be written whole is
// removed. 1 written, 0 not.
int WriteBytes(const char* file, const std::vector<uint8_t>& bytes);

// Calls write with the image itself when it has the format, else with a
// clone converted to it (deleted afterwards). 0 when the conversion fails.
template <typename Write>
int WithFormat(Image* image, int format, Write&& write) {
  if (!image) return 0;
  if (image->format == format) return write(*image);
  Image* clone = image->Clone();
  if (!clone) return 0;
  clone->ConvertTo(format);
  const int result = clone->IsOk() && clone->format == format ? write(*clone) : 0;
  delete clone;
  return result;
}

using EncodeView = bool (*)(const ImageView&, std::vector<uint8_t>&);
// Encodes the image (as it is) and writes the file: 1 written, 0 not.
int SaveEncoded(const Image& image, const char* file, EncodeView encode);
