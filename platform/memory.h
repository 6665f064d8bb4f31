// Memory status queries, in bytes.
#pragma once
#include <cstdint>

std::uint64_t TotalPhysicalMemory();
std::uint64_t AvailablePhysicalMemory();
std::uint64_t TotalVirtualMemory();
std::uint64_t AvailableVirtualMemory();
