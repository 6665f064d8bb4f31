#pragma once

#include <bit>
#include <cstdint>

// The 8192 mantissa entries of 1/sqrt over [0.5, 2.0): entries 0-4095 cover
// [0.5, 1.0), 4096-8191 cover [1.0, 2.0). Built once, on first use.
const std::uint32_t* InvSqrtTable();

// The same table, set while the program's static objects are built (so not
// for use by other static initialisers); read without a first-use check.
extern const std::uint32_t* const kInvSqrtTable;

// Table approximation of 1/sqrt(s) for a positive float s (within 0.02 %).
inline float FastInvSqrt(float s) {
  const std::uint32_t b = std::bit_cast<std::uint32_t>(s);
  const std::uint32_t index = (b >> 11) & 0x1FFF;
  const std::uint32_t exponent = (0x5F000000u - ((b >> 1) & 0x3FC00000u)) & ~0x7FFFFFu;
  return std::bit_cast<float>(exponent | kInvSqrtTable[index]);
}
