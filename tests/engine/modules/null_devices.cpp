// A usable module that has no device block to hand out.
#include "tests/engine/modules/module_identity.h"

TEST_MODULE_IDENTITY(4.0f, "No devices")

RENDER_MODULE_EXPORT RenderDevice** GetIDevices(std::int32_t) { return nullptr; }
RENDER_MODULE_EXPORT std::uint32_t GetILogo() { return 1; }
