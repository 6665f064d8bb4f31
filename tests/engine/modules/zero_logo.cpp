// A module whose GetILogo says it cannot be used.
#include "tests/engine/modules/module_identity.h"

TEST_MODULE_IDENTITY(3.0f, "Zero logo")

RENDER_MODULE_EXPORT RenderDevice** GetIDevices(std::int32_t) { return nullptr; }
RENDER_MODULE_EXPORT std::uint32_t GetILogo() { return 0; }
