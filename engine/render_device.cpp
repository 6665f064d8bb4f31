/*
 * Forwards viewport, clear and capability requests to a device, each doing nothing or giving 0
 * when the device pointer is null.
 */
#include "engine/render_device.h"

void SetViewport(RenderDevice* device, std::int32_t x, std::int32_t y, std::int32_t w,
                 std::int32_t h) {
  if (device == nullptr) return;
  const std::int32_t rect[4] = {x, y, w, h};
  device->SetViewport(rect);
}

// With a null device rect keeps its old contents, so callers should fill it beforehand.
void GetViewport(const RenderDevice* device, std::int32_t* rect) {
  if (device == nullptr || rect == nullptr) return;
  for (int i = 0; i < 4; ++i) rect[i] = device->viewport[i];
}

void ClearDevice(RenderDevice* device) {
  if (device != nullptr) device->Clear(kClearAll);
}

std::uint32_t DeviceHasCaps(const RenderDevice* device, std::uint32_t mask) {
  return device == nullptr ? 0u : (device->caps & mask);
}
