// Memory figures of the machine and the process, in bytes.
#pragma once
#include <cstdint>

namespace host {

struct MemoryStatus {
  std::uint64_t totalPhysical = 0;
  std::uint64_t availablePhysical = 0;
  std::uint64_t totalVirtual = 0;      // the process's address-space limit
  std::uint64_t availableVirtual = 0;  // that limit less what the process maps
};

// Fills the figures from the kernel; zeros where a figure cannot be read.
MemoryStatus QueryMemoryStatus();

}  // namespace host
