// A working module with a device that draws nothing. It remembers the device
// number it was asked for (TestLastDeviceNumber).
#include "tests/engine/modules/module_identity.h"
#include "tests/support/null_device.h"

namespace {

NullDevice g_device;
RenderDevice* g_block[1] = {&g_device};
std::int32_t g_lastNumber = -1;

}  // namespace

TEST_MODULE_IDENTITY(1.5f, "Test driver")

RENDER_MODULE_EXPORT RenderDevice** GetIDevices(std::int32_t n) {
  g_lastNumber = n;
  return g_block;
}
RENDER_MODULE_EXPORT std::uint32_t GetILogo() { return 0x1234; }
RENDER_MODULE_EXPORT std::int32_t TestLastDeviceNumber() { return g_lastNumber; }
