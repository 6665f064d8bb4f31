/*
 * Writes frames of the device to PPM files when the host's input script asks for one.
 * InstallFrameGrabber stores the device and hands GrabIntoFile to the host; that function writes
 * through WriteFramePpm and, if this worked, calls the note set by SetGrabNote. The device is only
 * borrowed, so the grabber must be removed before the device is destroyed.
 */
#include "frontend/frame_grab.h"

#include <cstdio>
#include <vector>

#include "engine/render_device.h"
#include "host/input_script.h"
#include "platform/image.h"

namespace {

RenderDevice* g_device = nullptr;
GrabNote g_note = nullptr;

bool GrabIntoFile(const char* file) {
  const bool ok = WriteFramePpm(g_device, file);
  if (ok && g_note != nullptr) g_note(file);
  return ok;
}

}  // namespace

bool WriteFramePpm(RenderDevice* device, const char* file) {
  if (device == nullptr || file == nullptr) return false;
  Image* frame = device->GrabFrame(3);
  bool ok = frame != nullptr && frame->IsOk() && frame->format == 24 && frame->pixels != nullptr &&
            frame->width > 0 && frame->height > 0;
  if (ok) {
    std::vector<unsigned char> rgb(std::size_t(frame->width) * 3);
    std::FILE* out = std::fopen(file, "wb");
    ok = out != nullptr && std::fprintf(out, "P6\n%d %d\n255\n", frame->width, frame->height) > 0;
    for (int y = 0; ok && y < frame->height; ++y) {
      // Rows are stepped by pitch because it may differ from width * 3, while PPM rows follow each
      // other unpadded.
      const unsigned char* row = frame->pixels + std::size_t(y) * std::size_t(frame->pitch);
      for (int x = 0; x < frame->width; ++x) {  // the frame is blue, green, red
        rgb[std::size_t(x) * 3 + 0] = row[x * 3 + 2];
        rgb[std::size_t(x) * 3 + 1] = row[x * 3 + 1];
        rgb[std::size_t(x) * 3 + 2] = row[x * 3 + 0];
      }
      ok = std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
    }
    // Buffered bytes may reach the disk only at fclose, so its failure counts too.
    if (out != nullptr && std::fclose(out) != 0) ok = false;
  }
  // Every non-null grab is released, also when the frame was unusable or the write failed.
  if (frame != nullptr) device->ReleaseFrame();
  return ok;
}

void InstallFrameGrabber(RenderDevice* device) {
  g_device = device;
  host::SetFrameGrabber(device != nullptr ? GrabIntoFile : nullptr);
}

void SetGrabNote(GrabNote note) { g_note = note; }
