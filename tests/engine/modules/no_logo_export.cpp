// A module that lacks GetILogo: everything before it is found and called.
#include "tests/engine/modules/module_identity.h"

TEST_MODULE_IDENTITY(2.5f, "No logo")

RENDER_MODULE_EXPORT RenderDevice** GetIDevices(std::int32_t) { return nullptr; }
