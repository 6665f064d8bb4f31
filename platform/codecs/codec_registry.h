// The process-wide list of image codecs that Image::Load and Image::Save
// choose from by the file name's extension.
#pragma once

#include "platform/base_object.h"

class Image;

// One file format: loads into an Image and, where the format allows, saves.
class ImageCodec : public BaseObject {
 public:
  // `extensions`: a constant list of entries separated by ';', each
  // beginning with '.', e.g. ".jpg;.jpeg".
  explicit ImageCodec(const char* extensions) : extensions(extensions) {}

  // Fills the image's width, height, pixel count, bytes per pixel, format,
  // pixels and palette; 1 decoded, 0 not (the image is then left empty).
  virtual int Load(Image* image, const char* file, void* options) = 0;
  // Writes the image (packed rows); 1 written, 0 not.
  virtual int Save(Image* image, const char* file, void* options) = 0;

  ImageCodec* next = nullptr;
  ImageCodec* previous = nullptr;
  const char* extensions;
};

// The registry list; head is searched first.
struct CodecRegistry {
  ImageCodec* head = nullptr;
  ImageCodec* tail = nullptr;
  int count = 0;
};

// The registry, or null before the first registration.
CodecRegistry* GetCodecRegistry();
// Creates and registers one codec of each kind (JPEG, PCX, TGA, BMP, GIF,
// PNG, PPM, KiSS CEL, IFF, Sun raster), so the search runs in the reverse
// order. A codec that cannot be allocated is skipped.
void BuildCodecRegistry();
// Pushes the codec at the head, unless it is linked already. The registry
// owns its codecs until the process ends.
void RegisterCodec(ImageCodec* codec);
// 1 when the name's extension matches an entry of the list (see the .cpp).
int MatchExtension(const char* name, const char* list);
// The first codec in search order whose list matches the name, or null.
ImageCodec* FindCodec(const char* name);
