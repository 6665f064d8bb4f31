// Decode speed of the image codecs beside stb_image on the same files, at
// 640 x 480 and 256 x 256. The files are written by ImageMagick from a
// picture made here (PCX has no stb_image counterpart). For PNG, what libpng
// itself costs is measured too: its reading of the rows with no transform and
// no copy out (the least any decode through it can take), and zlib inflating
// the image data row by row, as libpng drives it, or in one call.
#include <benchmark/benchmark.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <png.h>
#include <zlib.h>

#include "platform/codecs/bmp.h"
#include "platform/codecs/gif.h"
#include "platform/codecs/jpeg.h"
#include "platform/codecs/pcx.h"
#include "platform/codecs/png.h"
#include "platform/codecs/tga.h"
#include "tests/support/scratch_dir.h"

namespace {

struct Format {
  const char* name;
  const char* convertTo;  // ImageMagick output type and options
};

const Format kFormats[] = {
    {"bmp", "-type TrueColor bmp3:"}, {"tga", "-type TrueColor -compress RLE -orient TopLeft tga:"},
    {"pcx", "-type TrueColor pcx:"},  {"gif", "gif:"},
    {"png", "png24:"},                {"jpeg", "-quality 90 jpg:"},
};

// A photograph-like picture: smooth gradients with some fine texture.
std::vector<uint8_t> Picture(int w, int h) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  uint32_t noise = 12345;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      noise = noise * 1103515245u + 12345u;
      const int n = static_cast<int>((noise >> 16) & 15) - 8;
      uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = static_cast<uint8_t>(std::clamp(x * 255 / w + n, 0, 255));
      p[1] = static_cast<uint8_t>(std::clamp(y * 255 / h + n, 0, 255));
      p[2] = static_cast<uint8_t>(std::clamp(((x / 40 + y / 40) & 1) * 160 + 40 + n, 0, 255));
    }
  }
  return rgb;
}

// The file for one format and size, made once.
const std::vector<uint8_t>& File(const std::string& format, int w, int h) {
  static std::map<std::string, std::vector<uint8_t>> files;
  const std::string key = format + std::to_string(w);
  auto found = files.find(key);
  if (found != files.end()) return found->second;
  const ScratchDir dir;
  const std::string in = dir.File("picture.ppm");
  const std::string out = dir.File("picture-" + key);
  {
    std::ofstream ppm(in, std::ios::binary);
    ppm << "P6\n" << w << " " << h << "\n255\n";
    const std::vector<uint8_t> rgb = Picture(w, h);
    ppm.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  }
  std::string options;
  for (const Format& f : kFormats) {
    if (format == f.name) options = f.convertTo;
  }
  const size_t colon = options.rfind(' ');
  const std::string command = "convert " + in + " " + (colon == std::string::npos ? "" : options.substr(0, colon)) +
                              " " + options.substr(colon + 1) + out;
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not run: %s\n", command.c_str());
  std::ifstream file(out, std::ios::binary);
  auto& bytes = files[key];
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return bytes;
}

bool DecodeOurs(const std::string& format, const std::vector<uint8_t>& file) {
  DecodedImage image;
  if (format == "bmp") return BmpDecode(file.data(), file.size(), image);
  if (format == "tga") return TgaDecode(file.data(), file.size(), image);
  if (format == "pcx") return PcxDecode(file.data(), file.size(), image);
  if (format == "gif") return GifDecode(file.data(), file.size(), image);
  if (format == "png") {
    const PngOptions options;
    return PngDecodeMemory(&options, file.data(), file.size()) && PngTakeResultPixels();
  }
  const JpegOptions options;
  return JpegDecodeMemory(&options, file.data(), file.size()) && JpegTakeResultPixels();
}

void Ours(benchmark::State& state, std::string format, int w, int h) {
  const std::vector<uint8_t>& file = File(format, w, h);
  for (auto _ : state) {
    if (!DecodeOurs(format, file)) {
      state.SkipWithError("decode failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * w * h);
}

void Stb(benchmark::State& state, std::string format, int w, int h) {
  const std::vector<uint8_t>& file = File(format, w, h);
  for (auto _ : state) {
    int x, y, n;
    // PNG comes out of ours as four bytes a pixel: ask stb for the same.
    const int channels = format == "png" ? 4 : 0;
    stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &x, &y, &n, channels);
    if (!pixels) {
      state.SkipWithError("stb_image failed");
      break;
    }
    stbi_image_free(pixels);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * w * h);
}

struct MemoryFile {
  const std::vector<uint8_t>* bytes;
  size_t at;
};

void ReadMemory(png_structp png, png_bytep out, size_t count) {
  auto* file = static_cast<MemoryFile*>(png_get_io_ptr(png));
  if (count > file->bytes->size() - file->at) png_error(png, "read past end");
  std::memcpy(out, file->bytes->data() + file->at, count);
  file->at += count;
}

// libpng decodes every row, unfiltered and checked, into its own buffer and
// hands none out.
void LibpngRows(benchmark::State& state, int w, int h) {
  const std::vector<uint8_t>& file = File("png", w, h);
  for (auto _ : state) {
    MemoryFile in{&file, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_read_struct(&png, &info, nullptr);
      state.SkipWithError("libpng failed");
      break;
    }
    png_set_read_fn(png, &in, ReadMemory);
    png_read_info(png, info);
    png_read_update_info(png, info);
    for (int y = 0; y < h; ++y) png_read_row(png, nullptr, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
  }
}

// The PNG's image data chunks joined: one zlib stream.
std::vector<uint8_t> ImageData(const std::vector<uint8_t>& file) {
  std::vector<uint8_t> data;
  for (size_t at = 8; at + 12 <= file.size();) {
    const size_t length = size_t{file[at]} << 24 | size_t{file[at + 1]} << 16 | size_t{file[at + 2]} << 8 | file[at + 3];
    if (length > file.size() - at - 12) break;
    if (std::memcmp(&file[at + 4], "IDAT", 4) == 0) data.insert(data.end(), &file[at + 8], &file[at + 8 + length]);
    at += 12 + length;
  }
  return data;
}

// Inflates the image data into filter byte and samples of each row, one
// inflate call a row (as libpng does) or all rows in one call.
void Inflate(benchmark::State& state, int w, int h, bool rowByRow) {
  const std::vector<uint8_t> data = ImageData(File("png", w, h));
  const size_t rowBytes = static_cast<size_t>(w) * 3 + 1;
  std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(h));
  for (auto _ : state) {
    z_stream z{};
    inflateInit(&z);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    int status = Z_OK;
    if (rowByRow) {
      for (int y = 0; y < h && status == Z_OK; ++y) {
        z.next_out = rows.data() + rowBytes * static_cast<size_t>(y);
        z.avail_out = static_cast<uInt>(rowBytes);
        status = inflate(&z, Z_NO_FLUSH);
      }
      if (status == Z_OK) status = inflate(&z, Z_FINISH);
    } else {
      z.next_out = rows.data();
      z.avail_out = static_cast<uInt>(rows.size());
      status = inflate(&z, Z_FINISH);
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END) {
      state.SkipWithError("inflate failed");
      break;
    }
  }
}

int RegisterAll() {
  for (const Format& f : kFormats) {
    for (auto [w, h] : {std::pair{640, 480}, std::pair{256, 256}}) {
      const std::string size = std::to_string(w) + "x" + std::to_string(h);
      benchmark::RegisterBenchmark(("Ours/" + std::string(f.name) + "/" + size).c_str(), Ours, std::string(f.name), w, h);
      if (std::string(f.name) != "pcx") {
        benchmark::RegisterBenchmark(("Stb/" + std::string(f.name) + "/" + size).c_str(), Stb, std::string(f.name), w, h);
      }
      if (std::string(f.name) == "png") {
        benchmark::RegisterBenchmark(("LibpngRows/png/" + size).c_str(), LibpngRows, w, h);
        benchmark::RegisterBenchmark(("InflateRowByRow/png/" + size).c_str(), Inflate, w, h, true);
        benchmark::RegisterBenchmark(("InflateWhole/png/" + size).c_str(), Inflate, w, h, false);
      }
    }
  }
  return 0;
}

const int registered = RegisterAll();

}  // namespace

