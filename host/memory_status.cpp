/*
 * Collects memory figures from sysinfo, the address-space limit and /proc/self/statm into one
 * struct.
 */
#include "host/memory_status.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <cstdio>

namespace host {

MemoryStatus QueryMemoryStatus() {
  MemoryStatus s;
  struct sysinfo info {};
  if (sysinfo(&info) == 0) {
    s.totalPhysical = std::uint64_t(info.totalram) * info.mem_unit;
    s.availablePhysical = std::uint64_t(info.freeram + info.bufferram) * info.mem_unit;
  }
  // 47-bit user address space on x86-64, unless a limit is set.
  std::uint64_t limit = 1ull << 47;
  rlimit rl{};
  if (getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) limit = rl.rlim_cur;
  s.totalVirtual = limit;
  std::uint64_t used = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    unsigned long long pages = 0;
    // The first number in statm is the mapped size in pages: 1000 pages count as 4,096,000 bytes.
    if (std::fscanf(f, "%llu", &pages) == 1) used = pages * 4096ull;
    std::fclose(f);
  }
  // Unsigned subtraction would wrap round if the process mapped more than the limit.
  s.availableVirtual = used < limit ? limit - used : 0;
  return s;
}

}  // namespace host
