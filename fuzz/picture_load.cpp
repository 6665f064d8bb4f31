// A picture loaded by its file name's extension through the codec registry,
// then converted to every format, resized and cropped as the program does
// with textures. The input is the extension (up to 8 bytes before a first
// newline, such as "tga\n"), then the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/input_file.h"
#include "platform/image.h"

namespace {

constexpr std::size_t kMaxExtension = 8;
constexpr int kFormats[] = {IMG_PAL8,     IMG_GRAY8,  IMG_RGB332,   IMG_PAL8_KEYED, IMG_XRGB1555,
                            IMG_ARGB1555, IMG_RGB565, IMG_ARGB4444, IMG_RGB888,     IMG_ARGB8888};
constexpr int kMaxSide = 1024;  // larger pictures are loaded, but not converted (time per input)

void Check(const Image& image) {
  if (!image.valid || !image.IsOk()) return;
  if (image.width < 1 || image.height < 1 || image.pixels == nullptr) std::abort();
}

}  // namespace

// Some codecs print a line per picture.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const void* newline = std::memchr(data, '\n', size < kMaxExtension + 1 ? size : kMaxExtension + 1);
  if (newline == nullptr) return 0;
  const std::size_t extensionLength = static_cast<const std::uint8_t*>(newline) - data;
  std::string extension(reinterpret_cast<const char*>(data), extensionLength);
  if (extension.find('/') != std::string::npos || extension.find('\0') != std::string::npos) return 0;
  FuzzInputFile input(data + extensionLength + 1, size - extensionLength - 1, "." + extension);
  if (!input.ok()) return 0;

  Image image;
  if (image.Load(input.path()) != 1) return 0;
  Check(image);
  if (image.width > kMaxSide || image.height > kMaxSide) return 0;
  const int pick = data[size - 1];
  {
    std::unique_ptr<Image> copy(image.Clone());
    if (copy) {
      copy->ConvertTo(kFormats[pick % std::size(kFormats)]);
      Check(*copy);
      copy->Resize(1 + pick % 300, 1 + (pick * 7) % 300);
      Check(*copy);
    }
  }
  std::unique_ptr<Image> cropped(image.Crop(Rect(-3, 2, image.width / 2 + 5, image.height + 1)));
  if (cropped) Check(*cropped);
  image.Resize(image.width / 2 + 1, image.height + 3);
  Check(image);
  return 0;
}
