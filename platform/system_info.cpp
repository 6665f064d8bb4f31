/*
 * Gathers facts about the host when a SystemInfo is built: the processor class from CPUID or the
 * build target, the OS version from the kernel release, and a DirectX version. The DirectX rules
 * ask their questions through a DirectXProbe, so the same decisions can run on other answers than
 * the host's. The destructor closes the library's windows and frees the argument vector.
 */
#include "platform/system_info.h"

#include <sys/utsname.h>

#include <cstdio>

#include "host/module.h"
#include "platform/command_line.h"
#include "platform/main_window.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

// Takes the base family, bits 8..11 of EAX from CPUID leaf 1, without the extended family:
// 0x000906EA gives 6. It is -1 when the leaf is not available.
int CpuFamily() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return -1;
  return int((a >> 8) & 0xF);
#else
  return -1;
#endif
}

bool ProbeModule(const char* file) {
  host::Module* m = host::LoadModule(file);
  host::FreeModule(m);
  return m != nullptr;
}

bool ProbeExport(const char* file, const char* symbol) {
  host::Module* m = host::LoadModule(file);
  // The export is looked up before the module is freed, and only whether it was found is kept.
  bool found = host::ModuleExport(m, symbol) != nullptr;
  host::FreeModule(m);
  return found;
}

// A negative build means unknown and skips the build test in GetDirectXVersion.
int NoBuildNumber() { return -1; }
bool No() { return false; }

}  // namespace

int HasMMX() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return 0;
  return (d >> 23) & 1;
#else
  return 0;
#endif
}

int ProcessorClass() {
#if defined(__x86_64__) || defined(__i386__)
  int cls;
  switch (CpuFamily()) {
    case 3: cls = kCpu386; break;
    case 4: cls = kCpu486; break;
    case 5: cls = kCpuPentium; break;
    default: cls = kCpuOther; break;
  }
  // Family 6 first falls to kCpuOther and becomes kCpuMMX here; a 386 or 486 keeps its class
  // without the test.
  if ((cls == kCpuPentium || cls == kCpuOther) && HasMMX()) cls = kCpuMMX;
  return cls;
#elif defined(__powerpc__)
  return kCpuPowerPC;
#elif defined(__mips__)
  return kCpuMips;
#elif defined(__alpha__)
  return kCpuAlpha;
#else
  return kCpuOther;
#endif
}

const DirectXProbe& DefaultDirectXProbe() {
  // The entries are matched by position, so their order must follow the fields of DirectXProbe.
  // With createsDevice answering no, every platform but NT gets version 0.
  static const DirectXProbe probe{ProbeModule, ProbeExport, NoBuildNumber, No, No, No, No};
  return probe;
}

int GetDirectXVersion(int platform, int osVersion) {
  return GetDirectXVersion(platform, osVersion, DefaultDirectXProbe());
}

int GetDirectXVersion(int platform, int osVersion, const DirectXProbe& probe) {
  if (platform == kPlatformNT) {
    if (osVersion < 0x400) return 0;
    // The high byte is the major version, so 0x400 and 0x40A both count as 4; only there does the
    // input library decide between 0x200 and 0x300.
    if ((osVersion >> 8) == 4) {
      if (!probe.hasModule("DINPUT.DLL")) return 0x200;
      return probe.hasExport("DINPUT.DLL", "DirectInputCreateA") ? 0x300 : 0x200;
    }
    return 0x501;
  }
  int build = probe.buildNumber();
  // Only the low 16 bits hold the number compared: 0x040A07CE gives 1998 and so 0x501, with no
  // library probed.
  if (build >= 0 && (build & 0xFFFF) > 1353) return 0x501;
  // The checks stop at the first failure, so the device is tried only when the library and its
  // export were found.
  if (!probe.hasModule("DDRAW.DLL") || !probe.hasExport("DDRAW.DLL", "DirectDrawCreate") ||
      !probe.createsDevice())
    return 0;
  if (!probe.hasSecondInterface()) return 0x100;
  if (!probe.hasModule("DINPUT.DLL") || !probe.hasExport("DINPUT.DLL", "DirectInputCreateA"))
    return 0x200;
  if (!probe.createsPrimary()) return 0;
  return probe.hasThirdSurface() ? 0x500 : 0x300;
}

// Linux is none of the desktop platforms: platform code 0 and no platform
// name; the OS version word carries the kernel's major and minor version.
SystemInfo::SystemInfo() {
  platform = kPlatformOther;
  platformName = nullptr;
  utsname u{};
  int major = 0, minor = 0;
  // A release such as "6.8.0" gives 0x608. If two numbers cannot be read, osVersion stays 0.
  if (uname(&u) == 0 && std::sscanf(u.release, "%d.%d", &major, &minor) == 2)
    osVersion = ((major & 255) << 8) | (minor & 255);
  processorClass = ProcessorClass();
  // Comes last because it takes the platform and osVersion set above.
  directXVersion = GetDirectXVersion(platform, osVersion);
}

SystemInfo::~SystemInfo() {
  DestroyLibraryWindows();
  FreeCommandLine(argv);
  argv = nullptr;
  argc = 0;
}

void SystemInfo::SetModuleHandle() {
  static char self;
  instance = &self;  // the program image's own handle; any stable address serves
}
