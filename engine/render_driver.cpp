/*
 * Loads a renderer module, resolves its entry points in a fixed order and hands out its device.
 * The constructor runs the whole chain and records the first missing piece in error; GetDevice
 * tests that flag before it calls into the module, and the destructor unloads the module.
 */
#include "engine/render_driver.h"

#include "host/module.h"
#include "platform/main_window.h"

namespace {
template <typename Func>
Func Export(host::Module* module, const char* name) {
  return reinterpret_cast<Func>(host::ModuleExport(module, name));
}
}  // namespace

RenderDriver::RenderDriver(const char* file) {
  driverName.Assign("Unknown");
  // Each step needs the one before; the first missing piece marks the driver
  // unusable.
  auto found = [this](const void* p) {
    if (p == nullptr) error = 1;
    return p != nullptr;
  };
  if (!found(file)) return;
  fileName.Assign(file);
  GetMainWindow();
  module = host::LoadModule(file);
  if (!found(module)) return;
  // Kept as a member because GetDevice calls it later; the other exports are used just once, here.
  getDevices = Export<GetIDevicesFunc>(module, "GetIDevices");
  if (!found(reinterpret_cast<const void*>(getDevices))) return;
  const auto getVersion = Export<GetIVersionFunc>(module, "GetIVersion");
  if (!found(reinterpret_cast<const void*>(getVersion))) return;
  version = getVersion();
  const auto getName = Export<GetIDriverNameFunc>(module, "GetIDriverName");
  if (!found(reinterpret_cast<const void*>(getName))) return;
  if (const char* text = getName()) driverName.Assign(text);
  const auto getLogo = Export<GetILogoFunc>(module, "GetILogo");
  if (!found(reinterpret_cast<const void*>(getLogo))) return;
  logo = getLogo();
  if (logo == 0) error = 1;
}

RenderDriver::~RenderDriver() {
  if (module != nullptr) host::FreeModule(module);
}

RenderDevice* RenderDriver::GetDevice(std::int32_t n) {
  if (error != 0 || getDevices == nullptr) return nullptr;
  RenderDevice** block = getDevices(n);
  // A null block sets error, so later calls stop at the first test; a block that holds null
  // returns null but leaves error at 0.
  if (block == nullptr) {
    error = 1;
    return nullptr;
  }
  return *block;
}
