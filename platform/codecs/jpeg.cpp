/*
 * Turns JPEG bytes in memory into three-byte pixels and writes such pixels to a JPEG file, with
 * libjpeg doing the coding. A load reads the asset, decodes it into one static result and then
 * moves the pixels from there into the image, so the accessors describe the latest decode until
 * the next one replaces it. Library errors do not return: the error exit destroys the codec object
 * and long-jumps through one static jump buffer, which decoding and writing both arm with setjmp
 * before their first library call.
 */
#include "platform/codecs/jpeg.h"

#include <cstdio>
#include <cstring>
#include <new>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "platform/codecs/codec_io.h"
#include "platform/codecs/decoded_image.h"

namespace {

constexpr size_t kJpegInputChunk = 4096;

struct JpegResult {
  std::unique_ptr<uint8_t[]> pixels;
  int32_t width = 0, height = 0, scale = 1, warnings = 0;
};

JpegResult& Result() {
  static JpegResult result;
  return result;
}

// Memory source: serves the buffer in chunks of 4096 bytes and ends a file
// that stops early with an end-of-image marker.
struct JpegMemorySourceManager {
  // Must stay the first member: cinfo->src points here and the callbacks cast it back to the whole
  // struct.
  jpeg_source_mgr pub;
  const uint8_t* data;
  size_t size;
  size_t offset;
  bool atStart;
  JOCTET* chunk;
};

void SourceInit(j_decompress_ptr cinfo) {
  reinterpret_cast<JpegMemorySourceManager*>(cinfo->src)->atStart = true;
}

// Copies the next piece into chunk; 10000 bytes arrive as 4096, 4096 and 1808. After that each
// call counts a warning and hands over a made-up two-byte end marker, so that the decoder can
// finish a cut-off file rather than fail. Only a source that is empty from the start is an error.
boolean SourceFill(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<JpegMemorySourceManager*>(cinfo->src);
  size_t n = src->size - src->offset;
  if (n > kJpegInputChunk) n = kJpegInputChunk;
  if (n == 0) {
    if (src->atStart) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->chunk[0] = 0xFF;
    src->chunk[1] = JPEG_EOI;
    n = 2;
  } else {
    std::memcpy(src->chunk, src->data + src->offset, n);
    src->offset += n;
  }
  src->pub.next_input_byte = src->chunk;
  src->pub.bytes_in_buffer = n;
  src->atStart = false;
  return TRUE;
}

// A skip may be longer than what is buffered: with 100 bytes left, skipping 300 drops those 100,
// refills and steps 200 into the new chunk. Past the end each refill still yields two bytes, so
// the loop ends.
void SourceSkip(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* src = cinfo->src;
  while (count > static_cast<long>(src->bytes_in_buffer)) {
    count -= static_cast<long>(src->bytes_in_buffer);
    SourceFill(cinfo);
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= static_cast<size_t>(count);
}

void SourceTerm(j_decompress_ptr) {}

// Error manager: messages are counted by the library's emit rule and never
// shown; an error destroys the codec object and jumps back.
void JpegErrorExit(j_common_ptr cinfo) {
  // This frees everything in the library's pools, so the code after setjmp must not destroy the
  // object again and releases just what it allocated itself.
  jpeg_destroy(cinfo);
  std::longjmp(JpegErrorJumpBuffer(), -1);
}

void JpegOutputNothing(j_common_ptr) {}
void JpegFormatNothing(j_common_ptr, char* buffer) { buffer[0] = '\0'; }

jpeg_error_mgr* InstallErrorManager(jpeg_error_mgr* err) {
  // Has to come first, since it sets all the handlers, three of which are replaced below.
  jpeg_std_error(err);
  err->error_exit = JpegErrorExit;
  err->output_message = JpegOutputNothing;
  err->format_message = JpegFormatNothing;
  err->trace_level = 0;
  return err;
}

}  // namespace

std::jmp_buf& JpegErrorJumpBuffer() {
  static std::jmp_buf target;
  return target;
}

void JpegMemorySource(j_decompress_ptr cinfo, const uint8_t* buffer, size_t size) {
  // The source lives in the permanent pool, so it is allocated once per decompressor and freed
  // with it. The caller's bytes are not copied and must outlive the decode.
  if (!cinfo->src) {
    auto* src = static_cast<JpegMemorySourceManager*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegMemorySourceManager)));
    src->chunk = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kJpegInputChunk));
    cinfo->src = &src->pub;
  }
  auto* src = reinterpret_cast<JpegMemorySourceManager*>(cinfo->src);
  src->pub.init_source = SourceInit;
  src->pub.fill_input_buffer = SourceFill;
  src->pub.skip_input_data = SourceSkip;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = SourceTerm;
  // An empty buffer makes the library call SourceFill on its first read.
  src->pub.bytes_in_buffer = 0;
  src->pub.next_input_byte = nullptr;
  src->data = buffer;
  src->size = size;
  src->offset = 0;
  src->atStart = true;
}

namespace {

// The decode proper; library errors come back to the setjmp here with the
// decompressor already destroyed.
bool JpegDecodeInto(jpeg_decompress_struct* cinfo, jpeg_error_mgr* err, const JpegOptions& options,
                    const uint8_t* buffer, size_t size, JpegResult& result) {
  // Volatile because it changes after setjmp and is read after the jump; an ordinary local would
  // be indeterminate there.
  uint8_t* volatile pixels = nullptr;
  if (setjmp(JpegErrorJumpBuffer())) {
    delete[] pixels;
    return false;
  }
  cinfo->err = InstallErrorManager(err);
  jpeg_create_decompress(cinfo);
  JpegMemorySource(cinfo, buffer, size);
  jpeg_read_header(cinfo, TRUE);
  const bool grey = cinfo->jpeg_color_space == JCS_GRAYSCALE;
  if (!grey && cinfo->num_components != 3) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  cinfo->out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
  jpeg_calc_output_dimensions(cinfo);
  int scale = 1;
  if (options.mode == kJpegModeLimited) {
    const int64_t limit = options.limitKb < 24 ? 24 : options.limitKb;
    // Counts how many whole times the full-size picture fills the budget. At 2000 x 1500 it takes
    // 9,000,000 bytes; with limitKb 4096 (4,194,304 bytes) e is 2, so the scale is 4 and the
    // output 500 x 375.
    const int64_t e = int64_t{cinfo->image_width} * cinfo->image_height * 3 / (limit * 1024);
    scale = e >= 3 ? 8 : 1 << e;
  } else if (options.mode == kJpegModeEighth) {
    scale = 8;
    cinfo->dct_method = JDCT_IFAST;
    cinfo->do_fancy_upsampling = FALSE;
  }
  cinfo->scale_num = 1;
  cinfo->scale_denom = static_cast<unsigned>(scale);
  // Needed again for the chosen scale, as the size check and the buffer rely on it. libjpeg rounds
  // up: 1001 wide at scale 8 gives 126.
  jpeg_calc_output_dimensions(cinfo);
  const int64_t w = cinfo->output_width, h = cinfo->output_height;
  if (cinfo->output_components != (grey ? 1 : 3) || !DecodedSizeAllowed(w, h)) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  const size_t rowBytes = static_cast<size_t>(w) * 3;
  pixels = new (std::nothrow) uint8_t[rowBytes * static_cast<size_t>(h)];
  if (!pixels) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  jpeg_start_decompress(cinfo);
  // Grey rows arrive at one byte a pixel, so they pass through a one-row buffer, owned by the
  // library's image pool, and each sample is written three times.
  JSAMPARRAY greyRow =
      grey ? (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, cinfo->output_width, 1)
           : nullptr;
  while (cinfo->output_scanline < cinfo->output_height) {
    uint8_t* dst = pixels + rowBytes * cinfo->output_scanline;
    if (grey) {
      jpeg_read_scanlines(cinfo, greyRow, 1);
      for (int64_t x = 0; x < w; ++x) dst[x * 3] = dst[x * 3 + 1] = dst[x * 3 + 2] = greyRow[0][x];
    } else {
      JSAMPROW row = dst;
      jpeg_read_scanlines(cinfo, &row, 1);
    }
  }
  jpeg_finish_decompress(cinfo);
  result.warnings = static_cast<int32_t>(err->num_warnings);
  jpeg_destroy_decompress(cinfo);
  // Ownership passes on only after the last library call that could jump back; otherwise the error
  // path would delete a buffer the result also owns.
  result.pixels.reset(pixels);
  result.width = static_cast<int32_t>(w);
  result.height = static_cast<int32_t>(h);
  result.scale = scale;
  return true;
}

bool JpegWriteInto(jpeg_compress_struct* cinfo, jpeg_error_mgr* err, const char* file, int quality,
                   const uint8_t* pixels, int32_t width, int32_t height) {
  // Still null when an error comes before the file is opened, so the error path then removes
  // nothing.
  std::FILE* volatile out = nullptr;
  if (setjmp(JpegErrorJumpBuffer())) {
    if (out) {
      std::fclose(out);
      std::remove(file);
    }
    return false;
  }
  cinfo->err = InstallErrorManager(err);
  jpeg_create_compress(cinfo);
  out = std::fopen(file, "wb");
  if (!out) {
    jpeg_destroy_compress(cinfo);
    return false;
  }
  jpeg_stdio_dest(cinfo, out);
  cinfo->image_width = static_cast<JDIMENSION>(width);
  cinfo->image_height = static_cast<JDIMENSION>(height);
  cinfo->input_components = 3;
  cinfo->in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, quality, TRUE);
  jpeg_start_compress(cinfo, TRUE);
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  while (cinfo->next_scanline < cinfo->image_height) {
    JSAMPROW row = const_cast<uint8_t*>(pixels + rowBytes * cinfo->next_scanline);
    jpeg_write_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_compress(cinfo);
  jpeg_destroy_compress(cinfo);
  // Buffered data may reach the disk only in fclose, so a failure here also means an incomplete
  // file.
  const bool closed = std::fclose(out) == 0;
  if (!closed) std::remove(file);
  return closed;
}

}  // namespace

int JpegDecodeMemory(const JpegOptions* options, const uint8_t* buffer, size_t size) {
  JpegResult& result = Result();
  // Cleared before the arguments are checked, so a refused call leaves no old pixels behind.
  result = JpegResult();
  if (!options || options->size != 20 || !buffer || size == 0) return 0;
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr err{};
  return JpegDecodeInto(&cinfo, &err, *options, buffer, size, result) ? 1 : 0;
}

int JpegWriteFile(const char* file, int quality, const uint8_t* pixels, int32_t width, int32_t height) {
  if (!file || !pixels || width < 1 || height < 1) return 0;
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  return JpegWriteInto(&cinfo, &err, file, quality, pixels, width, height) ? 1 : 0;
}

uint8_t* JpegResultPixels() { return Result().pixels.get(); }
// Afterwards JpegResultPixels gives null, while the size accessors keep their values.
std::unique_ptr<uint8_t[]> JpegTakeResultPixels() { return std::move(Result().pixels); }
int32_t JpegResultWidth() { return Result().width; }
int32_t JpegResultHeight() { return Result().height; }
int32_t JpegResultBytesPerPixel() { return 3; }
int32_t JpegResultBitsPerPixel() { return 24; }
int32_t JpegResultScale() { return Result().scale; }
int32_t JpegResultWarnings() { return Result().warnings; }

int JpegCodec::Load(Image* image, const char* file, void* options) {
  const JpegOptions defaults;
  auto* record = static_cast<JpegOptions*>(options);
  AssetBytes bytes;
  if (!image || !ReadAsset(file, bytes)) return 0;
  const int ok = JpegDecodeMemory(record ? record : &defaults, bytes.data.get(), bytes.size);
  // Written back after a failed decode too, as scale 1 and warnings 0, because the result is
  // filled in only on success. A file that cannot be read leaves the record untouched.
  if (record) {
    record->scale = JpegResultScale();
    record->warnings = JpegResultWarnings();
  }
  if (!ok) return 0;
  DecodedImage decoded;
  decoded.width = JpegResultWidth();
  decoded.height = JpegResultHeight();
  decoded.format = JpegResultBitsPerPixel();
  decoded.bytesPerPixel = JpegResultBytesPerPixel();
  decoded.pixels = JpegTakeResultPixels();
  TakeDecoded(image, decoded);
  return 1;
}

int JpegCodec::Save(Image* image, const char* file, void*) {
  return WithFormat(image, 24, [file](Image& im) { return JpegWriteFile(file, 100, im.pixels, im.width, im.height); });
}
