/*
 * Each query takes a fresh status from the host and returns one field, so two calls can describe
 * different moments.
 */
#include "platform/memory.h"

#include "host/memory_status.h"

std::uint64_t TotalPhysicalMemory() { return host::QueryMemoryStatus().totalPhysical; }
std::uint64_t AvailablePhysicalMemory() { return host::QueryMemoryStatus().availablePhysical; }
std::uint64_t TotalVirtualMemory() { return host::QueryMemoryStatus().totalVirtual; }
std::uint64_t AvailableVirtualMemory() { return host::QueryMemoryStatus().availableVirtual; }
