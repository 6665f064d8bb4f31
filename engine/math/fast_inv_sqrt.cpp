#include "engine/math/fast_inv_sqrt.h"

#include <array>
#include <cmath>

namespace {

std::array<std::uint32_t, 8192> BuildTable() {
  std::array<std::uint32_t, 8192> t{};
  for (std::uint32_t i = 0; i < t.size(); ++i) {
    // Low 12 bits of i: top mantissa bits; bit 12: lowest exponent bit.
    const float f = std::bit_cast<float>((i | 0x7E000u) << 11);
    const float r = static_cast<float>(1.0 / std::sqrt(static_cast<double>(f)));
    t[i] = (std::bit_cast<std::uint32_t>(r) + 0x200u) & 0x7FF800u;
  }
  // 1/sqrt(1.0) rounds up to the next exponent; keep the mantissa all ones.
  t[4096] = 0x7FF800u;
  return t;
}

}  // namespace

const std::uint32_t* InvSqrtTable() {
  static const std::array<std::uint32_t, 8192> table = BuildTable();
  return table.data();
}

// The table is made before main, like the engine's other lookup tables.
const std::uint32_t* const kInvSqrtTable = InvSqrtTable();
