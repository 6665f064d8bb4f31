// What the program knows of the computer, filled once at start-up, and the
// argument vector made from the command line.
#pragma once
#include <cstdint>

// Platform codes.
enum : int { kPlatformOther = 0, kPlatformWin32s = 2, kPlatformWin9x = 3, kPlatformNT = 4 };
// Processor classes.
enum : int {
  kCpu386 = 0, kCpu486 = 1, kCpuPentium = 2, kCpuMMX = 3,
  kCpuAlpha = 4, kCpuPowerPC = 5, kCpuMips = 6, kCpuOther = 7,
};

class SystemInfo {
 public:
  // Sets argc, argv and the instance to 0 and fills the rest from the host.
  SystemInfo();
  // Destroys the library's windows, frees the argument vector and its text.
  ~SystemInfo();
  SystemInfo(const SystemInfo&) = delete;
  SystemInfo& operator=(const SystemInfo&) = delete;

  // Stores the program's own module handle as the instance handle.
  void SetModuleHandle();

  int argc = 0;
  char** argv = nullptr;
  void* instance = nullptr;
  int platform = kPlatformOther;
  int processorClass = kCpuOther;
  int directXVersion = 0;
  const char* platformName = nullptr;  // "Win32S", "Win32", "WinNT" or null
  int osVersion = 0;                   // (major & 255) << 8 | (minor & 255)
};

// The processor class by the rules of the desktop probe: x86 by family (3, 4,
// 5 -> 386, 486, Pentium; other -> 7), then 2 or 7 become 3 with MMX.
int ProcessorClass();

// 1 when the processor has MMX (CPUID 1, EDX bit 23), else 0.
int HasMMX();

// What the graphics/input library probe can see; the default probe asks the
// host for modules by file name (none of them exist on Linux).
struct DirectXProbe {
  bool (*hasModule)(const char* file);                       // library loads
  bool (*hasExport)(const char* file, const char* symbol);   // library exports symbol
  int (*buildNumber)();                                      // OS build, -1 unknown
  bool (*createsDevice)();       // the display object can be created
  bool (*hasSecondInterface)();  // it gives its second interface
  bool (*createsPrimary)();      // cooperative level and primary surface succeed
  bool (*hasThirdSurface)();     // the surface gives its third interface
};
const DirectXProbe& DefaultDirectXProbe();

// The installed version: 0, 0x100, 0x200, 0x300, 0x500 or 0x501.
int GetDirectXVersion(int platform, int osVersion);
int GetDirectXVersion(int platform, int osVersion, const DirectXProbe& probe);
