// The module's four C entry points.
#include "engine/render_device.h"
#include "renderer/gl/gl_device.h"
#include "renderer/gl/gl_window.h"

namespace {

// Made on first request, never before: nothing here touches SDL until then.
glr::GlDevice& Device() {
  static glr::GlDevice device;
  return device;
}

}  // namespace

RENDER_MODULE_EXPORT RenderDevice** GetIDevices(std::int32_t /*n: one device*/) {
  static RenderDevice* block[1] = {nullptr};
  if (!glr::CanMakeContext()) return nullptr;
  block[0] = &Device();
  return block;
}

RENDER_MODULE_EXPORT float GetIVersion() { return 1.0f; }

RENDER_MODULE_EXPORT const char* GetIDriverName() { return "OpenGL 2.1"; }

// Nonzero when an OpenGL 2.1 context can be made on this machine.
RENDER_MODULE_EXPORT std::uint32_t GetILogo() { return glr::CanMakeContext() ? 1u : 0u; }
