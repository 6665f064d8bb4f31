/*
 * Compresses RGB or grey pixels into a JPEG held in memory, using libjpeg. Errors inside the
 * library do not return normally: they jump back into EncodeJpeg, which turns them into an empty
 * result.
 */
#include "tools/writers/jpeg_writer.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace writers {
namespace {
// mgr must stay the first member: libjpeg hands back only a pointer to it, and OnError casts that
// pointer to the whole struct to reach jump.
struct ErrorJump {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};
// libjpeg requires that error_exit does not return, and its default handler ends the process, so
// this one jumps out.
void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1); }
void Silent(j_common_ptr) {}
}  // namespace

Bytes EncodeJpeg(int width, int height, const std::vector<unsigned char>& pixels, bool grey,
                 int quality) {
  const int channels = grey ? 1 : 3;
  if (width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * std::size_t(height) * std::size_t(channels))
    return {};
  jpeg_compress_struct cinfo{};
  ErrorJump err{};
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnError;
  err.mgr.output_message = Silent;
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  // The jump target is set before jpeg_create_compress because that call can already report an
  // error.
  if (setjmp(err.jump) != 0) {
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    return {};
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &mem, &memSize);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = channels;
  cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space, so the input fields are set before this call, and the
  // quality after it, as it rescales the default tables.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&pixels[std::size_t(cinfo.next_scanline) * std::size_t(width) * std::size_t(channels)]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  // The buffer and memSize are final only after jpeg_finish_compress. The bytes are copied out
  // because the library allocated the buffer with malloc and leaves freeing it to the caller.
  Bytes out(mem, mem + memSize);
  jpeg_destroy_compress(&cinfo);
  std::free(mem);
  return out;
}

}  // namespace writers
