// One loaded renderer module: its file, the four exports, its version, name
// and logo value, and the device it hands out (engine/render_device.h).
#pragma once
#include <cstdint>

#include "engine/render_device.h"
#include "engine/string.h"

namespace host {
struct Module;
}

class RenderDriver {
 public:
  // Loads the module (a bare name is looked for in the program's directory
  // first) after making sure the main window exists, and calls GetIVersion,
  // GetIDriverName and GetILogo. Never fails otherwise: callers test IsOk.
  // The error flag is set for a null name, a module that cannot be loaded, a
  // missing export or a logo value of 0.
  explicit RenderDriver(const char* file);
  // Unloads the module (its device goes with it).
  virtual ~RenderDriver();
  RenderDriver(const RenderDriver&) = delete;
  RenderDriver& operator=(const RenderDriver&) = delete;

  bool IsOk() const { return error == 0; }
  // The module's device number n; null when the driver is unusable or the
  // module has no device block (which also sets the error flag).
  RenderDevice* GetDevice(std::int32_t n);
  // The device the program draws through.
  RenderDevice* Device() { return GetDevice(11); }

  GetIDevicesFunc getDevices = nullptr;
  std::int32_t error = 0;  // 0 = usable
  float version = 0.0f;
  String fileName;
  String driverName;  // "Unknown" until the module names itself
  host::Module* module = nullptr;
  std::uint32_t logo = 0;
};
